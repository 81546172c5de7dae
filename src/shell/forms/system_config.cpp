/*
 * Shows system facts and a verdict on the decimal separator, and passes the user's choices on to
 * functions that work through ui(). The constructor builds and connects the controls; Form_Load
 * then fills the texts and hides the parts that are offered only on a condition. The start-up
 * check box is saved as soon as it changes, whether by the user or by SetCheck1, so closing the
 * window has nothing left to store.
 */
#include "shell/forms/system_config.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/forms/controls.h"
#include "shell/sysconfig.h"

namespace torvel {

namespace {
// Returns the widget with its own type, so that it can be created, named and assigned in one
// expression.
template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromUtf8(name));
  return w;
}
}  // namespace

Form35::Form35(App& a) : Form(a) {
  setWindowTitle("System configuration");

  Text1 = named(new QPlainTextEdit(this), "Text1");
  Text1->setReadOnly(true);
  Text1->setMinimumHeight(110);

  Frame3 = named(new QGroupBox("Decimal separator", this), "Frame3");
  Text2 = named(new QPlainTextEdit(Frame3), "Text2");
  Text2->setReadOnly(true);
  Text2->setMinimumHeight(80);
  Command1 = named(new QPushButton("Change intern. settings", Frame3), "Command1");
  auto* f3 = new QVBoxLayout(Frame3);
  f3->addWidget(Text2);
  f3->addWidget(Command1, 0, Qt::AlignLeft);

  Frame1 = named(new QGroupBox("Screen resolution", this), "Frame1");
  Option1 = named(new QRadioButton("Change resolution", Frame1), "Option1");
  Frame2 = named(new QGroupBox("change resolution", Frame1), "Frame2");
  // Radio buttons exclude each other only among children of the same parent. These three sit in
  // Frame2 and Option1 in Frame1, so choosing a size does not clear Option1.
  Option2 = named(new QRadioButton("1024 x  768", Frame2), "Option2");
  Option3 = named(new QRadioButton("  800 x  600", Frame2), "Option3");
  Option4 = named(new QRadioButton("  640 x  480", Frame2), "Option4");
  auto* f2 = new QVBoxLayout(Frame2);
  f2->addWidget(Option2);
  f2->addWidget(Option3);
  f2->addWidget(Option4);
  auto* f1 = new QVBoxLayout(Frame1);
  f1->addWidget(Option1);
  f1->addWidget(Frame2);
  f1->addStretch();

  Check1 = named(new QCheckBox("Do not show this form next time", this), "Check1");
  Label1 = named(new QLabel("(it will be possible to show it by clicking ", this), "Label1");
  Label2 = named(new QLabel("the System cfg button in the starting form.)", this), "Label2");

  auto* middle = new QHBoxLayout;
  middle->addWidget(Frame1);
  middle->addWidget(Frame3, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text1);
  layout->addLayout(middle);
  layout->addWidget(Check1);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  resize(560, 440);

  connect(Command1, &QPushButton::clicked, this, &Form35::Command1_Click);
  OnToggled(Check1, this, [this] { Check1_Click(); });
  // An option acts when it becomes selected, not when it is clicked again.
  OnChecked(Option1, this, [this] { Option1_Click(); });
  OnChecked(Option2, this, [this] { Option2_Click(); });
  OnChecked(Option3, this, [this] { Option3_Click(); });
  OnChecked(Option4, this, [this] { Option4_Click(); });
}

void Form35::Form_Load() {
  // Both start hidden at each load: Command1 returns below if the verdict offers the settings,
  // Frame2 when Option1 is selected.
  Command1->setVisible(false);
  Frame2->setVisible(false);
  Text1->setPlainText(QString::fromStdString(SystemInfoText(ui())));
  SeparatorVerdict v = DecimalSeparatorVerdict(ui().decimalSeparator());
  Text2->setPlainText(QString::fromStdString(v.text));
  if (v.offerSettings) Command1->setVisible(true);
}

// Only 1 ticks the box; 0 or any other number clears it. With the box clear, a value of 1 ticks it
// and saves 1, and a second 1 returns early without saving.
void Form35::SetCheck1(int value) {
  bool on = value == 1;
  if (Check1->isChecked() == on) return;
  Check1->setChecked(on);  // runs Check1_Click once
}

void Form35::Command1_Click() { OpenRegionalSettings(ui()); }

void Form35::Check1_Click() { SaveDontShow(ui(), Check1->isChecked() ? 1 : 0); }

void Form35::Option1_Click() { Frame2->setVisible(true); }

// Width and height repeat the captions given in the constructor, so a size must be changed in both
// places.
void Form35::Option2_Click() { ChangeResolution(ui(), 1024, 768, 16); }
void Form35::Option3_Click() { ChangeResolution(ui(), 800, 600, 16); }
void Form35::Option4_Click() { ChangeResolution(ui(), 640, 480, 16); }

}  // namespace torvel
