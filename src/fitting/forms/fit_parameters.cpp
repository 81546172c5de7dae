/*
 * Lays out the parameter window and carries its contents between the widgets and a ParamTable. The
 * widgets hold texts and ticks only. Loading, checking, applying and deleting are left to the
 * functions of fitting/fit_parameters.h, which work on the FitState of the open Form19. OK and the
 * delete buttons follow one path: Read the boxes, run a table function on the copy, put the result
 * back on screen, tell the model, then call Form19::Sync. Each handler looks Form19 up again,
 * since that window can close while this one stays open.
 */
#include "fitting/forms/fit_parameters.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "fitting/forms/peak_fit.h"

namespace torvel {

namespace {

// Gives array members names such as "Text1(13)", so a widget can be found by its object name and
// index.
QString Indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }

QLabel* Caption(QWidget* parent, const char* text, int x, int y, int w = 80) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, 18);
  return l;
}

}  // namespace

Form20::Form20(App& a) : Form(a) {
  setWindowTitle("Peak fit parameters");
  setFixedSize(900, 540);
  const char* heads[] = {"Position", "Intensity", "FWHM left", "FWHM right", " h left", "h rigtht"};
  const int x0 = 40, colW = 96, rowH = 26, y0 = 60;
  Caption(this, "PV = ", 10, 8, 40);
  Caption(this, " h", 50, 8, 20);
  Caption(this, "G + ", 70, 8, 30);
  Caption(this, "(1-h)", 100, 8, 40);
  Caption(this, "L", 140, 8, 20);
  for (int c = 0; c < 6; ++c) Caption(this, heads[c], x0 + c * colW, 36, colW);
  Caption(this, "   Area", x0 + 6 * colW, 36);
  Caption(this, "   FWHM", x0 + 6 * colW + 80, 36);
  const char* rows[] = {"  1", "  2", "  3", "  4", "  5", "  6",
                        "  7", "  8", "  9", "10",  "11",  "12"};
  for (int r = 0; r < 12; ++r) {
    Caption(this, rows[r], 8, y0 + r * rowH, 30);
    for (int c = 0; c < 6; ++c) {
      // Row by row, in the order of the fit's parameter slots less one: row 2, column 1 gives i =
      // 13, the height of peak 3, and PeakSlot(3, 2) is 14.
      const int i = 6 * r + c;
      Text1[i] = new QLineEdit(this);
      Text1[i]->setObjectName(Indexed("Text1", i));
      // Each 96-pixel column holds a 74-pixel box, then a tick from 76 to 94, which leaves 2
      // pixels before the next box.
      Text1[i]->setGeometry(x0 + c * colW, y0 + r * rowH, colW - 22, 22);
      Check1[i] = new QCheckBox(this);
      Check1[i]->setObjectName(Indexed("Check1", i));
      Check1[i]->setGeometry(x0 + c * colW + colW - 20, y0 + r * rowH + 2, 18, 18);
    }
    Label40[r] = Caption(this, "", x0 + 6 * colW, y0 + r * rowH + 2);
    Label40[r]->setObjectName(Indexed("Label40", r));
    Label41[r] = Caption(this, "", x0 + 6 * colW + 80, y0 + r * rowH + 2);
    Label41[r]->setObjectName(Indexed("Label41", r));
  }
  // The lower blocks are placed from the end of the grid: yb = 60 + 312 + 10 = 382 and yc = 448,
  // so Frame3 ends at 528 in a window 540 high. Another row height or count moves them all and
  // needs a new window height.
  const int yb = y0 + 12 * rowH + 10;
  Frame1 = new QGroupBox("calculated background", this);
  Frame1->setObjectName("Frame1");
  Frame1->setGeometry(8, yb, 580, 56);
  const char* between[] = {"Y =", " +", "X", " +", " X^2 +", "  X^3"};
  // Y = [A]x + [B]x X + [C]x X^2 + [D]x X^3: each caption in the gap after its box
  // and tick, none over a box.
  static const int boxX[] = {34, 154, 286, 432};
  Caption(Frame1, between[0], 6, 26, 26);
  for (int b = 0; b < 4; ++b) {
    Text2[b] = new QLineEdit(Frame1);
    Text2[b]->setObjectName(Indexed("Text2", b));
    Text2[b]->setGeometry(boxX[b], 24, 76, 22);
    Check2[b] = new QCheckBox(Frame1);
    Check2[b]->setObjectName(Indexed("Check2", b));
    Check2[b]->setGeometry(boxX[b] + 78, 26, 18, 18);
  }
  Caption(Frame1, between[1], 130, 26, 22);
  Caption(Frame1, between[2], 250, 26, 12);
  Caption(Frame1, between[3], 262, 26, 22);
  Caption(Frame1, between[4], 382, 26, 48);
  Caption(Frame1, between[5], 528, 26, 46);
  Frame2 = new QGroupBox("measured background", this);
  Frame2->setObjectName("Frame2");
  Frame2->setGeometry(596, yb, 200, 56);
  Caption(Frame2, "scale factor", 6, 26, 70);
  Text3 = new QLineEdit(Frame2);
  Text3->setObjectName("Text3");
  Text3->setGeometry(80, 24, 90, 22);
  Check3 = new QCheckBox(Frame2);
  Check3->setObjectName("Check3");
  Check3->setGeometry(174, 26, 18, 18);
  const int yc = yb + 66;
  Caption(this, "Nr. of selected peaks = ", 8, yc + 2, 150);
  Text4 = new QLineEdit(this);
  Text4->setObjectName("Text4");
  Text4->setGeometry(160, yc, 40, 22);
  // Both counts are results, not input: Show fills them from the table, and Command2_Click renews
  // the parameter count after applying.
  Text4->setReadOnly(true);
  Caption(this, "Nr. of refinable parameteters", 220, yc + 2, 180);
  Text5 = new QLineEdit(this);
  Text5->setObjectName("Text5");
  Text5->setGeometry(400, yc, 40, 22);
  Text5->setReadOnly(true);
  Frame3 = new QGroupBox("delete peak nr.", this);
  Frame3->setObjectName("Frame3");
  Frame3->setGeometry(8, yc + 30, 560, 50);
  for (int i = 0; i < 12; ++i) {
    Number[i] = new QPushButton(QString::number(i + 1), Frame3);
    Number[i]->setObjectName(Indexed("Number", i));
    Number[i]->setGeometry(8 + i * 45, 20, 40, 24);
    // i is captured by value, so each button keeps its own index after the loop ends; button "3"
    // passes 2.
    connect(Number[i], &QPushButton::clicked, this, [this, i] { Number_Click(i); });
  }
  Command2 = new QPushButton("OK", this);
  Command2->setObjectName("Command2");
  Command2->setGeometry(600, yc + 40, 120, 28);
  Command1 = new QPushButton("Print parameters", this);
  Command1->setObjectName("Command1");
  Command1->setGeometry(730, yc + 40, 150, 28);
  connect(Command2, &QPushButton::clicked, this, &Form20::Command2_Click);
  connect(Command1, &QPushButton::clicked, this, &Form20::Command1_Click);
}

// Overwrites every box, tick and label, including edits not yet taken by OK. It touches the screen
// only, never the fit state.
void Form20::Show(const ParamTable& t) {
  for (int i = 0; i < 72; ++i) {
    Text1[i]->setText(QString::fromStdString(t.peakValues[i]));
    Check1[i]->setChecked(t.peakRefined[i]);
  }
  for (int r = 0; r < 12; ++r) {
    Label40[r]->setText(QString::fromStdString(t.peakArea[r]));
    Label41[r]->setText(QString::fromStdString(t.meanFwhm[r]));
  }
  for (int b = 0; b < 4; ++b) {
    Text2[b]->setText(QString::fromStdString(t.bkgValues[b]));
    Check2[b]->setChecked(t.bkgRefined[b]);
  }
  Text3->setText(QString::fromStdString(t.bkgScale));
  Check3->setChecked(t.bkgScaleRefined);
  Text4->setText(QString::fromStdString(t.peakCount));
  Text5->setText(QString::fromStdString(t.paramCount));
}

// Takes the labels and counts along with the editable boxes. Show writes all fields, so one left
// out here would start blank in the Read, DeleteParamPeak, Show round trip of Number_Click.
ParamTable Form20::Read() const {
  ParamTable t;
  for (int i = 0; i < 72; ++i) {
    t.peakValues[i] = Text1[i]->text().toStdString();
    t.peakRefined[i] = Check1[i]->isChecked();
  }
  for (int r = 0; r < 12; ++r) {
    t.peakArea[r] = Label40[r]->text().toStdString();
    t.meanFwhm[r] = Label41[r]->text().toStdString();
  }
  for (int b = 0; b < 4; ++b) {
    t.bkgValues[b] = Text2[b]->text().toStdString();
    t.bkgRefined[b] = Check2[b]->isChecked();
  }
  t.bkgScale = Text3->text().toStdString();
  t.bkgScaleRefined = Check3->isChecked();
  t.peakCount = Text4->text().toStdString();
  t.paramCount = Text5->text().toStdString();
  return t;
}

void Form20::Form_Load() {
  if (Form19* fit = app.windows.find<Form19>())
    Show(LoadParamTable(fit->model().fit, ui().decimalSeparator()));
  // The scale factor of a loaded background is always refined.
  Frame2->setEnabled(false);
  // Disabling a group box disables its children too, so the user cannot change Text3 or Check3,
  // yet Show still fills them and Read still reads them.
  Frame1->setEnabled(true);
}

// The order matters: the check comes before anything is written, so a refused box leaves the fit
// as it was. The table is applied before the question is asked, so a No keeps the window open with
// the new values already in the fit state.
void Form20::Command2_Click() {
  Form19* fit = app.windows.find<Form19>();
  if (!fit) {
    app.windows.close<Form20>();
    return;
  }
  ParamTable t = Read();
  if (!CheckParamTable(t, ui())) return;
  ApplyParamTable(t, fit->model().fit, ui().decimalSeparator());
  // t is a copy of the boxes, so the refined count set by ApplyParamTable has to be put on screen
  // by hand.
  Text5->setText(QString::fromStdString(t.paramCount));
  if (!ConfirmParamTable(ui())) return;
  fit->model().ParametersConfirmed();
  fit->Sync();
  app.windows.close<Form20>();
}

// Works on the texts as they stand on screen, so edits in the other rows are carried along. When
// the peak number is refused, the boxes are left alone and the model is not told of a change.
void Form20::Number_Click(int index) {
  Form19* fit = app.windows.find<Form19>();
  if (!fit) {
    app.windows.close<Form20>();
    return;
  }
  ParamTable t = Read();
  if (!DeleteParamPeak(t, fit->model().fit, index, ui())) return;
  Show(t);
  // The refined list names the old rows until the next OK.
  fit->model().ParametersChanged();
  fit->Sync();
}

// Prints from the fit state, not from the boxes: edits not yet taken by OK do not appear on paper.
void Form20::Command1_Click() {
  Form19* fit = app.windows.find<Form19>();
  if (!fit) return;
  PrintParamTable(ui(), fit->model().fit);
}

}  // namespace torvel
