/*
 * Guides the user through a cell refinement: wavelength, crystal system and trial cell, generated
 * reflections, indexing of picked peaks, and the fit. The frames are shown, hidden or disabled as
 * steps are completed, which enforces much of the order. The calculations are done by free
 * functions on the application's CellRefinementState, and the handlers put their results into the
 * boxes. Functions that return an optional leave the old text standing when they give nothing. b_
 * names the buffer in use, and 0 means none; generation_ tells when its content has been replaced.
 */
#include "crystal/forms/cell_refinement.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "crystal/forms/cell_peak_input.h"
#include "display/forms/picture_box.h"
#include "formats/textfile.h"
#include "shell/dialogs.h"
#include "shell/forms/choosers.h"
#include "shell/forms/controls.h"
#include "shell/forms/wavelength_dialog.h"
#include "shell/numtext.h"
#include "shell/symbol_text.h"

namespace torvel {

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x, int y,
                        int w = 90) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setGeometry(x, y, w, 26);
  return b;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                     int h) {
  auto* f = new QGroupBox(QString::fromUtf8(caption), parent);
  f->setObjectName(name);
  f->setGeometry(x, y, w, h);
  return f;
}

// Courier keeps the columns of a listing in line; the style hint lets Qt pick another typewriter
// font where Courier is not installed.
QPlainTextEdit* MakeList(QWidget* parent, const char* name, int x, int y, int w, int h,
                         bool courier) {
  auto* t = new QPlainTextEdit(parent);
  t->setObjectName(name);
  t->setGeometry(x, y, w, h);
  t->setLineWrapMode(QPlainTextEdit::NoWrap);
  if (courier) {
    QFont f("Courier");
    f.setStyleHint(QFont::TypeWriter);
    t->setFont(f);
  }
  return t;
}

std::string Std(const QString& s) { return s.toStdString(); }

}  // namespace

Form26::Form26(App& a) : Form(a) {
  setWindowTitle("Cell refinement");
  setFixedSize(1010, 720);

  Picture1 = new PictureBox(kSmallScale, this);
  Picture1->setObjectName("Picture1");
  Picture1->move(8, 8);

  const int rx = 565;
  // A Symbol-font box: "l" shows as lambda from the start.
  Text1 = MakeBox(this, "Text1", SymbolToGreek("l =").c_str(), rx, 8, 150);
  Text2 = MakeBox(this, "Text2", "0", rx, 36, 150);
  Text3 = MakeBox(this, "Text3", "120", rx, 62, 150);
  Text4 = MakeBox(this, "Text4", "", rx, 96, 150);
  Text5 = MakeBox(this, "Text5", "", rx, 122, 150);
  Text13 = MakeBox(this, "Text13", "", rx, 148, 150);
  Text12 = MakeBox(this, "Text12", "Text12", rx, 174, 150);

  // The wavelength frame lies over the figure.
  Frame3 = MakeFrame(this, "Frame3", "", 60, 30, 440, 130);
  Frame3->setAutoFillBackground(true);  // the figure under it does not show through
  Label3 = MakeLabel(Frame3, "Label3",
                     "Give the value of the wave length   used for this experiment.             "
                     "Chose among the given options or type your own value.",
                     8, 8, 424);
  Label3->setWordWrap(true);
  Label3->setGeometry(8, 8, 424, 54);
  Combo1 = MakeWavelengthBox(Frame3, 8);
  Combo1->setGeometry(8, 70, 300, 24);
  cmdComboOK = MakeButton(Frame3, "cmdComboOK", "OK", 320, 69, 80);

  Frame1 = MakeFrame(this, "Frame1", "Cell Parameters", 730, 8, 272, 224);
  Label9 = MakeLabel(Frame1, "Label9", "Select Crystal System", 8, 20, 200);
  Combo2 = new QComboBox(Frame1);
  Combo2->setObjectName("Combo2");
  Combo2->setGeometry(8, 44, 190, 24);
  // The choice is read back by its text and not by its index, so the order is free, but a reworded
  // entry must still be understood by CrystalSystemFromText.
  for (const char* s : {"Triclinic", "Monoclinic (b unique axis)", "Orthorhombic", "Tetragonal",
                        "Trigonal-Hexagonal", "Cubic"})
    Combo2->addItem(s);
  Command2 = MakeButton(Frame1, "Command2", "OK", 206, 43, 58);
  Label1 = MakeLabel(Frame1, "Label1", "Type approximate cell parameters", 8, 76, 250);
  Label2 = MakeLabel(Frame1, "Label2", "a =", 8, 102, 30);
  Text6 = MakeBox(Frame1, "Text6", "10.0", 40, 102, 80);
  Label4 = MakeLabel(Frame1, "Label4", "b =", 8, 128, 30);
  Text7 = MakeBox(Frame1, "Text7", "10.0", 40, 128, 80);
  Label5 = MakeLabel(Frame1, "Label5", "c =", 8, 154, 30);
  Text8 = MakeBox(Frame1, "Text8", "10.0", 40, 154, 80);
  // The final true marks Greek letters: a, b and g here are the cell angles alpha, beta and gamma,
  // starting at 90.0, beside the lengths a, b and c at 10.0.
  Label6 = MakeLabel(Frame1, "Label6", "a =", 138, 102, 30, true);
  Text9 = MakeBox(Frame1, "Text9", "90.0", 172, 102, 80);
  Label7 = MakeLabel(Frame1, "Label7", "b =", 138, 128, 30, true);
  Text10 = MakeBox(Frame1, "Text10", "90.0", 172, 128, 80);
  Label8 = MakeLabel(Frame1, "Label8", "g =", 138, 154, 30, true);
  Text11 = MakeBox(Frame1, "Text11", "90.0", 172, 154, 80);
  Command1 = MakeButton(Frame1, "Command1", "Quit", 90, 190, 90);

  Frame2 = MakeFrame(this, "Frame2", "Peak generation", 8, 214, 360, 496);
  Label10 = MakeLabel(Frame2, "Label10", "Select 2theta min and 2theta max", 8, 20, 300);
  Label12 = MakeLabel(Frame2, "Label12", " 2-theta min", 8, 44, 100);
  Label13 = MakeLabel(Frame2, "Label13", " 2-theta max", 120, 44, 100);
  Text16 = MakeBox(Frame2, "Text16", "5", 8, 68, 100);
  Text17 = MakeBox(Frame2, "Text17", "120", 120, 68, 100);
  cmdPeakGeneration = MakeButton(Frame2, "cmdPeakGeneration", "OK", 240, 67, 80);
  Text14 = MakeList(Frame2, "Text14", 8, 100, 344, 388, true);

  Frame4 = MakeFrame(this, "Frame4", "Peak indexation", 378, 266, 330, 444);
  Label11 = MakeLabel(Frame4, "Label11", "Select, with the mouse, one peak in the", 8, 20, 310);
  Label14 = MakeLabel(Frame4, "Label14", "Figure and attribute to it a triplet H K L", 8, 40, 310);
  Label15 = MakeLabel(Frame4, "Label15", "2 theta of the selected peak", 8, 70, 200);
  Text15 = MakeBox(Frame4, "Text15", "", 210, 70, 100);
  Label16 = MakeLabel(Frame4, "Label16", " H", 8, 104, 60);
  Label17 = MakeLabel(Frame4, "Label17", " K", 80, 104, 60);
  Label18 = MakeLabel(Frame4, "Label18", " L", 152, 104, 60);
  Text18 = MakeBox(Frame4, "Text18", "", 8, 128, 60);
  Text19 = MakeBox(Frame4, "Text19", "", 80, 128, 60);
  Text20 = MakeBox(Frame4, "Text20", "", 152, 128, 60);
  Command4 = MakeButton(Frame4, "Command4", "OK", 226, 126, 80);
  Label20 = MakeLabel(Frame4, "Label20", "calculated  2-theta ", 8, 164, 200);
  Text21 = MakeBox(Frame4, "Text21", "", 210, 164, 100);
  cmdAccept = MakeButton(Frame4, "cmdAccept", "Accept", 40, 204, 100);
  cmdRefuse = MakeButton(Frame4, "cmdRefuse", "Refuse", 180, 204, 100);
  Label21 = MakeLabel(Frame4, "Label21", "Nr. of accepted peaks", 8, 250, 200);
  Text22 = MakeBox(Frame4, "Text22", "0", 210, 250, 100);
  Command5 = MakeButton(Frame4, "Command5", "Quit", 120, 300, 90);

  // Starts at the same corner as Frame4 and, being created later, would cover it. Command5_Click
  // swaps the two, so only one of them is in use at a time.
  Frame5 = MakeFrame(this, "Frame5", "Refinement of cell parameters", 378, 266, 624, 444);
  cmdOptimize = MakeButton(Frame5, "cmdOptimize", "Refine", 8, 22, 100);
  Text23 = MakeList(Frame5, "Text23", 8, 56, 608, 380, false);
  Text23->setPlainText("Text23");

  // Sits in the gap between the frames: Frame1 ends at y 232, the button takes 236 to 262, and
  // Frame5 begins at 266.
  Command3 = MakeButton(this, "Command3", "Main menu", 870, 236, 120);  // under Frame1

  connect(cmdComboOK, &QPushButton::clicked, this, &Form26::cmdComboOK_Click);
  connect(Command2, &QPushButton::clicked, this, &Form26::Command2_Click);
  connect(Command1, &QPushButton::clicked, this, &Form26::Command1_Click);
  connect(Command3, &QPushButton::clicked, this, &Form26::Command3_Click);
  connect(cmdPeakGeneration, &QPushButton::clicked, this, &Form26::cmdPeakGeneration_Click);
  connect(Picture1, &PictureBox::MouseDown, this, &Form26::Picture1_MouseDown);
  connect(Picture1, &PictureBox::MouseMove, this, &Form26::Picture1_MouseMove);
  connect(Command4, &QPushButton::clicked, this, &Form26::Command4_Click);
  connect(cmdAccept, &QPushButton::clicked, this, &Form26::cmdAccept_Click);
  connect(cmdRefuse, &QPushButton::clicked, this, &Form26::cmdRefuse_Click);
  connect(Command5, &QPushButton::clicked, this, &Form26::Command5_Click);
  connect(cmdOptimize, &QPushButton::clicked, this, &Form26::cmdOptimize_Click);
  // textEdited is emitted for the user's typing only, not for setText, so filling these boxes from
  // code would not withdraw an evaluated triplet.
  for (QLineEdit* t : {Text18, Text19, Text20})
    connect(t, &QLineEdit::textEdited, this, &Form26::Triplet_Changed);
}

CellRefinementState& Form26::state() { return app.formState<CellRefinementState>(); }

// The order a, b, c, alpha, beta, gamma is shared by index with the locks in Command2_Click and
// the texts given to AcceptTrialCell; changing it here alone would mix up lengths and angles.
std::array<QLineEdit*, 6> Form26::cellBoxes() const {
  return {Text6, Text7, Text8, Text9, Text10, Text11};
}

// Brings the window to its first step, where Frame1 offers only the choice of crystal system, and
// then lets OpenCellRefinement decide how to go on: leave, draw the peaks already there, or read a
// file first.
void Form26::Form_Load() {
  Text22->setText("0");
  cmdAccept->setEnabled(false);
  Frame3->hide();
  // Hiding a frame hides its children too, so only the labels inside Frame1, which stays visible,
  // are named singly. The casts give the list one element type, without which the loop would not
  // compile.
  for (QWidget* w : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame4),
                     static_cast<QWidget*>(Frame5), static_cast<QWidget*>(Label1),
                     static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label4),
                     static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label6),
                     static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label8)})
    w->hide();
  for (QLineEdit* t : cellBoxes()) t->hide();

  b_ = store().CurBuf;
  if (IsBuffer(b_)) generation_ = store().Buf[b_].Generation;
  switch (OpenCellRefinement(state(), store(), ui())) {
    case CellOpening::BackOut: BackOut(); return;
    case CellOpening::Draw: DrawPeakFigure(); return;
    case CellOpening::ReadPeakList: break;
  }
  // Copied before the input window loads, so that the message below names the file that was tried.
  const std::string name = store().FileName;
  // An input window left from an earlier file goes first, so that the load reads the present
  // FileName.
  app.windows.close<Form28>();
  Form28& input = app.windows.load<Form28>();
  if (!input.loadedOk()) {
    // Has to be a copy: readError returns a reference into Form28, which is closed on the next
    // line.
    const std::string why = input.readError();
    app.windows.close<Form28>();
    CellPeakListUnreadable(store(), ui(), name, why);
    BackOut();
    return;
  }
  // This window stays unseen until OK in Form28 calls DrawPeakFigure.
  app.windows.open<Form28>();
}

// The road has been left: the window forgets its buffer and hides.
void Form26::BackOut() {
  // The drawing, wavelength and mouse handlers test for 0 before they index Buf.
  b_ = 0;
  hide();
}

void Form26::DrawPeakFigure() {
  if (b_ == 0) return;
  show();
  raise();
  activateWindow();
  Picture1->cls();
  const std::string sep = ui().decimalSeparator();
  // The torvel:: is needed: inside the class the plain name finds this method, which hides the
  // free function of the same name, and the call would not compile.
  const PeakFigureTexts t =
      torvel::DrawPeakFigure(state(), ui(), Picture1->canvas(), store().Buf[b_], sep);
  Picture1->update();
  Text2->setText(QString::fromStdString(t.xmin));
  Text3->setText(QString::fromStdString(t.xmax));
  // Without a wavelength the frame asking for it takes the place of the cell parameters. Text1 is
  // then left alone until cmdComboOK_Click fills it.
  if (t.needsWavelength) {
    Frame3->show();
    Frame1->hide();
  } else {
    Text1->setText(QString::fromStdString(SymbolToGreek(t.wavelength)));
  }
}

void Form26::cmdComboOK_Click() {
  if (b_ == 0) return;
  // Comes before both tests below, so the cell parameters return even when the wavelength is
  // refused or no calibration is found.
  Frame1->show();
  ProfileBuffer& p = store().Buf[b_];
  std::string text1;
  // On false the function stops with Text1 and the wavelength frame as they were, and the user can
  // try another value.
  if (!TakeCellWavelength(state(), p, ui(), Std(Combo1->currentText()), store().Parsed, text1))
    return;
  Text1->setText(QString::fromStdString(SymbolToGreek(text1)));
  // The callback captures the number by value, so it asks for this buffer's calibration even if b_
  // has changed by then.
  const int b = b_;
  if (!CellWavelengthCalibrated(store(), p, [this, b] { app.nav().AskCalibrationFile(b); }))
    return;  // no calibration file: the frame stays
  Frame3->hide();
}

void Form26::Command2_Click() {
  CellRefinementState& st = state();
  st.CrystalSystem = CodeOfSystem(CrystalSystemFromText(
      Std(Combo2->currentText()), SystemOfCode(st.CrystalSystem), store().Parsed, ui()));
  for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                     static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5),
                     static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label7),
                     static_cast<QWidget*>(Label8)})
    w->show();
  // Each box has two separate settings: locked[j] disables it and text[j], when present, replaces
  // its content. If locked[3] is set and text[3] holds "90.0", the alpha box shows 90.0 and cannot
  // be edited; with neither, a box keeps its text and stays open.
  const CellBoxLocks locks = LocksOfSystem(SystemOfCode(st.CrystalSystem));
  const std::array<QLineEdit*, 6> boxes = cellBoxes();
  for (std::size_t j = 0; j < 6; ++j) {
    boxes[j]->show();
    if (locks.locked[j]) boxes[j]->setEnabled(false);
    if (locks.text[j]) boxes[j]->setText(QString::fromStdString(*locks.text[j]));
  }
  // The loop above disables boxes but never enables them again, so the system can be chosen only
  // once per window; another OK repeats the same choice.
  Combo2->setEnabled(false);
}

// Takes the six texts as the trial cell, though the button is captioned Quit. A refused cell
// changes no frame, so it can be corrected; an accepted one disables Frame1, which fixes system
// and cell before peaks are generated and indexed.
void Form26::Command1_Click() {
  std::array<std::string, 6> texts;
  const std::array<QLineEdit*, 6> boxes = cellBoxes();
  for (std::size_t j = 0; j < 6; ++j) texts[j] = Std(boxes[j]->text());
  if (!AcceptTrialCell(state(), ui(), texts, ui().decimalSeparator())) return;
  Frame1->setEnabled(false);
  Frame2->show();
  Frame4->show();
  // Channel peaks have a 2-theta only through a calibration.
  const int b = b_;
  AskCellChannelCalibration(store(), b, [this, b] { app.nav().AskCalibrationFile(b); });
}

// Closes Form28 before this window when the buffer's generation differs from the one noted at
// loading, since picks and accepted peaks belong to the old content. The local reference is there
// because the window may end in the process.
void Form26::FollowBuffers() {
  if (!IsBuffer(b_) || store().Buf[b_].Generation == generation_) return;
  App& a = app;
  a.windows.close<Form28>();
  a.windows.close<Form26>();
}

void Form26::Command3_Click() {
  App& a = app;
  a.windows.close<Form26>();
  a.windows.close<Form27>();
}

void Form26::cmdPeakGeneration_Click() {
  const std::optional<GeneratedList> g = GenerateReflections(
      state(), ui(), Std(Text16->text()), Std(Text17->text()), ui().decimalSeparator());
  // A failed generation keeps the earlier listing.
  if (g) Text14->setPlainText(BoxText(g->listing));
}

// A click that finds no peak changes neither figure nor boxes. Otherwise the peak gets a blue line
// over its height and its position goes to Text15, from where cmdAccept_Click reads it.
void Form26::Picture1_MouseDown(int, int, double x, double) {
  if (b_ == 0) return;
  const std::optional<CellPick> pk =
      PickCellPeak(state(), ui(), store().Buf[b_], x, ui().decimalSeparator());
  if (!pk) return;
  Picture1->canvas().line(pk->Xs, pk->bottom, pk->Xs, pk->top, kBlue);
  Picture1->update();
  Text15->setText(QString::fromStdString(pk->positionText));
  // Asked here and again in Command4_Click, so picking the peak and evaluating the triplet can
  // come in either order.
  cmdAccept->setEnabled(AcceptAllowed(state()));
}

void Form26::Picture1_MouseMove(int, int, double x, double y) {
  if (b_ == 0) return;
  const CellReadout r =
      CellCursorReadout(state(), store().Buf[b_], x, y, ui().decimalSeparator());
  Text4->setText(QString::fromStdString(r.xReadout));
  Text5->setText(QString::fromStdString(r.yReadout));
  // Written only when there is a value; otherwise Text13 keeps its last text while the other
  // readouts move on.
  if (r.twoThetaReadout) Text13->setText(QString::fromStdString(SymbolToGreek(*r.twoThetaReadout)));
  Text12->setText(QString::fromStdString(r.dReadout));
}

void Form26::Command4_Click() {
  const std::optional<std::string> t =
      EvaluateTriplet(state(), ui(), Std(Text18->text()), Std(Text19->text()), Std(Text20->text()),
                      ui().decimalSeparator());
  if (t) Text21->setText(QString::fromStdString(*t));
  cmdAccept->setEnabled(AcceptAllowed(state()));
}

// An edited index makes the evaluated triplet outdated. After 1 1 1 has been evaluated, changing L
// to 2 leaves the angle of 1 1 1 in Text21, so Accept stays shut until OK has evaluated 1 1 2.
void Form26::Triplet_Changed() {
  state().TripletPlaced = false;
  cmdAccept->setEnabled(false);
}

void Form26::cmdAccept_Click() {
  // The position is taken from the box's text, so a value typed over the picked one is what
  // counts. The counter is read back from the state and moves only on success, say from 2 to 3.
  if (AcceptReflection(state(), ui(), Std(Text15->text()), ui().decimalSeparator()))
    Text22->setText(QString::fromStdString(IntText(state().NAccepted)));
}

// Draws red over the mark whose coordinates the state keeps for this figure. The state itself is
// only read: the accepted peaks, the pick and the triplet stay as they are.
void Form26::cmdRefuse_Click() {
  const CellRefinementState& st = state();
  Picture1->canvas().line(st.PickMarkX[CellFigure], st.PickMarkBottom[CellFigure],
                          st.PickMarkX[CellFigure], st.PickMarkTop[CellFigure], kRed);
  Picture1->update();
}

// Ends the indexing and uncovers the refinement frame; no handler here brings Frame4 back.
void Form26::Command5_Click() {
  Frame5->show();
  Frame4->hide();
}

void Form26::cmdOptimize_Click() {
  const std::optional<std::string> t = RefineCell(state(), ui(), ui().decimalSeparator());
  // Each run replaces the previous report; a run without a result leaves it in place.
  if (t) Text23->setPlainText(BoxText(*t));
}

}  // namespace torvel
