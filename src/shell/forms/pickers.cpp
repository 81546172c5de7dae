/*
 * Lists the buffers as rows and turns the user's choice into the next step of a road. Form10 acts
 * as soon as one buffer is selected, while Form11 collects ticks until OK. Both fill their rows
 * from the store at load, pass the choice to the road functions, close themselves and then give
 * the remaining step to TakeStep. Their close events call the matching abandon function instead.
 */
#include "shell/forms/pickers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shell/dispatch.h"
#include "shell/roads.h"
#include "shell/forms/controls.h"
#include "shell/forms/dispatcher.h"

namespace torvel {

Form10::Form10(App& a) : Form(a) {
  setWindowTitle("Select one profile to display");
  auto* grid = new QGridLayout(this);
  for (int k = 1; k <= NBuffers; ++k) {
    opt[k] = MakeBufferOption(this, k);
    Text[k] = MakeTitleBox(this, k);
    grid->addWidget(opt[k], k - 1, 0);
    grid->addWidget(Text[k], k - 1, 1);
    OnChecked(opt[k], this, [this, k] { opt_Click(k); });
  }
}

void Form10::Form_Load() {
  const ProfileStore& s = store();
  for (int k = 1; k <= NBuffers; ++k) {
    Text[k]->setText(QString::fromStdString(PickerRowText(s.Buf[k])));
    opt[k]->setChecked(false);
  }
  road_ = BeginBufferPicker(s);
}

void Form10::opt_Click(int k) {
  // The application is held in a local so that nothing after the close reads a member of this
  // form.
  App& a = app;
  Step st = PickBuffer(a.store, a.ui, road_, k);
  // A load takes one step more: the file is read while the picker is still open, and ProfileShown
  // turns the outcome into the step to take once it has closed.
  if (st.next == Next::LoadProfile) st = ProfileShown(a.store, TakeStep(a, st));
  a.windows.close<Form10>();
  TakeStep(a, st);
}

void Form10::closeEvent(QCloseEvent* e) {
  AbandonBufferPicker(store(), road_.road);
  e->accept();
}

Form11::Form11(App& a) : Form(a) {
  setWindowTitle("Select profile(s) to display");
  auto* grid = new QGridLayout(this);
  for (int k = 1; k <= NBuffers; ++k) {
    // The letter follows from the number: k = 1 gives a, k = 6 gives f.
    Check[k] = new QCheckBox(QString("buffer %1").arg(QChar('a' + k - 1)), this);
    Check[k]->setObjectName(QString("Check%1").arg(k));
    Text[k] = MakeTitleBox(this, k);
    grid->addWidget(Check[k], k - 1, 0);
    grid->addWidget(Text[k], k - 1, 1);
  }
  Command1 = new QPushButton("OK", this);
  Command1->setObjectName("Command1");
  grid->addWidget(Command1, NBuffers, 0, 1, 2, Qt::AlignHCenter);
  connect(Command1, &QPushButton::clicked, this, &Form11::Command1_Click);
}

void Form11::Form_Load() {
  const ChooserRows rows = ListDisplayPickerRows(store());
  for (int k = 1; k <= NBuffers; ++k) {
    Text[k]->setText(QString::fromStdString(rows.text[k]));
    Check[k]->setChecked(false);
    Check[k]->setEnabled(rows.enabled[k]);
  }
}

void Form11::Command1_Click() {
  App& a = app;
  BufferMask ticked{};
  for (int k = 1; k <= NBuffers; ++k) ticked[k] = Check[k]->isChecked();
  const Step st = PickDisplayBuffers(a.store, ticked);
  a.windows.close<Form11>();
  TakeStep(a, st);
}

void Form11::closeEvent(QCloseEvent* e) {
  AbandonDisplayPicker(store());
  e->accept();
}

}  // namespace torvel
