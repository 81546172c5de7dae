/*
 * Shows the chi-square texts of a running fit and lets the user go on or stop. Form19 fills the
 * boxes through ShowResults after a round of cycles, and both buttons lead back into
 * Form19::cmdStartFit_Click, Stop having first called RequestStop on the model.
 */
#include "fitting/forms/fit_results.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "fitting/forms/peak_fit.h"

namespace torvel {

Form22::Form22(App& a) : Form(a) {
  setWindowTitle("Refinement results");
  setFixedSize(330, 250);
  Label7 = new QLabel("Summary of the last 5 cycles", this);
  Label7->setObjectName("Label7");
  Label7->setGeometry(10, 8, 300, 20);
  const char* labels[] = {"CHI square start",   "cycle 1 CHI square", "cycle 2 CHI square",
                          "cycle 3 CHI square", "cycle 4 CHI square", "cycle 5 CHI square"};
  // The start value sits in Label2 and Text2, cycle 1 in Label1 and Text1. Row r picks from all
  // five lists, so they must keep the same order.
  const char* labelNames[] = {"Label2", "Label1", "Label3", "Label4", "Label5", "Label6"};
  const char* textNames[] = {"Text2", "Text1", "Text3", "Text4", "Text5", "Text6"};
  QLabel** l[] = {&Label2, &Label1, &Label3, &Label4, &Label5, &Label6};
  QLineEdit** t[] = {&Text2, &Text1, &Text3, &Text4, &Text5, &Text6};
  for (int r = 0; r < 6; ++r) {
    *l[r] = new QLabel(labels[r], this);
    (*l[r])->setObjectName(labelNames[r]);
    (*l[r])->setGeometry(10, 36 + r * 28, 150, 22);
    *t[r] = new QLineEdit(this);
    (*t[r])->setObjectName(textNames[r]);
    (*t[r])->setGeometry(170, 36 + r * 28, 150, 22);
    (*t[r])->setReadOnly(true);
  }
  Command1 = new QPushButton("Continue", this);
  Command1->setObjectName("Command1");
  Command1->setGeometry(10, 212, 120, 28);
  Command2 = new QPushButton("Stop ", this);
  Command2->setObjectName("Command2");
  Command2->setGeometry(200, 212, 120, 28);
  connect(Command1, &QPushButton::clicked, this, &Form22::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form22::Command2_Click);
}

void Form22::ShowResults(const FitCycleTexts& cyc) {
  Text2->setText(QString::fromStdString(cyc.ChiSqStartText));
  QLineEdit* boxes[] = {Text1, Text3, Text4, Text5, Text6};
  // The cycle texts count from 1 and the boxes from 0: cycle 3 goes to boxes[2], which is Text4.
  for (int k = 1; k <= 5; ++k) boxes[k - 1]->setText(QString::fromStdString(cyc.CycleChiSqText[k]));
  Command1->show();
  Command2->show();
  repaint();
}

void Form22::Command1_Click() {
  Form19* fit = app.windows.find<Form19>();
  if (!fit || !fit->model().FitInProgress()) {
    app.windows.close<Form22>();
    return;
  }
  ui().setBusy(true);
  // Paints at once, because the fit runs inside this handler and a queued update would wait until
  // it had ended.
  repaint();
  fit->cmdStartFit_Click();
  ui().setBusy(false);
}

void Form22::Command2_Click() {
  Form19* fit = app.windows.find<Form19>();
  app.windows.close<Form22>();
  if (!fit || !fit->model().FitInProgress()) return;
  // The request must precede the Start-fit command, which is otherwise the same call that Continue
  // makes.
  fit->model().RequestStop();
  fit->Sync();
  fit->cmdStartFit_Click();
}

}  // namespace torvel
