/*
 * Runs smoothing, Fourier filtering and background work on one buffer's profile, as a thin shell
 * around the Manip functions. A handler passes the store, the window state st_ and, where needed,
 * the longer-lived fields and Picture1's canvas to such a function; Push then copies st_.view into
 * the widgets. The Save handlers lead on to a buffer chooser, which works from the buffer number
 * in st_.b. FollowBuffers and WorkingCopyReset keep the window in step with its buffer by
 * redrawing or closing it.
 */
#include "processing/forms/profile_manipulation.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "display/forms/figure_view.h"
#include "display/forms/picture_box.h"
#include "processing/forms/smoothed_chooser.h"
#include "shell/dispatch.h"
#include "shell/forms/choosers.h"
#include "shell/forms/controls.h"
#include "shell/forms/help_window.h"
#include "shell/forms/main_menu.h"

namespace torvel {

namespace {

// The height is fixed at 26, so rows in the frames can be placed 32 apart (y = 20, 52, 84, 116)
// with a gap of 6. A null tip leaves the button without a tooltip.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x, int y,
                        int w, const char* tip = nullptr) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setGeometry(x, y, w, 26);
  if (tip) b->setToolTip(QString::fromUtf8(tip));
  return b;
}

QPushButton* Help(QWidget* parent, const char* name, int x, int y) {
  return MakeButton(parent, name, "?", x, y, 24);
}

}  // namespace

Form12::Form12(App& a) : Form(a) {
  setWindowTitle("Profile manipulatuion");
  setFixedSize(779, 568);
  Text1 = MakeBox(this, "Text1", 8, 8, 300);
  Text2 = MakeBox(this, "Text2", 314, 8, 70);
  Text6 = MakeBox(this, "Text6", 390, 8, 105);
  Text7 = MakeBox(this, "Text7", 501, 8, 105);
  Text3 = MakeBox(this, "Text3", 612, 8, 160);
  Text5 = MakeBox(this, "Text5", 8, 34, 460);
  Text9 = MakeBox(this, "Text9", 474, 34, 132);
  Text4 = MakeBox(this, "Text4", 612, 34, 160);

  Picture1 = new PictureBox(kFigureScale, this);
  Picture1->setObjectName("Picture1");
  Picture1->move(8, 62);
  // Fills optOK and optNO, which are null until here; the OnPressedOption calls and Push rely on
  // both.
  MakeSelectionPair(Picture1, optOK, optNO);

  // The progress line of the Fourier transforms, below the figure.
  Picture2 = new QFrame(this);
  Picture2->setObjectName("Picture2");
  Picture2->setFrameShape(QFrame::Box);
  Picture2->setGeometry(8, 430, 465, 18);
  Line1 = new QProgressBar(Picture2);
  Line1->setObjectName("Line1");
  Line1->setGeometry(1, 1, 463, 16);
  // The range uses the same unit as the transforms' reports: ComputeDft sends kDftProgressEnd * k
  // / K, so the last coefficient, k = K, would correspond to a full bar.
  Line1->setRange(0, kDftProgressEnd);
  Line1->setTextVisible(false);

  const int fx = 486;
  Frame3 = new QGroupBox("Smoothing", this);
  Frame3->setObjectName("Frame3");
  Frame3->setGeometry(fx, 62, 288, 86);
  cmdSmo = MakeButton(Frame3, "cmdSmo", "Smooth", 6, 20, 100,
                      "Start a 5, 7 or 9 points Smoothing procedure");
  cmdSmoGuide = Help(Frame3, "cmdSmoGuide", 108, 20);
  Command14 = MakeButton(Frame3, "Command14", "Save", 146, 20, 100, "Save smoothed profile on buffer");
  Command15 = Help(Frame3, "Command15", 248, 20);
  Command17 = MakeButton(Frame3, "Command17", "Quit", 6, 52, 100, "Quit Smoothing mode");

  Frame1 = new QGroupBox("DFT Filtering", this);
  Frame1->setObjectName("Frame1");
  Frame1->setGeometry(fx, 152, 288, 118);
  cmdDFT = MakeButton(Frame1, "cmdDFT", "DFT", 6, 20, 100, "Calculate a Discrete Fourier Transform");
  Command4 = Help(Frame1, "Command4", 108, 20);
  cmdFilter = MakeButton(Frame1, "cmdFilter", "Filter", 146, 20, 100, "Modify Fourier coefficients");
  Command3 = Help(Frame1, "Command3", 248, 20);
  cmdDFTInv = MakeButton(Frame1, "cmdDFTInv", "DFT inv.", 6, 52, 100,
                         "Calculate an inverse Discrete Fourier Transform");
  Command2 = Help(Frame1, "Command2", 108, 52);
  Command7 = MakeButton(Frame1, "Command7", "Save", 146, 52, 100, "Save profile on a new buffer");
  Command13 = Help(Frame1, "Command13", 248, 52);
  Command16 = MakeButton(Frame1, "Command16", "Quit", 6, 84, 100, "Quit DFT mode");

  // This frame shares its place with the other two: it covers y 62 to 212, where Frame3 covers 62
  // to 148 and Frame1 152 to 270. The visibility flags that Push applies decide which of them can
  // be seen, so a frame shown without hiding the others would overlap them.
  Frame2 = new QGroupBox("Background manipulation", this);
  Frame2->setObjectName("Frame2");
  Frame2->setGeometry(fx, 62, 288, 150);
  cmdZoom = MakeButton(Frame2, "cmdZoom", "Zoom", 6, 20, 100);
  Command8 = Help(Frame2, "Command8", 108, 20);
  cmdSave = MakeButton(Frame2, "cmdSave", "Save ", 146, 20, 100, "Save background on buffer");
  Command5 = Help(Frame2, "Command5", 248, 20);
  cmdResume = MakeButton(Frame2, "cmdResume", "Resume", 6, 52, 100, "Resume background calculation");
  Command9 = Help(Frame2, "Command9", 108, 52);
  cmdPrint = MakeButton(Frame2, "cmdPrint", "Print", 146, 52, 100, "Print profile and background");
  Command10 = Help(Frame2, "Command10", 248, 52);
  cmdSubtr = MakeButton(Frame2, "cmdSubtr", "Subtract", 6, 84, 100,
                        "Subtract evaluated background from profile");
  Command11 = Help(Frame2, "Command11", 108, 84);
  cmdQuitBckg = MakeButton(Frame2, "cmdQuitBckg", "Quit ", 146, 84, 100, "Quit background mode");
  Command12 = Help(Frame2, "Command12", 248, 84);
  cmdRes = MakeButton(Frame2, "cmdRes", "Rescaling  bckg", 6, 116, 100,
                      "Multiply background by a given number");
  Command20 = Help(Frame2, "Command20", 108, 116);

  cmdBckg = MakeButton(this, "cmdBckg", "Background", fx, 290, 118,
                       "Evaluate background through a ROBUST smoothing procedure");
  Command1 = Help(this, "Command1", fx + 124, 290);
  Command18 = MakeButton(this, "Command18", "Bitmap", fx, 322, 118, "Save image as a bitmap file");
  Command19 = Help(this, "Command19", fx + 124, 322);
  cmdMain = MakeButton(this, "cmdMain", "Main Menu", fx, 397, 118, "Return to main menu");
  Command6 = Help(this, "Command6", fx + 124, 397);

  // Held as a replaceable function because cmdPrint_Click hands it to ManipPrint, which keeps the
  // modal dialog out of the processing code.
  ChooseColors = [this] { app.nav().ChoosePrintColors(); };

  connect(Picture1, &PictureBox::MouseDown, this, &Form12::Picture1_MouseDown);
  connect(Picture1, &PictureBox::MouseMove, this, &Form12::Picture1_MouseMove);
  connect(Picture1, &PictureBox::MouseUp, this, &Form12::Picture1_MouseUp);
  OnPressedOption(optOK, this, [this] { optOK_Click(); });
  OnPressedOption(optNO, this, [this] { optNO_Click(); });
  connect(cmdBckg, &QPushButton::clicked, this, &Form12::cmdBckg_Click);
  connect(cmdZoom, &QPushButton::clicked, this, &Form12::cmdZoom_Click);
  connect(cmdSave, &QPushButton::clicked, this, &Form12::cmdSave_Click);
  connect(cmdResume, &QPushButton::clicked, this, &Form12::cmdResume_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &Form12::cmdPrint_Click);
  connect(cmdSubtr, &QPushButton::clicked, this, &Form12::cmdSubtr_Click);
  connect(cmdQuitBckg, &QPushButton::clicked, this, &Form12::cmdQuitBckg_Click);
  connect(cmdRes, &QPushButton::clicked, this, &Form12::cmdRes_Click);
  connect(cmdSmo, &QPushButton::clicked, this, &Form12::cmdSmo_Click);
  connect(Command14, &QPushButton::clicked, this, &Form12::Command14_Click);
  connect(Command17, &QPushButton::clicked, this, &Form12::Command17_Click);
  connect(cmdDFT, &QPushButton::clicked, this, &Form12::cmdDFT_Click);
  connect(cmdFilter, &QPushButton::clicked, this, &Form12::cmdFilter_Click);
  connect(cmdDFTInv, &QPushButton::clicked, this, &Form12::cmdDFTInv_Click);
  connect(Command7, &QPushButton::clicked, this, &Form12::Command7_Click);
  connect(Command16, &QPushButton::clicked, this, &Form12::Command16_Click);
  connect(Command18, &QPushButton::clicked, this, &Form12::Command18_Click);
  connect(cmdMain, &QPushButton::clicked, this, &Form12::cmdMain_Click);
  connect(cmdSmoGuide, &QPushButton::clicked, this, &Form12::cmdSmoGuide_Click);
  connect(Command6, &QPushButton::clicked, this, &Form12::Command6_Click);
  connect(Command1, &QPushButton::clicked, this, &Form12::Command1_Click);
  connect(Command4, &QPushButton::clicked, this, &Form12::Command4_Click);
  connect(Command2, &QPushButton::clicked, this, &Form12::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form12::Command3_Click);
  connect(Command12, &QPushButton::clicked, this, &Form12::Command12_Click);
  connect(Command19, &QPushButton::clicked, this, &Form12::Command19_Click);
  connect(Command8, &QPushButton::clicked, this, &Form12::Command8_Click);
  connect(Command9, &QPushButton::clicked, this, &Form12::Command9_Click);
  connect(Command11, &QPushButton::clicked, this, &Form12::Command11_Click);
  connect(Command5, &QPushButton::clicked, this, &Form12::Command5_Click);
  connect(Command10, &QPushButton::clicked, this, &Form12::Command10_Click);
  connect(Command20, &QPushButton::clicked, this, &Form12::Command20_Click);
  connect(Command13, &QPushButton::clicked, this, &Form12::Command13_Click);
  connect(Command15, &QPushButton::clicked, this, &Form12::Command15_Click);
}

ManipFields& Form12::fields() { return app.formState<ManipFields>(); }

// Push dereferences the result without a null check, so every value below kManipButtons needs its
// own case here. A new ManipButton therefore has to be added to this switch together with its
// widget.
QPushButton* Form12::button(ManipButton k) const {
  switch (k) {
    case ManipButton::Smo: return cmdSmo;
    case ManipButton::SmoSave: return Command14;
    case ManipButton::SmoQuit: return Command17;
    case ManipButton::Dft: return cmdDFT;
    case ManipButton::Filter: return cmdFilter;
    case ManipButton::DftInv: return cmdDFTInv;
    case ManipButton::DftSave: return Command7;
    case ManipButton::DftQuit: return Command16;
    case ManipButton::Zoom: return cmdZoom;
    case ManipButton::Save: return cmdSave;
    case ManipButton::Resume: return cmdResume;
    case ManipButton::Print: return cmdPrint;
    case ManipButton::Subtr: return cmdSubtr;
    case ManipButton::QuitBckg: return cmdQuitBckg;
    case ManipButton::Res: return cmdRes;
    case ManipButton::Bckg: return cmdBckg;
    case ManipButton::Bitmap: return Command18;
    case ManipButton::Main: return cmdMain;
    case ManipButton::Count: break;
  }
  return nullptr;
}

// The one place where st_.view reaches the widgets. Handlers change st_ and then call this, so a
// property set directly on one of these widgets lasts only until the next Push. It only reads the
// view and can be called repeatedly.
void Form12::Push() {
  const ManipView& v = st_.view;
  ShowFigureInfo({Text1, Text2, Text5, Text6, Text7, Text9}, v.info);
  SetText(Text3, v.xReadout);
  SetText(Text4, v.yReadout);
  for (int k = 0; k < kManipButtons; ++k)
    button(static_cast<ManipButton>(k))->setEnabled(v.enabled[k]);
  Frame1->setVisible(v.dftFrameVisible);
  Frame1->setEnabled(v.dftFrameEnabled);
  Frame2->setVisible(v.bkgFrameVisible);
  Frame3->setVisible(v.smoothingFrameVisible);
  Frame3->setEnabled(v.smoothingFrameEnabled);
  cmdZoom->setText(QString::fromLatin1(v.zoomCaption));
  ShowSelection(*Picture1, *optOK, *optNO, v.selectionConfirmVisible, v.shape, v.pointer);
  Line1->setVisible(v.progressLineVisible);
  // The cast drops the fraction, as the bar takes whole steps: 12.7 shows as 12.
  Line1->setValue(static_cast<int>(v.progressLineEnd));
}

// The progress line of a transform: drawn at most every 50 ms, so that a
// transform of a few milliseconds costs no repaint at all.
DftProgress Form12::Progress() {
  // The bar appears before the transform starts, because the handlers call Progress while building
  // the argument list. The throttle's clock starts here too: with 50 ms, reports at 30, 60, 100
  // and 115 ms draw only at 60 and 115. The last report can be dropped in the same way, so the
  // final look of the bar comes from the Push after the transform.
  Line1->setVisible(true);
  Line1->setValue(2);
  return ThrottledProgress([this](double end) {
    Line1->setValue(static_cast<int>(end));
    // A direct repaint is needed because the transform occupies the window's thread: an update()
    // would wait for the event loop and show nothing until the work is over.
    Line1->repaint();
  });
}

void Form12::Form_Load() {
  // The window is tied to whatever buffer is current at this moment. Later handlers use st_, so a
  // change of CurBuf by another window does not by itself rebind this one.
  ManipLoad(store(), st_, fields(), store().CurBuf);
  Push();
}

int Form12::DrawFigure(int b) {
  // Push runs for a refused figure as well, so the widgets match st_ in both cases. The caller has
  // to look at the result: FollowBuffers closes the window on anything but 0.
  const int failed = ManipDrawFigure(store(), ui(), st_, fields(), Picture1->canvas(), b);
  Push();
  return failed;
}

// The button and shift arguments are ignored, so each mouse button acts alike here. Press, move
// and release share the state of a drag through st_ and the fields.
void Form12::Picture1_MouseDown(int, int, double x, double y) {
  ManipMouseDown(store(), st_, fields(), x, y);
  Push();
}

void Form12::Picture1_MouseMove(int, int, double x, double y) {
  ManipMouseMove(store(), ui(), st_, fields(), x, y);
  Push();
}

void Form12::Picture1_MouseUp(int, int, double x, double y) {
  ManipMouseUp(store(), ui(), st_, fields(), x, y);
  Push();
}

void Form12::optOK_Click() {
  ManipZoomOk(store(), ui(), st_, fields(), Picture1->canvas());
  Push();
}

void Form12::optNO_Click() {
  ManipZoomCancel(store(), st_, fields());
  Push();
}

void Form12::cmdBckg_Click() {
  ManipBackground(store(), ui(), st_, fields(), Picture1->canvas());
  Push();
}

void Form12::cmdZoom_Click() {
  ManipZoom(store(), ui(), st_, fields(), Picture1->canvas());
  Push();
}

void Form12::cmdSave_Click() {
  // The chooser opens only when ManipBackgroundSave returns true. There is no Push, so the widgets
  // keep their present look.
  if (ManipBackgroundSave(store(), ui(), st_)) StartBkgStore(app, st_.b);
}

void Form12::cmdResume_Click() {
  ManipResume(store(), ui(), st_, fields(), Picture1->canvas());
  Push();
}

void Form12::cmdPrint_Click() {
  ManipPrint(store(), ui(), st_, fields(), ChooseColors);
  Push();
}

void Form12::cmdSubtr_Click() {
  ManipSubtract(store(), ui(), st_, fields(), Picture1->canvas());
  Push();
}

void Form12::cmdQuitBckg_Click() {
  ManipQuitBackground(store(), ui(), st_, fields(), Picture1->canvas());
  Push();
}

void Form12::cmdRes_Click() {
  ManipRescale(store(), ui(), st_, fields(), Picture1->canvas());
  Push();
}

void Form12::cmdSmo_Click() {
  ManipSmooth(store(), ui(), st_, fields(), Picture1->canvas());
  Push();
}

void Form12::Command14_Click() {
  // Without a valid buffer the click does nothing. The false selects the smoothing suffix;
  // Command7_Click passes true for the DFT one.
  if (IsBuffer(st_.b)) StartSmoothedStore(app, st_.b, false);
}

void Form12::Command17_Click() {
  // Leaving the mode touches st_ alone: neither the store nor the canvas is passed, so the figure
  // is not redrawn here.
  ManipSmoothQuit(st_);
  Push();
}

void Form12::cmdDFT_Click() {
  // Progress() makes a new throttle for each run, so the time of an earlier transform cannot hold
  // back the first report of this one.
  ManipDft(store(), ui(), st_, fields(), Picture1->canvas(), Progress());
  Push();
}

void Form12::cmdFilter_Click() {
  ManipFilter(store(), ui(), st_, fields(), Picture1->canvas());
  Push();
}

void Form12::cmdDFTInv_Click() {
  ManipDftInverse(store(), ui(), st_, fields(), Picture1->canvas(), Progress());
  Push();
}

void Form12::Command7_Click() {
  // The answer is kept until after Push, so the frame already shows its new state when the chooser
  // opens over it.
  const bool chooser = ManipDftSave(store(), ui(), st_, fields());
  Push();
  if (chooser) StartSmoothedStore(app, st_.b, true);
}

void Form12::Command16_Click() {
  ManipDftQuit(st_);
  Push();
}

void Form12::Command18_Click() {
  // OpenBitmap takes no argument, so the source has to be in the store before the call.
  store().BitmapSource = BitmapSourceCode(BitmapSource::ProfileManipulation);
  app.nav().OpenBitmap();
}

void Form12::FollowBuffers() {
  const int b = st_.b;
  const BufferFollow follow = FollowBuffer(store(), b, st_.generation);
  // An unchanged buffer costs nothing, and a redraw that succeeds keeps the window open. A refused
  // redraw falls through to the same clean-up as the remaining answers. Unlike cmdMain_Click, this
  // path does not open Form1.
  if (follow == BufferFollow::Same) return;
  if (follow == BufferFollow::Redraw && DrawFigure(b) == 0) return;
  ManipMainMenu(store());
  Picture1->cls();
  app.windows.close<Form12>();
}

void Form12::WorkingCopyReset(int b) {
  // Resets of other buffers are ignored. For its own buffer the window forgets the generation it
  // had recorded, then leaves the choice between redrawing and closing to FollowBuffers.
  if (b != st_.b) return;
  st_.generation = 0;
  FollowBuffers();
}

void Form12::cmdMain_Click() {
  ManipMainMenu(store());
  Picture1->cls();
  // The app reference is copied before the close because Form1 is opened afterwards, when this
  // window's members must no longer be used. Picture1 is cleared earlier for the same reason.
  App& a = app;
  a.windows.close<Form12>();
  a.windows.open<Form1>();
}

void Form12::cmdSmoGuide_Click() { ShowHelp(app, HelpTopic::Smoothing); }
void Form12::Command6_Click() { ShowHelp(app, HelpTopic::Smoothing); }
// The Command numbers do not follow the layout: Command1 sits beside Background, Command4 beside
// DFT, Command2 beside DFT inv. and Command3 beside Filter. Check the positions in the constructor
// before changing a topic.
void Form12::Command1_Click() { ShowHelp(app, HelpTopic::Background); }
void Form12::Command4_Click() { ShowHelp(app, HelpTopic::Dft); }
void Form12::Command2_Click() { ShowHelp(app, HelpTopic::DftInverse); }
void Form12::Command3_Click() { ShowHelp(app, HelpTopic::Filter); }
void Form12::Command12_Click() { ShowHelp(app, HelpTopic::QuitBackground); }
void Form12::Command19_Click() { ShowHelp(app, HelpTopic::SaveBitmap); }
void Form12::Command8_Click() { ShowHelp(app, HelpTopic::ZoomWithBackground); }
void Form12::Command9_Click() { ShowHelp(app, HelpTopic::ResumeBackground); }
void Form12::Command11_Click() { ShowHelp(app, HelpTopic::SubtractBackground); }
void Form12::Command5_Click() { ShowHelp(app, HelpTopic::SaveBackground); }
void Form12::Command10_Click() { ShowHelp(app, HelpTopic::PrintWithBackground); }
void Form12::Command20_Click() { ShowHelp(app, HelpTopic::RescaleBackground); }

}  // namespace torvel
