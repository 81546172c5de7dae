/*
 * Shows the seven format options and passes a click on to the logic in format_choice. Form_Load
 * takes the road from the store once, and later clicks and the close box work with that copy. A
 * refused option is unselected and the window stays; otherwise it closes and the returned step is
 * taken.
 */
#include "formats/forms/format_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "formats/format_choice.h"
#include "shell/forms/controls.h"
#include "shell/forms/dispatcher.h"
#include "shell/forms/help_window.h"

namespace torvel {

Form7::Form7(App& a) : Form(a) {
  setWindowTitle("Format");
  Label1 = new QLabel("Format specifications", this);
  Label1->setObjectName("Label1");
  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0, 1, 2);
  group_ = new QButtonGroup(this);
  // k is at once the array index, the button id and the option number; slot 0 stays null.
  for (int k = 1; k <= FormatOptions; ++k) {
    Option[k] = new QRadioButton(QString::fromLatin1(FormatOptionCaption(FormatOptionAt(k))), this);
    Option[k]->setObjectName(QString("Option%1").arg(k));
    group_->addButton(Option[k], k);
    Command[k] = new QPushButton("?", this);
    Command[k]->setObjectName(QString("Command%1").arg(k));
    Command[k]->setFixedWidth(28);
    grid->addWidget(Option[k], k, 0);
    grid->addWidget(Command[k], k, 1);
    OnChecked(Option[k], this, [this, k] { Option_Click(k); });
    connect(Command[k], &QPushButton::clicked, this, [this, k] { Command_Click(k); });
  }
}

void Form7::Form_Load() {
  road_ = BeginFormatRoad(store());
  const auto enabled = FormatOptionsEnabled(store(), road_);
  for (int k = 1; k <= FormatOptions; ++k) {
    Unselect(k);
    if (!enabled[k]) Option[k]->setEnabled(false);
  }
}

void Form7::Unselect(int k) {
  // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity is
  // lifted for a moment.
  group_->setExclusive(false);
  Option[k]->setChecked(false);
  group_->setExclusive(true);
}

void Form7::Option_Click(int k) {
  App& a = app;
  const Step st = ChooseFormatOption(a.store, a.ui, road_, FormatOptionAt(k), [&a] {
    a.windows.close<Form7>();
    ShowMainMenu(a);
  });
  if (st.next == Next::Refused) {
    Unselect(k);
    return;
  }
  // A save has already closed the window through the callback, a load has not. From here on only a
  // and st are used, no member of the window.
  a.windows.close<Form7>();
  TakeStep(a, st);
}

void Form7::Command_Click(int k) {
  const FormatOption option = FormatOptionAt(k);
  ShowHelp(app, FormatHelpTopic(option),
           FormatHelpInColumns(option) ? HelpFont::Terminal : HelpFont::Normal);
}

void Form7::closeEvent(QCloseEvent* e) {
  AbandonFormatRoad(store(), road_);
  e->accept();
}

void OpenFormatWindow(App& app) {
  app.windows.close<Form7>();
  app.windows.open<Form7>();
}

}  // namespace torvel
