/*
 * Builds the controls of the working-profile window and turns clicks and mouse events on them into
 * changes of the record st_. A typical handler has three steps: Pull copies the control texts into
 * st_.view, a free function such as WorkZoom or ExplorerErase works on st_, and Push shows the
 * result. The order matters, because a Push without a Pull before it would put older text over
 * what the user typed. Form_Load and DrawFigure fill st_ from the store, and DrawFigure starts
 * afresh when the buffer or its generation has changed.
 */
#include "display/forms/display_and_work.h"

#include "shell/forms/controls.h"
#include "shell/forms/help_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "display/forms/bitmap_window.h"
#include "display/forms/figure_view.h"
#include "display/forms/picture_box.h"
#include "display/forms/zoom_window.h"
#include "display/painter_canvas.h"
#include "display/peak_list.h"
#include "display/work_edit.h"
#include "display/work_explorer.h"
#include "shell/dialogs.h"
#include "shell/dispatch.h"
#include "shell/forms/main_menu.h"
#include "shell/forms/title_dialogs.h"
#include "shell/forms/wavelength_dialog.h"
#include "shell/numtext.h"
#include "shell/symbol_text.h"

namespace torvel {

namespace {

// Wrapping is off so that one line of the listing stays one line on screen. The style hint lets Qt
// choose another typewriter face where Courier is not installed, which keeps columns aligned.
QPlainTextEdit* MakeListing(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* t = new QPlainTextEdit(parent);
  t->setObjectName(name);
  t->setGeometry(x, y, w, h);
  t->setLineWrapMode(QPlainTextEdit::NoWrap);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont courier("Courier");
  courier.setStyleHint(QFont::TypeWriter);
  courier.setPointSize(8);
  t->setFont(courier);
  return t;
}

// The listings keep CR LF line ends; the boxes show plain lines (a stray
// CR is dropped too).
QString ToBox(const std::string& text) { return BoxText(text).remove('\r'); }

// The way back from ToBox: toPlainText separates lines by a bare "\n", and each one becomes kCrLf
// again, so a box showing "1\n2" goes into the record with the line ends the listings use.
std::string FromBox(const QPlainTextEdit* box) {
  QString t = box->toPlainText();
  t.replace("\n", kCrLf);
  return t.toStdString();
}

// The comparison is made on the box form of the text, after the CRs are gone; comparing the stored
// form would find a difference at every line end. Skipping an equal text matters because
// setPlainText moves the caret to the start and drops the undo history, and Push runs after each
// mouse event too.
void SetBox(QPlainTextEdit* box, const std::string& text) {
  const QString t = ToBox(text);
  if (box->toPlainText() != t) box->setPlainText(t);
}

}  // namespace

// Lays out the controls at fixed pixel positions and then connects them; the record is filled
// later, by Form_Load. The connections come last because they need the control pointers already
// set. A new control whose text belongs to the record also needs a line in Pull and one in Push.
Form6::Form6(App& a) : Form(a) {
  setWindowTitle("Display and Work");
  setFixedSize(779, 568);  // 11685 x 8520 twips

  Text1 = MakeBox(this, "Text1", 8, 8, 175);
  Text2 = MakeBox(this, "Text2", 189, 8, 70);
  Text3 = MakeBox(this, "Text3", 265, 8, 110);
  // Wide enough for an unrounded double's 15 digits after "y = ".
  Text4 = MakeBox(this, "Text4", 381, 8, 165);
  Text6 = MakeBox(this, "Text6", 552, 8, 105);
  Text7 = MakeBox(this, "Text7", 663, 8, 105);
  Text5 = MakeBox(this, "Text5", 8, 34, 460);
  Text16 = MakeBox(this, "Text16", 474, 34, 120);
  Text9 = MakeBox(this, "Text9", 600, 34, 120);

  // Picture1 is made before the option pair and Frame3, which are its children: their positions
  // count from its corner, and they lie over the figure.
  Picture1 = new PictureBox(kFigureScale, this);
  Picture1->setObjectName("Picture1");
  Picture1->move(8, 62);

  MakeSelectionPair(Picture1, optOK, optNO);

  Frame3 = new QGroupBox(Picture1);
  Frame3->setObjectName("Frame3");
  Frame3->setGeometry(60, 70, 345, 150);
  // The frame stands over the figure and hides it, as a frame does.
  Frame3->setAutoFillBackground(true);
  Label1 = new QLabel(
      "Give the value of the wave length   used for this experiment.             Chose "
      "among the given options or type your own value.",
      Frame3);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setGeometry(10, 8, 325, 60);
  Combo1 = MakeWavelengthBox(Frame3);
  Combo1->setGeometry(10, 78, 250, 24);
  cmdComboOK = MakeButton(Frame3, "cmdComboOK", "OK", 270, 78, 60, 24);
  Frame3->hide();

  // Command buttons start at bx and end at 486 + 118 = 604, which leaves 6 pixels before the "?"
  // column at qx.
  const int bx = 486, qx = 610, w = 118, h = 26;
  int y = 62;
  // Returns the present row and moves on to the next: 62, 94, 126 and so on. Rows are 32 apart and
  // buttons 26 high, so the ninth row starts at 318 and ends at 344, just above Frame4 at 350.
  auto next = [&y] { const int v = y; y += 32; return v; };
  int r;
  r = next();
  cmdZoom = MakeButton(this, "cmdZoom", "Zoom", bx, r, w, h, "Enlarge a selected part of the profile");
  cmdZoomGuide = MakeButton(this, "cmdZoomGuide", "?", qx, r, 24, h);
  r = next();
  cmdUnzoom = MakeButton(this, "cmdUnzoom", "Undo-Zoom", bx, r, w, h);
  Command4 = MakeButton(this, "Command4", "?", qx, r, 24, h);
  r = next();
  cmdEdit = MakeButton(this, "cmdEdit", "Edit", bx, r, w, h, "Start Edit session");
  Command2 = MakeButton(this, "Command2", "?", qx, r, 24, h);
  r = next();
  cmdMod = MakeButton(this, "cmdMod", "Arithmetic", bx, r, w, h,
                      "Perform arithmetical operations on the profile");
  Command3 = MakeButton(this, "Command3", "?", qx, r, 24, h);
  r = next();
  cmdManExpl = MakeButton(this, "cmdManExpl", "Man. Expl.", bx, r, w, h, "Manual Explorer");
  Command7 = MakeButton(this, "Command7", "?", qx, r, 24, h);
  r = next();
  cmdPrint = MakeButton(this, "cmdPrint", "Print profile", bx, r, w, h, "Print profile displayed");
  Command13 = MakeButton(this, "Command13", "?", qx, r, 24, h);
  r = next();
  Command17 = MakeButton(this, "Command17", "Bitmap", bx, r, w, h, "Save image as a bitmap file");
  Command18 = MakeButton(this, "Command18", "?", qx, r, 24, h);
  r = next();
  cmdSave = MakeButton(this, "cmdSave", "Save", bx, r, w, h, "Save profile on main buffer");
  Command5 = MakeButton(this, "Command5", "?", qx, r, 24, h);
  r = next();
  cmdMain = MakeButton(this, "cmdMain", "Main Menu", bx, r, w, h, "Return to Main Menu");
  Command6 = MakeButton(this, "Command6", "?", qx, r, 24, h);

  // Frame1 "Edit Commands", at the right edge of the window.
  Frame1 = new QGroupBox("Edit Commands", this);
  Frame1->setObjectName("Frame1");
  // Starts right of the "?" column, which ends at 610 + 24 = 634. From y 350 to 502 it shares its
  // area with Frame4, which is made later and so would lie on top if both were visible.
  Frame1->setGeometry(640, 62, 136, 440);
  Text8 = MakeListing(Frame1, "Text8", 4, 18, 128, 270);
  {
    int ey = 294;
    // Same scheme as the main column, with steps of 28: the five rows start at 294, 322, 350, 378
    // and 406. The last ends at 430, inside the frame's height of 440. Positions here count from
    // the frame's corner.
    auto row = [&ey] { const int v = ey; ey += 28; return v; };
    int e = row();
    cmdEditOK = MakeButton(Frame1, "cmdEditOK", "Show changes", 4, e, 100, 24, "Show the modified profile");
    Command9 = MakeButton(Frame1, "Command9", "?", 108, e, 24, 24);
    e = row();
    cmdAccept = MakeButton(Frame1, "cmdAccept", "Accept", 4, e, 100, 24, "Accept changes");
    Command8 = MakeButton(Frame1, "Command8", "?", 108, e, 24, 24);
    e = row();
    cmdEditNO = MakeButton(Frame1, "cmdEditNO", "Cancel", 4, e, 100, 24, "Reject changes");
    Command10 = MakeButton(Frame1, "Command10", "?", 108, e, 24, 24);
    e = row();
    Command15 = MakeButton(Frame1, "Command15", "Change all", 4, e, 100, 24);
    Command16 = MakeButton(Frame1, "Command16", "?", 108, e, 24, 24);
    e = row();
    cmdQuitEdit = MakeButton(Frame1, "cmdQuitEdit", "Quit Edit", 4, e, 100, 24, "Leave Edit mode");
  }
  Frame1->hide();

  // Frame2, the explorer's read-out, below the picture.
  Frame2 = new QGroupBox(this);
  Frame2->setObjectName("Frame2");
  Frame2->setGeometry(8, 428, 465, 60);
  Text11 = MakeBox(Frame2, "Text11", 6, 6, 148);
  Text12 = MakeBox(Frame2, "Text12", 158, 6, 148);
  Text13 = MakeBox(Frame2, "Text13", 310, 6, 148);
  Text11->setText("X");
  Text12->setText("2-theta  (deg)");
  Text13->setText("d  (angstrom)");
  // These three are column headings with constant text. They are not part of the record, so
  // neither Pull nor Push touches them; the values stand in the boxes made next.
  for (QLineEdit* t : {Text11, Text12, Text13}) t->setReadOnly(true);
  Text10 = MakeBox(Frame2, "Text10", 6, 32, 148);
  Text14 = MakeBox(Frame2, "Text14", 158, 32, 148);
  Text15 = MakeBox(Frame2, "Text15", 310, 32, 148);
  Frame2->hide();

  // Frame4, the explorer's list, at the lower right.
  Frame4 = new QGroupBox("Selected Peaks (use right button of the mouse)", this);
  Frame4->setObjectName("Frame4");
  Frame4->setGeometry(486, 350, 288, 212);
  Text17 = MakeListing(Frame4, "Text17", 4, 18, 280, 128);
  cmdErsLaIt = MakeButton(Frame4, "cmdErsLaIt", "Erase", 4, 150, 96, 26, "Erase last item in the list");
  Command14 = MakeButton(Frame4, "Command14", "?", 102, 150, 24, 26);
  cmdClearPeaks = MakeButton(Frame4, "cmdClearPeaks", "Clear list", 134, 150, 96, 26, "Erase the whole list");
  Command1 = MakeButton(Frame4, "Command1", "?", 232, 150, 24, 26, "Clear whole list");
  cmdSavePeaks = MakeButton(Frame4, "cmdSavePeaks", "Save list", 4, 180, 96, 26, "Save list on disk");
  Command11 = MakeButton(Frame4, "Command11", "?", 102, 180, 24, 26);
  cmdExiManExp = MakeButton(Frame4, "cmdExiManExp", "Quit Man. Expl.", 134, 180, 96, 26);
  Command12 = MakeButton(Frame4, "Command12", "?", 232, 180, 24, 26);
  Frame4->hide();

  // Each command goes to its own member function, so other code can also call the handler
  // directly, without a click.
  connect(cmdEditOK, &QPushButton::clicked, this, &Form6::cmdEditOK_Click);
  connect(cmdAccept, &QPushButton::clicked, this, &Form6::cmdAccept_Click);
  connect(cmdEditNO, &QPushButton::clicked, this, &Form6::cmdEditNO_Click);
  connect(Command15, &QPushButton::clicked, this, &Form6::Command15_Click);
  connect(cmdQuitEdit, &QPushButton::clicked, this, &Form6::cmdQuitEdit_Click);
  connect(cmdErsLaIt, &QPushButton::clicked, this, &Form6::cmdErsLaIt_Click);
  connect(cmdClearPeaks, &QPushButton::clicked, this, &Form6::cmdClearPeaks_Click);
  connect(cmdSavePeaks, &QPushButton::clicked, this, &Form6::cmdSavePeaks_Click);
  connect(cmdExiManExp, &QPushButton::clicked, this, &Form6::cmdExiManExp_Click);
  connect(Command9, &QPushButton::clicked, this, &Form6::Command9_Click);
  connect(Command8, &QPushButton::clicked, this, &Form6::Command8_Click);
  connect(Command10, &QPushButton::clicked, this, &Form6::Command10_Click);
  connect(Command16, &QPushButton::clicked, this, &Form6::Command16_Click);
  connect(Command14, &QPushButton::clicked, this, &Form6::Command14_Click);
  connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
  connect(Command11, &QPushButton::clicked, this, &Form6::Command11_Click);
  connect(Command12, &QPushButton::clicked, this, &Form6::Command12_Click);
  connect(cmdComboOK, &QPushButton::clicked, this, &Form6::cmdComboOK_Click);
  connect(cmdZoom, &QPushButton::clicked, this, &Form6::cmdZoom_Click);
  connect(cmdUnzoom, &QPushButton::clicked, this, &Form6::cmdUnzoom_Click);
  connect(cmdEdit, &QPushButton::clicked, this, &Form6::cmdEdit_Click);
  connect(cmdMod, &QPushButton::clicked, this, &Form6::cmdMod_Click);
  connect(cmdManExpl, &QPushButton::clicked, this, &Form6::cmdManExpl_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &Form6::cmdPrint_Click);
  connect(Command17, &QPushButton::clicked, this, &Form6::Command17_Click);
  connect(cmdSave, &QPushButton::clicked, this, &Form6::cmdSave_Click);
  connect(cmdMain, &QPushButton::clicked, this, &Form6::cmdMain_Click);
  OnPressedOption(optOK, this, [this] { optOK_Click(); });
  OnPressedOption(optNO, this, [this] { optNO_Click(); });
  connect(cmdZoomGuide, &QPushButton::clicked, this, &Form6::cmdZoomGuide_Click);
  connect(Command4, &QPushButton::clicked, this, &Form6::Command4_Click);
  connect(Command2, &QPushButton::clicked, this, &Form6::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form6::Command3_Click);
  connect(Command7, &QPushButton::clicked, this, &Form6::Command7_Click);
  connect(Command13, &QPushButton::clicked, this, &Form6::Command13_Click);
  connect(Command18, &QPushButton::clicked, this, &Form6::Command18_Click);
  connect(Command5, &QPushButton::clicked, this, &Form6::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &Form6::Command6_Click);
  // The figure's mouse events arrive through PictureBox's own signals; the three handlers pass the
  // button and the position on to the record.
  connect(Picture1, &PictureBox::MouseDown, this, &Form6::Picture1_MouseDown);
  connect(Picture1, &PictureBox::MouseMove, this, &Form6::Picture1_MouseMove);
  connect(Picture1, &PictureBox::MouseUp, this, &Form6::Picture1_MouseUp);
}

// Ties the enumerators to the controls. Push walks through the numbers 0 to kWorkButtons - 1 and
// uses the result without a null test, so a new WorkButton needs its case here before kWorkButtons
// grows.
QPushButton* Form6::button(WorkButton k) const {
  switch (k) {
    case WorkButton::Zoom: return cmdZoom;
    case WorkButton::Unzoom: return cmdUnzoom;
    case WorkButton::Edit: return cmdEdit;
    case WorkButton::Mod: return cmdMod;
    case WorkButton::ManExpl: return cmdManExpl;
    case WorkButton::Print: return cmdPrint;
    case WorkButton::Bitmap: return Command17;
    case WorkButton::Save: return cmdSave;
    case WorkButton::Main: return cmdMain;
  }
  return nullptr;
}

// Takes over texts only. Visibility, enabled states, the rubber band and the pointer are decided
// in the record and flow one way, through Push. Text16 and the caption of cmdManExpl are also
// shown without being read back.
void Form6::Pull() {
  WorkView& v = st_.view;
  v.info.fileName = Text1->text().toStdString();
  v.info.bufferName = Text2->text().toStdString();
  v.xReadout = Text3->text().toStdString();
  v.yReadout = Text4->text().toStdString();
  v.info.title = Text5->text().toStdString();
  v.info.xmin = Text6->text().toStdString();
  v.info.xmax = Text7->text().toStdString();
  v.info.step = Text9->text().toStdString();
  v.wavelengthChoiceText = Combo1->currentText().toStdString();
  v.explorerXReadout = Text10->text().toStdString();
  v.twoThetaReadout = Text14->text().toStdString();
  v.dReadout = Text15->text().toStdString();
  // This is how edits typed into the listing reach the edit functions: they see v.editListing, not
  // the box.
  v.editListing = FromBox(Text8);
  v.pickListing = FromBox(Text17);
}

// Shows the whole record after each action instead of single changes, so a Work function only has
// to set fields of st_.view. Texts are written where they differ, while visibility and enabled
// states are set each time.
void Form6::Push() {
  const WorkView& v = st_.view;
  ShowFigureInfo({Text1, Text2, Text5, Text6, Text7, Text9}, v.info);
  SetText(Text3, v.xReadout);
  SetText(Text4, v.yReadout);
  SetText(Text10, v.explorerXReadout);
  SetText(Text14, v.twoThetaReadout);
  SetText(Text15, v.dReadout);
  SetBox(Text8, v.editListing);
  SetBox(Text17, v.pickListing);
  Frame1->setVisible(v.editFrameVisible);
  Frame2->setVisible(v.explorerFrameVisible);
  Frame4->setVisible(v.peakListFrameVisible);
  cmdAccept->setEnabled(v.acceptEnabled);
  cmdEditNO->setEnabled(v.editCancelEnabled);
  for (QPushButton* b : {cmdErsLaIt, cmdClearPeaks, cmdSavePeaks})
    b->setEnabled(v.listButtonsEnabled);
  // Shown in the Symbol font: "l" is the Greek lambda.
  SetText(Text16, SymbolToGreek(v.wavelengthText));
  // Rewriting an equal text would disturb the caret while the user types a wavelength.
  if (Combo1->currentText().toStdString() != v.wavelengthChoiceText)
    Combo1->setEditText(QString::fromStdString(v.wavelengthChoiceText));
  // v.enabled is indexed by the number of the WorkButton, so its order must match the enumerators.
  for (int k = 0; k < kWorkButtons; ++k)
    button(static_cast<WorkButton>(k))->setEnabled(v.enabled[k]);
  cmdManExpl->setText(QString::fromStdString(v.manExplCaption));
  Frame3->setVisible(v.wavelengthFrameVisible);
  // Line1, the explorer's cursor line.
  ShowExplorerLine(*Picture1, v.cursorLineVisible, v.cursorLineX);
  // optOK, optNO, Shape1 (the rubber band) and the pointer.
  ShowSelection(*Picture1, *optOK, *optNO, v.selectionConfirmVisible, v.shape, v.pointer);
}

// The one place where the window takes its buffer from CurBuf. There is no Pull, since WorkLoad
// sets up the record from the store and the boxes have nothing to contribute yet.
void Form6::Form_Load() {
  WorkLoad(store(), ui(), st_, store().CurBuf);
  Push();
}

// Serves both a redraw and a change of buffer. With st_.b at 2, a call with b = 2 and an unchanged
// generation keeps the present state, while b = 5 runs WorkLoad first. IsBuffer is tested before
// Buf[b] is indexed, so a number without a slot is not looked up.
int Form6::DrawFigure(int b) {
  Pull();
  // A buffer drawn into the window in place of its own, or new content of
  // its own buffer (a reload): the window starts from its opening state,
  // the wavelength box included.
  if (b != st_.b || (IsBuffer(b) && store().Buf[b].Generation != st_.generation))
    WorkLoad(store(), ui(), st_, b);
  // Every road that draws here wants a fresh figure, not one over the
  // figure of the buffer shown before.
  Picture1->cls();
  // Push follows even when the figure was refused, so the controls agree with the record; the
  // caller decides from the result whether the window stays.
  const int failed = DrawWorkFigure(store(), ui(), st_, Picture1->canvas());
  Push();
  return failed;
}

// WorkWavelengthOk decides whether the calibration file is needed and gets the question as a
// callback. It names st_.b, so the file goes to this window's buffer even if CurBuf has moved on.
void Form6::cmdComboOK_Click() {
  Pull();
  WorkWavelengthOk(store(), ui(), st_, [this] {
    // The calibration file is read into the window's buffer.
    app.nav().AskCalibrationFile(st_.b);
  });
  Push();
}

// Receives no canvas: it prepares the record, and the visible change comes from Push. The
// selection itself is finished in optOK_Click or optNO_Click.
void Form6::cmdZoom_Click() {
  Pull();
  WorkZoom(store(), st_);
  Push();
}

void Form6::cmdUnzoom_Click() {
  Pull();
  WorkUndoZoom(store(), ui(), st_, Picture1->canvas());
  Push();
}

void Form6::cmdEdit_Click() {
  Pull();
  WorkEdit(store(), st_);
  Push();
}

// Pull matters most here: it carries the listing as the user has just edited it into the record,
// from which the changed profile is shown.
void Form6::cmdEditOK_Click() {
  Pull();
  WorkEditShowChanges(store(), ui(), st_, Picture1->canvas());
  Push();
}

void Form6::cmdAccept_Click() {
  Pull();
  WorkEditAccept(store(), ui(), st_, Picture1->canvas());
  Push();
}

void Form6::cmdEditNO_Click() {
  Pull();
  WorkEditCancel(store(), ui(), st_, Picture1->canvas());
  Push();
}

void Form6::Command15_Click() {
  Pull();
  WorkEditChangeAll(store(), ui(), st_);
  Push();
}

// Unlike Accept and Cancel, this gets no canvas to draw on; frames and buttons change through
// Push.
void Form6::cmdQuitEdit_Click() {
  Pull();
  WorkQuitEdit(store(), ui(), st_);
  Push();
}

void Form6::cmdManExpl_Click() {
  Pull();
  WorkManExpl(store(), ui(), st_, Picture1->canvas());
  Push();
}

void Form6::cmdErsLaIt_Click() {
  Pull();
  ExplorerErase(store(), ui(), st_, Picture1->canvas());
  Push();
}

void Form6::cmdClearPeaks_Click() {
  Pull();
  ExplorerClear(store(), ui(), st_, Picture1->canvas());
  Push();
}

// Works from the store and the buffer number, not from the window's record, so neither Pull nor
// Push is needed.
void Form6::cmdSavePeaks_Click() {
  if (ui().dialogOpen()) return;  // its own save dialog is open
  SavePeakList(store(), ui(), st_.b);
}

void Form6::cmdExiManExp_Click() {
  Pull();
  ExplorerQuit(store(), ui(), st_, Picture1->canvas());
  Push();
}

void Form6::cmdMod_Click() { app.nav().OpenArithmetic(); }

void Form6::Command17_Click() {
  if (ui().dialogOpen()) return;  // the bitmap's save dialog is open
  // Stored before Form36 opens, so that the source is already known when that window starts.
  store().BitmapSource = BitmapSourceCode(BitmapSource::DisplayAndWork);
  app.windows.open<Form36>();
}

void Form6::cmdPrint_Click() {
  // The test stands before Pull, so a click that arrives while a dialog is open leaves the record
  // as it was.
  if (ui().dialogOpen()) return;
  Pull();
  WorkPrint(store(), ui(), st_);
  Push();
}

void Form6::cmdSave_Click() {
  Pull();
  // The result is kept until after Push: a save that did not happen still has its state shown, but
  // leads to no title window.
  const bool saved = WorkSave(store(), ui(), st_);
  Push();
  if (!saved) return;
  // The title window titles the window's buffer; one left open by an
  // earlier Save asked for content that is gone, and starts afresh.
  app.windows.close<Form3>();
  app.windows.open<Form3>().TitleBuffer(st_.b);
}

// Compares the window's buffer and generation with the store and does nothing when they agree.
// After closing, the function returns at once, so no figure is drawn for an erased buffer.
void Form6::FollowBuffers() {
  const int b = st_.b;
  // Erased: nothing is left to show or save, and the window goes (the
  // count of profiles shown stays that of the road under way). New
  // content: it is shown from the store, as when the buffer is opened.
  const BufferFollow follow = FollowBuffer(store(), b, st_.generation);
  if (follow == BufferFollow::Same) return;
  if (follow == BufferFollow::Gone) {
    Picture1->cls();
    app.windows.close<Form6>();
    return;
  }
  // The window keeps the road it was opened for (its own count of profiles
  // shown), whatever figure another road shows now: the figure is redrawn
  // for the buffer it already works on, which does not reload the window.
  const int failed = DrawFigure(b);
  if (failed != 0) app.windows.close<Form6>();
}

// Resets of other buffers are ignored. Generation 0 stands for content not yet taken over: against
// a buffer at generation 7 the numbers differ, so FollowBuffers goes on to DrawFigure, which loads
// the buffer again.
void Form6::WorkingCopyReset(int b) {
  if (b != st_.b) return;
  st_.generation = 0;
  FollowBuffers();
}

void Form6::cmdMain_Click() {
  if (ui().dialogOpen()) return;  // the print or bitmap road still runs here
  Picture1->cls();
  // Needs st_, so it runs before the window is closed. The control texts are not pulled, as the
  // window is going away.
  WorkMainMenu(store(), st_);
  app.windows.close<Form6>();
  app.windows.open<Form1>();
}

// The confirmed rectangle may belong to an ordinary zoom or to the explorer's; the return value is
// true for the latter. A refusal is reported after Push, when the screen already shows the
// outcome, and the Zoom window opens last, on a finished record.
void Form6::optOK_Click() {
  Pull();
  const bool explorerZoom = WorkSelectionOk(store(), ui(), st_, Picture1->canvas());
  Push();
  WorkReportRefusedZoom(ui(), st_);
  if (explorerZoom) ShowExplorerZoom();
}

void Form6::optNO_Click() {
  Pull();
  WorkSelectionCancel(store(), st_);
  Push();
}

// The parameter named button hides the member function button() in the three mouse handlers. This
// one also passes the canvas, which the move and release handlers do not.
void Form6::Picture1_MouseDown(int button, int /*shift*/, double x, double y) {
  Pull();
  WorkMouseDown(store(), ui(), st_, Picture1->canvas(), button, x, y);
  Push();
}

// Runs the full Pull and Push for each movement, which is why the setters leave unchanged texts
// alone.
void Form6::Picture1_MouseMove(int button, int /*shift*/, double x, double y) {
  Pull();
  WorkMouseMove(store(), ui(), st_, button, x, y);
  Push();
}

void Form6::Picture1_MouseUp(int button, int /*shift*/, double x, double y) {
  Pull();
  WorkMouseUp(store(), ui(), st_, button, x, y);
  Push();
}

// The namespace is written out because the plain name would find this member, which takes a single
// argument.
void Form6::ShowHelp(HelpTopic topic) { torvel::ShowHelp(app, topic); }

// The help handlers differ in their topic alone. Command numbers do not follow the layout, so
// check the constructor for the neighbour of a "?" button before changing a topic.
void Form6::cmdZoomGuide_Click() { ShowHelp(HelpTopic::Zoom); }
void Form6::Command4_Click() { ShowHelp(HelpTopic::UndoZoom); }
void Form6::Command2_Click() { ShowHelp(HelpTopic::Edit); }
void Form6::Command3_Click() { ShowHelp(HelpTopic::Arithmetic); }
void Form6::Command7_Click() { ShowHelp(HelpTopic::ManualExplorer); }
void Form6::Command13_Click() { ShowHelp(HelpTopic::Print); }
void Form6::Command18_Click() { ShowHelp(HelpTopic::SaveBitmap); }
void Form6::Command5_Click() { ShowHelp(HelpTopic::SaveVisible); }
void Form6::Command6_Click() { ShowHelp(HelpTopic::MainMenu); }
void Form6::Command9_Click() { ShowHelp(HelpTopic::ShowChanges); }
void Form6::Command8_Click() { ShowHelp(HelpTopic::AcceptChanges); }
void Form6::Command10_Click() { ShowHelp(HelpTopic::CancelChanges); }
void Form6::Command16_Click() { ShowHelp(HelpTopic::ChangeAll); }
void Form6::Command14_Click() { ShowHelp(HelpTopic::EraseLastPeak); }
void Form6::Command1_Click() { ShowHelp(HelpTopic::ClearPeakList); }
void Form6::Command11_Click() { ShowHelp(HelpTopic::SavePeakList); }
void Form6::Command12_Click() { ShowHelp(HelpTopic::QuitManualExplorer); }

// Hands the Zoom window three calls: one draws the enlarged part, one takes over a picked peak,
// one tells that the user has returned. Each tests self first, because a QPointer turns null when
// its object is destroyed.
void Form6::ShowExplorerZoom() {
  // The Zoom window may outlive this window: its calls find it by pointer.
  QPointer<Form6> self(this);
  ExplorerZoomRoute route;
  route.b = st_.b;
  route.draw = [self](Canvas& zoom) {
    if (self) DrawExplorerZoom(self->store(), self->ui(), self->st_, zoom);
  };
  route.onPick = [self](const ZoomPick& pick) {
    // This window may have been given another buffer in the meantime. With the zoom opened on
    // buffer 3 and the window now on 5, a pick for 3 is dropped instead of entering the list of 5.
    if (!self || pick.b != self->st_.b) return;
    self->Pull();
    ExplorerZoomPicked(self->store(), self->st_, self->Picture1->canvas(), pick.line, pick.x,
                       pick.intensity);
    self->Push();
  };
  route.onReturn = [self] {
    if (!self) return;
    self->Pull();
    ExplorerZoomReturned(self->store(), self->ui(), self->st_);
    self->Push();
  };
  Form15::OpenExplorerZoom(app, std::move(route));
}

// A window on another buffer ends the call at once. If none is open, the store is prepared first,
// because a new window takes its buffer from there; DrawFigure(b) then draws the titled buffer.
// For a window already on b, open is called just to bring it forward.
void Form6::ShowRetitled(App& app, int b) {
  Form6* f = app.windows.find<Form6>();
  if (f && f->buffer() != b) return;
  if (!f) {
    ReturnToRetitled(app.store, b);
    f = &app.windows.open<Form6>();
    f->DrawFigure(b);
  } else {
    app.windows.open<Form6>();
  }
  // Written straight into the boxes, after DrawFigure, whose Push would otherwise replace
  // "Modified file". The next Pull carries both texts into the record. IsBuffer guards the index
  // into Buf.
  if (IsBuffer(b)) f->Text5->setText(QString::fromStdString(app.store.Buf[b].Title));
  f->Text1->setText("Modified file");
}

}  // namespace torvel
