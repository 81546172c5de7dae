/*
 * Runs the peak fit window as a thin shell around a PeakFit model, which it owns. Mouse and button
 * handlers pass the event to the model, with the figure's canvas where the model may draw, and
 * then call Sync, which copies the model's control state c to the widgets. The overlay lines and
 * the progress bar are painted straight from c. Form20 and Form22 work on the same model through
 * this window, so they are closed when the figure is drawn afresh or the fit is quit.
 * RedrawNewContent keeps the figure in step with its buffer, or closes the window.
 */
#include "fitting/forms/peak_fit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "display/forms/figure_view.h"
#include "display/forms/picture_box.h"
#include "display/plot_frame.h"
#include "display/profile_drawing.h"
#include "fitting/forms/fit_parameters.h"
#include "fitting/forms/fit_results.h"
#include "fitting/forms/refined_list.h"
#include "shell/dispatch.h"
#include "shell/forms/choosers.h"
#include "shell/forms/controls.h"
#include "shell/forms/help_window.h"
#include "shell/forms/main_menu.h"

namespace torvel {

namespace {

// The figure with the line controls Line1..Line4 above its image.
class FitPicture : public PictureBox {
 public:
  FitPicture(const PeakFitControls& c, QWidget* parent) : PictureBox(kFigureScale, parent), c_(c) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    // The stored image goes first and the lines on top. They never enter the canvas, so moving or
    // hiding one needs a repaint but no new drawing of the profile.
    PictureBox::paintEvent(e);
    QPainter p(this);
    const FitOverlay* lines[] = {&c_.lowerLimitLine, &c_.upperLimitLine, &c_.bkgLine,
                                 &c_.peakCursorLine};
    const QColor colors[] = {Qt::black, Qt::black, Qt::black, Qt::blue};
    for (int i = 0; i < 4; ++i) {
      if (!lines[i]->visible) continue;
      p.setPen(colors[i]);
      p.drawLine(toPixel(lines[i]->x1, lines[i]->y1), toPixel(lines[i]->x2, lines[i]->y2));
    }
  }

 private:
  // A reference, not a copy: each paint sees the current line positions. The controls must
  // therefore outlive any painting of this widget.
  const PeakFitControls& c_;
};

// Picture2 with its progress line Line5 from (1, 5) to (progressEnd, 5) twips.
class ProgressBox : public QWidget {
 public:
  ProgressBox(const PeakFitControls& c, QWidget* parent) : QWidget(parent), c_(c) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::blue, 3));
    // Fifteen twips make a pixel at 96 dpi, so a progressEnd of 1500 draws the bar to pixel 100 of
    // the 140-pixel box. The height is taken from the widget, which keeps the bar centred.
    p.drawLine(QPointF(1 / 15.0, height() / 2.0),
               QPointF(c_.progressEnd / 15.0, height() / 2.0));
  }

 private:
  const PeakFitControls& c_;
};

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x, int y,
                        int w, const char* tip = nullptr) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setGeometry(x, y, w, 24);
  if (tip) b->setToolTip(tip);
  return b;
}

QPushButton* MakeHelp(QWidget* parent, const char* name, int x, int y) {
  return MakeButton(parent, name, "?", x, y, 22);
}

// The frames share their left edge and width, so only the top and height vary: 94 to 186, 192 to
// 310 and 316 to 434 leave 6 pixels between them.
QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption, int y, int h) {
  auto* f = new QGroupBox(caption, parent);
  f->setObjectName(name);
  f->setGeometry(486, y, 285, h);
  return f;
}

}  // namespace

// The model is made in the initialiser list because the body already needs it: Picture1 and
// Picture2 keep references to its controls. For the same reason pf_ must not be replaced while
// those widgets live.
Form19::Form19(App& a) : Form(a), pf_(std::make_unique<PeakFit>(a.store, a.ui)) {
  setWindowTitle("Peak fit");
  setFixedSize(779, 568);
  const PeakFitControls& c = pf_->c;
  Text1 = MakeBox(this, "Text1", 8, 8, 300);
  Text2 = MakeBox(this, "Text2", 314, 8, 70);
  Text6 = MakeBox(this, "Text6", 390, 8, 105);
  Text7 = MakeBox(this, "Text7", 501, 8, 105);
  Text8 = MakeBox(this, "Text8", 612, 8, 100);
  Text5 = MakeBox(this, "Text5", 8, 34, 460);
  Text9 = MakeBox(this, "Text9", 474, 34, 132);
  Picture1 = new FitPicture(c, this);
  Picture1->setObjectName("Picture1");
  Picture1->move(8, 62);
  MakeSelectionPair(Picture1, optOK, optNO);

  // The read-out below the figure.
  auto* lx = new QLabel("X", this);
  lx->setGeometry(150, 428, 80, 16);
  auto* lt = new QLabel("2-theta  (deg)", this);
  lt->setGeometry(236, 428, 100, 16);
  auto* ld = new QLabel("d  (angstrom)", this);
  ld->setGeometry(342, 428, 100, 16);
  Text3 = MakeBox(this, "Text3", 8, 446, 136);
  Text4 = MakeBox(this, "Text4", 8, 472, 136);
  Text10 = MakeBox(this, "Text10", 150, 446, 80);
  Text14 = MakeBox(this, "Text14", 236, 446, 100);
  Text15 = MakeBox(this, "Text15", 342, 446, 100);
  Text16 = MakeBox(this, "Text16", 150, 472, 160);
  Text17 = MakeBox(this, "Text17", 316, 472, 160);
  // These boxes are outputs that Sync rewrites from the controls, so typing in them is barred.
  for (QLineEdit* t : {Text3, Text4, Text10, Text14, Text15, Text16, Text17}) t->setReadOnly(true);
  Picture2 = new ProgressBox(c, this);
  Picture2->setObjectName("Picture2");
  Picture2->setGeometry(8, 500, 140, 12);

  cmdSelectRange = MakeButton(this, "cmdSelectRange", "Select range", 486, 62, 150,
                              "Select range of peaks to be fitted");
  Command1 = MakeHelp(this, "Command1", 642, 62);

  Frame1 = MakeFrame(this, "Frame1", "Define Background", 94, 92);
  cmdDefBkg = MakeButton(Frame1, "cmdDefBkg", "Draw bkg", 8, 22, 110, "Draw background with mouse");
  Command9 = MakeHelp(Frame1, "Command9", 122, 22);
  Command2 = MakeButton(Frame1, "Command2", "Load bkg", 8, 52, 110,
                        "Load a previously defined background");
  Command8 = MakeHelp(Frame1, "Command8", 122, 52);
  Command5 = MakeButton(Frame1, "Command5", "Quit", 160, 22, 80, "Quit background definition mode");
  Command12 = MakeHelp(Frame1, "Command12", 250, 22);

  Frame3 = MakeFrame(this, "Frame3", "Define Peaks to fit", 192, 118);
  cmdSelPeaks = MakeButton(Frame3, "cmdSelPeaks", "Select peaks", 8, 22, 110,
                           "Select, with mouse, peaks to be fitted");
  Command4 = MakeHelp(Frame3, "Command4", 122, 22);
  cmdLoadPeaks = MakeButton(Frame3, "cmdLoadPeaks", "Load peaks", 8, 52, 110,
                            "Load previously defined peaks");
  Command3 = MakeHelp(Frame3, "Command3", 122, 52);
  Command10 = MakeButton(Frame3, "Command10", "Quit", 160, 22, 80, "Quit peak definition mode");
  Command11 = MakeHelp(Frame3, "Command11", 250, 22);
  Text18 = MakeBox(Frame3, "Text18", 8, 84, 160);
  Text18->setReadOnly(true);

  Frame4 = MakeFrame(this, "Frame4", "Fit", 316, 118);
  cmdShowParam = MakeButton(Frame4, "cmdShowParam", "Parameters", 8, 22, 110,
                            "Show-Edit-Print Parameters");
  Command7 = MakeHelp(Frame4, "Command7", 122, 22);
  cmdStartFit = MakeButton(Frame4, "cmdStartFit", "Start fit", 8, 52, 110,
                           "Start peak fitting procedure");
  Command13 = MakeHelp(Frame4, "Command13", 122, 52);
  cmdSave = MakeButton(Frame4, "cmdSave", "Save", 8, 82, 110, "Save refined peaks");
  Command16 = MakeHelp(Frame4, "Command16", 122, 82);
  Command15 = MakeButton(Frame4, "Command15", "Quit", 160, 22, 80, "Quit peak fitting mode");
  Command14 = MakeHelp(Frame4, "Command14", 250, 22);

  cmdMain = MakeButton(this, "cmdMain", "Main Menu", 486, 530, 150, "Return to main menu");
  Command6 = MakeHelp(this, "Command6", 642, 530);

  connect(cmdSelectRange, &QPushButton::clicked, this, &Form19::cmdSelectRange_Click);
  connect(Picture1, &PictureBox::MouseDown, this, &Form19::Picture1_MouseDown);
  connect(Picture1, &PictureBox::MouseMove, this, &Form19::Picture1_MouseMove);
  connect(Picture1, &PictureBox::MouseUp, this, &Form19::Picture1_MouseUp);
  OnPressedOption(optOK, this, [this] { optOK_Click(); });
  OnPressedOption(optNO, this, [this] { optNO_Click(); });
  connect(cmdDefBkg, &QPushButton::clicked, this, &Form19::cmdDefBkg_Click);
  connect(Command2, &QPushButton::clicked, this, &Form19::Command2_Click);
  connect(Command5, &QPushButton::clicked, this, &Form19::Command5_Click);
  connect(cmdSelPeaks, &QPushButton::clicked, this, &Form19::cmdSelPeaks_Click);
  connect(cmdLoadPeaks, &QPushButton::clicked, this, &Form19::cmdLoadPeaks_Click);
  connect(Command10, &QPushButton::clicked, this, &Form19::Command10_Click);
  connect(cmdShowParam, &QPushButton::clicked, this, &Form19::cmdShowParam_Click);
  connect(cmdStartFit, &QPushButton::clicked, this, &Form19::cmdStartFit_Click);
  connect(cmdSave, &QPushButton::clicked, this, &Form19::cmdSave_Click);
  connect(Command15, &QPushButton::clicked, this, &Form19::Command15_Click);
  connect(cmdMain, &QPushButton::clicked, this, &Form19::cmdMain_Click);
  connect(Command1, &QPushButton::clicked, this, &Form19::Command1_Click);
  connect(Command6, &QPushButton::clicked, this, &Form19::Command6_Click);
  connect(Command12, &QPushButton::clicked, this, &Form19::Command12_Click);
  connect(Command9, &QPushButton::clicked, this, &Form19::Command9_Click);
  connect(Command8, &QPushButton::clicked, this, &Form19::Command8_Click);
  connect(Command11, &QPushButton::clicked, this, &Form19::Command11_Click);
  connect(Command4, &QPushButton::clicked, this, &Form19::Command4_Click);
  connect(Command3, &QPushButton::clicked, this, &Form19::Command3_Click);
  connect(Command14, &QPushButton::clicked, this, &Form19::Command14_Click);
  connect(Command7, &QPushButton::clicked, this, &Form19::Command7_Click);
  connect(Command13, &QPushButton::clicked, this, &Form19::Command13_Click);
  connect(Command16, &QPushButton::clicked, this, &Form19::Command16_Click);
}

// Defined here, where PeakFit is a complete type, as the deleter of unique_ptr requires.
Form19::~Form19() = default;

// Starts the model on the buffer that is current at load time; from then on the window follows
// pf_->b, not CurBuf.
void Form19::Form_Load() {
  pf_->LoadReset(store().CurBuf);
  Sync();
}

// Covers the two windows that edit or continue the running fit. Form23 is not among them;
// RedrawNewContent closes it separately.
void Form19::CloseSatellites() {
  app.windows.close<Form20>();
  app.windows.close<Form22>();
}

// Draws buffer b and shows the window; returns 0 when drawn and 1 when not. The first two tests
// come before anything is cleared, so they leave the old figure and its satellites alone. If
// DrawFitFigure fails, the picture is already blank and the satellites are closed.
int Form19::DrawFigure(int b) {
  if (!IsBuffer(b)) return 1;
  ProfileBuffer& p = store().Buf[b];
  // Written as a negated >= so that a NaN limit is refused along with a range that is empty,
  // reversed or too narrow: limits of 20 and 20 give 0 and return 1, and a comparison with NaN is
  // false, which also returns 1.
  if (!(p.XMaxTemp.v - p.XMinTemp.v >= 0.00001)) return 1;
  // A new buffer or a second Fit: the window starts afresh.
  CloseSatellites();
  Picture1->cls();
  if (!pf_->DrawFitFigure(b, Picture1->canvas())) return 1;
  Sync();
  show();
  return 0;
}

// The one-way step from model to screen. Nothing is read back from the widgets, so a handler that
// changes the model must call this afterwards or the window shows the old state.
void Form19::Sync() {
  const PeakFitControls& c = pf_->c;
  SetText(Text3, c.xReadout);
  SetText(Text4, c.yReadout);
  ShowFigureInfo({Text1, Text2, Text5, Text6, Text7, Text9}, c.info);
  SetText(Text8, c.wavelengthText);
  SetText(Text10, c.xValueReadout);
  SetText(Text14, c.twoThetaReadout);
  SetText(Text15, c.dReadout);
  SetText(Text16, c.lowerLimitText);
  SetText(Text17, c.upperLimitText);
  SetText(Text18, c.selectedPeaksText);
  optOK->setChecked(false);
  optNO->setChecked(false);
  optOK->setVisible(c.selectionConfirmVisible);
  optNO->setVisible(c.selectionConfirmVisible);
  Frame1->setVisible(c.bkgFrameVisible);
  Frame3->setVisible(c.peaksFrameVisible);
  Frame4->setVisible(c.fitFrameVisible);
  cmdSelectRange->setEnabled(c.selectRangeEnabled);
  cmdShowParam->setEnabled(c.showParamEnabled);
  cmdStartFit->setEnabled(c.startFitEnabled);
  cmdSave->setEnabled(c.saveEnabled);
  cmdSelPeaks->setEnabled(c.selectPeaksEnabled);
  cmdLoadPeaks->setEnabled(c.loadPeaksEnabled);
  Picture2->setVisible(c.progressVisible);
  // The cursor is set on the figure alone; Default removes it, so the figure takes its parent's
  // cursor again.
  switch (c.cursor) {
    case FitCursor::Default: Picture1->unsetCursor(); break;
    case FitCursor::SizeWE: Picture1->setCursor(Qt::SizeHorCursor); break;
    case FitCursor::Cross: Picture1->setCursor(Qt::CrossCursor); break;
  }
  // Needed even when the canvas is unchanged, because the overlay lines are painted from c and
  // would otherwise stay where they were.
  Picture1->update();
}

void Form19::cmdSelectRange_Click() {
  pf_->SelectRange();
  Sync();
}

void Form19::Picture1_MouseDown(int button, int /*shift*/, double x, double y) {
  pf_->MouseDown(button, x, y, Picture1->canvas());
  Sync();
}

// The model gets no canvas here, so a move changes the controls only; the lines that follow the
// mouse are drawn by FitPicture after Sync.
void Form19::Picture1_MouseMove(int button, int /*shift*/, double x, double y) {
  pf_->MouseMove(button, x, y);
  Sync();
}

void Form19::optOK_Click() {
  pf_->OK(Picture1->canvas());
  Sync();
}

void Form19::optNO_Click() {
  pf_->Cancel();
  Sync();
}

void Form19::cmdDefBkg_Click() {
  pf_->DrawBkg();
  Sync();
}

// Load bkg comes in two halves. The model is asked first, and a refusal opens no chooser. The
// choice then arrives through the callbacks, which hold a QPointer: it turns null when this form
// is destroyed, so a late answer is dropped instead of reaching a dead window.
void Form19::Command2_Click() {
  if (!pf_->LoadBkgClick()) return;
  Sync();
  QPointer<Form19> self(this);
  OpenBkgSourceChooser(
      app, [self](int n) { if (self) self->BkgLoaded(n); },
      [self] { if (self) self->pf_->LoadBkgAbandoned(); });
}

// The second half of Load bkg. It needs its own Sync, since the one in Command2_Click ran before a
// source was chosen.
void Form19::BkgLoaded(int n) {
  pf_->LoadBkgLoaded(n, Picture1->canvas());
  Sync();
}

void Form19::Command5_Click() {
  pf_->QuitBkg();
  Sync();
}

void Form19::cmdSelPeaks_Click() {
  pf_->SelectPeaks();
  Sync();
}

void Form19::cmdLoadPeaks_Click() {
  pf_->LoadPeaks(Picture1->canvas());
  Sync();
}

void Form19::Command10_Click() {
  pf_->QuitPeaks();
  Sync();
}

void Form19::cmdShowParam_Click() { app.windows.open<Form20>(); }

// Serves the Start fit button and both buttons of Form22, so a fit passes through here once per
// round. StartFit runs to its end inside the call. The callback therefore shows the progress box
// itself and uses repaint(), which paints at once, where update() would wait for the event loop.
void Form19::cmdStartFit_Click() {
  const StartFitOutcome r = pf_->StartFit(Picture1->canvas(), [this] {
    Picture2->setVisible(pf_->c.progressVisible);
    Picture2->repaint();
  });
  Sync();
  // Only a Cycled outcome brings up the results, and a refusal closes them. Any other outcome
  // leaves Form22 as it is.
  if (r == StartFitOutcome::Cycled)
    app.windows.open<Form22>().ShowResults(pf_->cyc);
  else if (r == StartFitOutcome::Refused)
    app.windows.close<Form22>();  // no results of an earlier fit stay on show
}

void Form19::cmdSave_Click() { app.windows.open<Form23>(); }

void Form19::Command15_Click() {
  // Quit ends the fit, and with it the commands of its windows.
  pf_->FitReset();
  CloseSatellites();
  Sync();
}

// Brings the window in line with the present content of its buffer. Returns true while the window
// stands, either unchanged or redrawn, and false once it has been closed.
bool Form19::RedrawNewContent() {
  const int b = pf_->b;
  const BufferFollow follow = FollowBuffer(store(), b, pf_->generation);
  if (follow == BufferFollow::Same) return true;
  // Reached only when the content is no longer the same, so Form23 goes whether the figure is
  // redrawn or the window closes.
  app.windows.close<Form23>();
  // The && keeps DrawFigure from running unless a redraw is called for. A failed drawing falls
  // through to the closing steps below, just like a buffer that cannot be followed.
  if (follow == BufferFollow::Redraw && DrawFigure(b) == 0) return true;
  pf_->EndFit();
  Picture1->cls();
  CloseSatellites();
  app.windows.close<Form19>();
  return false;
}

void Form19::FollowBuffers() {
  // A window that ends with its buffer's content ends the fit road too.
  if (!RedrawNewContent()) pf_->FitReset();
}

// A reset of another buffer is ignored. The result of RedrawNewContent is dropped on purpose:
// FollowBuffers calls FitReset when the window closes, and this path must not.
void Form19::WorkingCopyReset(int b) {
  if (b != pf_->b) return;
  // The figure is this window's own; the road that is opening keeps its
  // flags.
  pf_->generation = 0;
  RedrawNewContent();
}

// Leaves the fit road altogether. Command15_Click also resets the fit but keeps the window and so
// needs a Sync; here the window closes and the main menu opens in its place.
void Form19::cmdMain_Click() {
  pf_->FitReset();
  Picture1->cls();
  CloseSatellites();
  app.windows.close<Form19>();
  app.windows.open<Form1>();
}

// The help buttons are numbered out of step with their places: Command9 sits beside Draw bkg,
// Command8 beside Load bkg, and Command12 beside the Quit of the background frame. Check the
// constructor's layout before changing a topic.
void Form19::Command1_Click() { ShowHelp(app, HelpTopic::SelectFitRange); }
void Form19::Command6_Click() { ShowHelp(app, HelpTopic::QuitFit); }
void Form19::Command12_Click() { ShowHelp(app, HelpTopic::FitBackground); }
void Form19::Command9_Click() { ShowHelp(app, HelpTopic::DrawFitBackground); }
void Form19::Command8_Click() { ShowHelp(app, HelpTopic::FitBackgroundBuffer); }
void Form19::Command11_Click() { ShowHelp(app, HelpTopic::FitPeaks); }
void Form19::Command4_Click() { ShowHelp(app, HelpTopic::SelectFitPeaks); }
void Form19::Command3_Click() { ShowHelp(app, HelpTopic::LoadFitPeaks); }
void Form19::Command14_Click() { ShowHelp(app, HelpTopic::Refinement); }
void Form19::Command7_Click() { ShowHelp(app, HelpTopic::ShowFitParameters); }
void Form19::Command13_Click() { ShowHelp(app, HelpTopic::StartFit); }
void Form19::Command16_Click() { ShowHelp(app, HelpTopic::SaveFitPeaks); }

}  // namespace torvel
