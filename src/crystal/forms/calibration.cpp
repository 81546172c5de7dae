/*
 * Lays out the Calibration window and passes each button press or mouse event on to a calibration
 * function that works on the shared CalibrationState. That state holds a view: the texts,
 * visibility and enabled flags that ShowState copies into the widgets after a handler has run.
 * Data thus flows from widget to state and back from state to widget, and the handlers set no
 * widget directly. Form_Load has to come first, because it runs the start-up and notes the
 * buffer's generation, which FollowBuffers later compares. When there is no peak list, the window
 * stays unseen until Form25 has read one.
 */
#include "crystal/forms/calibration.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "crystal/forms/calibration_input.h"
#include "display/canvas.h"
#include "display/forms/figure_view.h"
#include "display/forms/picture_box.h"
#include "shell/dialogs.h"
#include "shell/forms/controls.h"
#include "shell/forms/help_window.h"
#include "shell/forms/wavelength_dialog.h"
#include "shell/symbol_text.h"

namespace torvel {

namespace {

// The parent owns the box and deletes it. Without wrapping, each line of a listing keeps to one
// row and a long one is reached by scrolling.
QPlainTextEdit* MakeList(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* t = new QPlainTextEdit(parent);
  t->setObjectName(name);
  t->setGeometry(x, y, w, h);
  t->setLineWrapMode(QPlainTextEdit::NoWrap);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return t;
}

// Writes only when the text differs, because setPlainText moves the cursor and the scroll position
// back to the top. ShowState runs at each mouse move over the upper figure, so a plain write would
// undo the user's scrolling all the time.
void SetList(QPlainTextEdit* box, const std::string& text) {
  const QString t = QString::fromStdString(text);
  if (box->toPlainText() != t) box->setPlainText(t);
}

}  // namespace

// st_ refers to the application's state, which is neither read nor reset here. The texts given to
// the boxes below last until the first ShowState, except in Text2 and Combo1, which ShowState
// leaves to the user.
Form24::Form24(App& a) : Form(a), st_(a.formState<CalibrationState>()) {
  setWindowTitle("Calibration");
  setFixedSize(788, 569);  // 11820 x 8535 twips
  // Positions in pixels: the window's twips divided by 15.

  Text7 = MakeBox(this, "Text7", "", 144, 8, 96);
  Text3 = MakeBox(this, "Text3", "0", 248, 8, 76);
  Text4 = MakeBox(this, "Text4", "120", 328, 8, 96);
  Text8 = MakeBox(this, "Text8", "", 432, 8, 100);
  Text6 = MakeBox(this, "Text6", "", 536, 8, 110);
  Text5 = MakeBox(this, "Text5", "", 650, 8, 90);
  Label1 = MakeLabel(this, "Label1", "         Standard sample", 8, 48, 136);
  Label4 = MakeLabel(this, "Label4", "Shift standard profile by", 150, 56, 150);
  Text2 = MakeBox(this, "Text2", "0", 304, 56, 60);
  Label5 = MakeLabel(this, "Label5", "deg. (2-theta)", 370, 56, 90);
  Command2 = MakeButton(this, "Command2", "OK", 462, 54, 40, 26);

  Picture1 = new PictureBox(kSmallScale, this);
  Picture1->setObjectName("Picture1");
  Picture1->move(8, 80);
  Picture2 = new PictureBox(kSmallScale, this);
  Picture2->setObjectName("Picture2");
  Picture2->move(8, 288);

  Label2 = MakeLabel(this, "Label2", "      Calibration sample", 8, 488, 150);
  Text1 = MakeBox(this, "Text1", "", 232, 488, 150);
  Command1 = MakeButton(this, "Command1", "Main menu", 456, 504, 90, 28, "Return to main menu");

  cmdCorundum = MakeButton(this, "cmdCorundum", "  Al2O3 (Corundum)", 558, 80, 120, 34);
  Command5 = MakeButton(this, "Command5", "?", 680, 80, 18, 34);
  cmdSi = MakeButton(this, "cmdSi", "Silicon", 558, 120, 120, 28);
  Command6 = MakeButton(this, "Command6", "?", 680, 120, 18, 28);
  Text9 = MakeList(this, "Text9", 558, 154, 222, 130);

  cmdStartCou = MakeButton(this, "cmdStartCou", "Start coupling", 568, 296, 96, 28);
  Command7 = MakeButton(this, "Command7", "?", 666, 296, 18, 28);
  // The "?" buttons at x 684 are 18 wide and end at 702, where this frame begins; its 84 pixels
  // end at 786, just inside the window's 788.
  Frame1 = new QGroupBox("Coupling peaks", this);
  Frame1->setObjectName("Frame1");
  // Right of the "?" buttons of Start calibration and Save, not over them.
  Frame1->setGeometry(702, 288, 84, 112);
  // The three buttons are children of the frame: x 6 here is 708 in the window, and hiding Frame1
  // hides them as well.
  cmdAccept = MakeButton(Frame1, "cmdAccept", "accept", 6, 20, 72, 26, "Accept couple");
  cmdSkip = MakeButton(Frame1, "cmdSkip", "refuse", 6, 50, 72, 26, "Reject couple");
  cmdQuit = MakeButton(Frame1, "cmdQuit", "Quit", 6, 80, 72, 26, "Quit coupling mode");

  Command3 = MakeButton(this, "Command3", "    Start calibration", 556, 344, 126, 28);
  Command8 = MakeButton(this, "Command8", "?", 684, 344, 18, 28);
  Command4 = MakeButton(this, "Command4", "Save", 556, 392, 126, 28,
                        "Save refined parameters on disk");
  Command9 = MakeButton(this, "Command9", "?", 684, 392, 18, 28);
  Text10 = MakeList(this, "Text10", 568, 448, 209, 105);

  // Created after the controls it overlaps, since Qt stacks later siblings on top. It spans x 104
  // to 361 and y 32 to 137, so while visible it covers the shift box and part of the upper figure.
  Frame3 = new QGroupBox(this);
  Frame3->setObjectName("Frame3");
  Frame3->setGeometry(104, 32, 257, 105);
  Frame3->setAutoFillBackground(true);  // the controls under it do not show through
  Label3 = MakeLabel(Frame3, "Label3",
                     "Give the value of the wave length   used for this experiment.             "
                     "Chose among the given options or type your own value.",
                     8, 4, 241);
  // Room for several wrapped lines: from y 4 the label ends at 64, above the wavelength box at 68.
  Label3->resize(241, 60);
  Label3->setWordWrap(true);
  Combo1 = MakeWavelengthBox(Frame3, 8);
  Combo1->setGeometry(8, 68, 190, 24);
  cmdComboOK = MakeButton(Frame3, "cmdComboOK", "OK", 204, 66, 44, 28);

  connect(cmdComboOK, &QPushButton::clicked, this, &Form24::cmdComboOK_Click);
  connect(cmdSi, &QPushButton::clicked, this, &Form24::cmdSi_Click);
  connect(cmdCorundum, &QPushButton::clicked, this, &Form24::cmdCorundum_Click);
  connect(Command2, &QPushButton::clicked, this, &Form24::Command2_Click);
  // Only the upper figure reports mouse moves, so the cursor readouts follow the standard's figure
  // and not the sample's.
  connect(Picture1, &PictureBox::MouseMove, this, &Form24::Picture1_MouseMove);
  connect(Picture1, &PictureBox::MouseDown, this, &Form24::Picture1_MouseDown);
  connect(Picture2, &PictureBox::MouseDown, this, &Form24::Picture2_MouseDown);
  connect(cmdStartCou, &QPushButton::clicked, this, &Form24::cmdStartCou_Click);
  connect(cmdAccept, &QPushButton::clicked, this, &Form24::cmdAccept_Click);
  connect(cmdSkip, &QPushButton::clicked, this, &Form24::cmdSkip_Click);
  connect(cmdQuit, &QPushButton::clicked, this, &Form24::cmdQuit_Click);
  connect(Command1, &QPushButton::clicked, this, &Form24::Command1_Click);
  connect(Command3, &QPushButton::clicked, this, &Form24::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &Form24::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form24::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &Form24::Command6_Click);
  connect(Command7, &QPushButton::clicked, this, &Form24::Command7_Click);
  connect(Command8, &QPushButton::clicked, this, &Form24::Command8_Click);
  connect(Command9, &QPushButton::clicked, this, &Form24::Command9_Click);
}

void Form24::Form_Load() {
  // Runs before st_.b is read: the state outlives the window and could still hold the buffer of an
  // earlier opening.
  const bool hasPeaks = CalibStartup(st_, store(), store().CurBuf);
  // Without a valid buffer generation_ stays 0, which does no harm because FollowBuffers makes the
  // same IsBuffer test before comparing.
  if (IsBuffer(st_.b)) generation_ = store().Buf[st_.b].Generation;
  ShowState();
  if (hasPeaks) {
    ShowSamplePeaks();
    return;
  }
  // The closes below may end this object, so the application is reached through a local reference
  // and not through the member.
  App& a = app;
  if (!AskCalibrationPeakList(a.store, a.ui, st_.b)) {
    a.windows.close<Form24>();
    return;
  }
  // Loading runs Form25::Form_Load, which closes both windows when the file cannot be read. The
  // reference is therefore used only after isLoaded has confirmed that the input window is still
  // there.
  Form25& input = a.windows.load<Form25>();
  if (a.windows.isLoaded<Form25>()) {
    input.show();
    input.raise();
  }
}

// Reached from Form_Load when the buffer has peaks, or from Form25's OK once a file has supplied
// them. ShowState follows the drawing so that the widgets match the state as the drawing leaves
// it.
void Form24::ShowSamplePeaks() {
  show();
  raise();
  activateWindow();
  DrawSampleFigure(st_, store(), ui(), Picture2->canvas());
  ShowState();
}

// Copies one way, from state to widgets, so a text typed into one of these boxes is overwritten at
// the next event. A new control whose look depends on the state needs its line here, or it will go
// stale.
void Form24::ShowState() {
  const CalibView& v = st_.view;
  // Text1 and Text7 are in the Symbol font: "l" shows as lambda.
  SetText(Text1, SymbolToGreek(v.sampleWavelengthText));
  SetText(Text7, SymbolToGreek(v.standardWavelengthText));
  SetText(Text3, v.standardXMin);
  SetText(Text4, v.standardXMax);
  SetText(Text5, v.dReadout);
  SetText(Text6, v.yReadout);
  SetText(Text8, v.xReadout);
  SetList(Text9, v.couplesListing);
  SetList(Text10, v.fitResults);
  // Form_Load gets here before the window is shown; setVisible on a child then only marks it, and
  // it appears together with the window.
  Frame3->setVisible(v.wavelengthFrameVisible);
  Frame1->setVisible(v.couplingFrameVisible);
  Text9->setVisible(v.couplesVisible);
  Text10->setVisible(v.fitResultsVisible);
  cmdSi->setEnabled(v.standardsEnabled);
  cmdCorundum->setEnabled(v.standardsEnabled);
  Command2->setEnabled(v.shiftEnabled);
  cmdStartCou->setEnabled(v.startCouEnabled);
  // Accept and refuse share one flag, as both answer the same proposed couple.
  cmdAccept->setEnabled(v.acceptEnabled);
  cmdSkip->setEnabled(v.acceptEnabled);
  Command3->setVisible(v.startCalibrationVisible);
  Command3->setEnabled(v.startCalibrationEnabled);
  Command4->setVisible(v.saveVisible);
}

// Takes the text and not the index, so a typed wavelength goes the same way as a listed one.
void Form24::cmdComboOK_Click() {
  CalibWavelengthOk(st_, store(), ui(), Combo1->currentText().toStdString());
  ShowState();
}

void Form24::cmdSi_Click() {
  ChooseStandard(st_, store(), ui(), Standard::Silicon, Picture1->canvas());
  ShowState();
}

void Form24::cmdCorundum_Click() {
  ChooseStandard(st_, store(), ui(), Standard::Corundum, Picture1->canvas());
  ShowState();
}

// The shift is handed over as typed; ShiftStandard gets the message channel and the upper canvas
// along with it.
void Form24::Command2_Click() {
  ShiftStandard(st_, store(), ui(), Text2->text().toStdString(), Picture1->canvas());
  ShowState();
}

void Form24::Picture1_MouseMove(int, int, double x, double y) {
  StandardReadout(st_, store(), ui(), static_cast<float>(x), static_cast<float>(y));
  ShowState();
}

void Form24::Picture1_MouseDown(int, int, double x, double) {
  PickStandard(st_, Picture1->canvas(), static_cast<float>(x));
  ShowState();
}

void Form24::Picture2_MouseDown(int, int, double x, double) {
  PickSample(st_, store(), ui(), Picture2->canvas(), static_cast<float>(x));
  ShowState();
}

void Form24::cmdStartCou_Click() {
  StartCoupling(st_);
  ShowState();
}

void Form24::cmdAccept_Click() {
  AcceptCouple(st_, store(), ui(), Picture1->canvas(), Picture2->canvas());
  ShowState();
}

void Form24::cmdSkip_Click() {
  RefuseCouple(st_, Picture1->canvas(), Picture2->canvas());
  ShowState();
}

void Form24::cmdQuit_Click() {
  QuitCoupling(st_);
  ShowState();
}

void Form24::Command1_Click() { app.windows.close<Form24>(); }

// Closes both windows once the buffer's generation has moved on: opened at 7, the window stays
// while the buffer reads 7 and goes when it reads 8. Form25 goes first, as it may be waiting to
// fill that same buffer; the local reference holds even if this window ends with it.
void Form24::FollowBuffers() {
  if (!IsBuffer(st_.b) || store().Buf[st_.b].Generation == generation_) return;
  App& a = app;
  a.windows.close<Form25>();
  a.windows.close<Form24>();
}

void Form24::Command3_Click() {
  FitCalibration(st_, store(), ui());
  ShowState();
}

// No ShowState follows, so the widgets keep what the last event showed.
void Form24::Command4_Click() { SaveCalibrationFile(st_, store(), ui()); }

// The help buttons touch neither state nor view and need no refresh.
void Form24::Command5_Click() { ShowHelp(app, HelpTopic::Corundum); }
void Form24::Command6_Click() { ShowHelp(app, HelpTopic::Silicon); }
void Form24::Command7_Click() { ShowHelp(app, HelpTopic::StartCoupling); }
void Form24::Command8_Click() { ShowHelp(app, HelpTopic::StartCalibration); }
void Form24::Command9_Click() { ShowHelp(app, HelpTopic::SaveCalibration); }

}  // namespace torvel
