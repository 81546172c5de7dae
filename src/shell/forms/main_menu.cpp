/*
 * Builds the main window's buttons and turns each click into a road, a help text, the System
 * configuration window or the end of the program. A road starts with StartMenuRoad, and the step
 * it returns goes to TakeStep. Form_Load prepares the store and may open Form35, depending on the
 * stored "do not show" value. Showing or activating the window runs Form_Paint, which keeps Form35
 * loaded and raises it when it is visible. Quit and the close box both end in cmdStop_Click, which
 * quitting_ lets act only once.
 */
#include "shell/forms/main_menu.h"

#include "shell/forms/help_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/forms/choosers.h"
#include "shell/forms/dispatcher.h"
#include "shell/forms/pickers.h"
#include "shell/forms/system_config.h"
#include "shell/help_texts.h"
#include "shell/sysconfig.h"

namespace torvel {

namespace {

// The parent owns the button and deletes it, so the raw pointers kept in the form need no delete.
// A null tip leaves the button without a tooltip.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption,
                        const char* tip = nullptr) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromUtf8(name));
  if (tip) b->setToolTip(QString::fromUtf8(tip));
  return b;
}

// The fixed width of 24 plus the cell spacing of 2 makes the 26 that the constructor leaves blank
// beside Quit. Change these numbers together, or Quit no longer ends in line with the commands
// above it.
QPushButton* makeHelpButton(QWidget* parent, const char* name) {
  QPushButton* b = makeButton(parent, name, "?");
  b->setFixedWidth(24);
  return b;
}

}  // namespace

Form1::Form1(App& a) : Form(a) {
  setWindowTitle("Main menu");
  // Child widgets inherit the window's palette, so both labels get yellow text on the blue ground
  // without a palette of their own.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0, 0, 255));
  pal.setColor(QPalette::WindowText, QColor(255, 255, 0));
  setPalette(pal);
  setAutoFillBackground(true);

  Label1 = new QLabel("TORVEL", this);
  Label1->setObjectName("Label1");
  QFont big = Label1->font();
  big.setPointSize(24);
  big.setBold(true);
  Label1->setFont(big);
  Label1->setAlignment(Qt::AlignCenter);
  Label2 = new QLabel("A tool for analysing your powder diffraction patterns", this);
  Label2->setObjectName("Label2");
  QFont sub = Label2->font();
  sub.setPointSize(12);
  Label2->setFont(sub);
  Label2->setAlignment(Qt::AlignCenter);

  // The letter after & is the button's Alt shortcut where the platform has them. The nine commands
  // use L, S, D, P, F, E, C, Q and R; a new caption needs another letter, as a shared one would be
  // ambiguous.
  cmdInp = makeButton(this, "cmdInp", "&Load Profile from disk", "Load a specified file from disk");
  cmdOut = makeButton(this, "cmdOut", "&Save Profile on disk", "Save a specified profile on disk");
  cmdDisp = makeButton(this, "cmdDisp", "&Display profile(s) and work",
                       "Specified buffers are displayed");
  cmdAnal = makeButton(this, "cmdAnal", "&Profile manipulation", "Specified buffer is manipulated");
  cmdFit = makeButton(this, "cmdFit", "&Fit", "Start the peak fitting procedure");
  cmdDelBuff = makeButton(this, "cmdDelBuff", "&Erase buffer", "Delete a specified buffer");
  cmdCalib = makeButton(this, "cmdCalib", "&Calibration", "Start a calibration procedure");
  cmdStop = makeButton(this, "cmdStop", "&Quit", "Exit the program");
  cmdRefineCell = makeButton(this, "cmdRefineCell", "&Refine cell",
                             "Start a cell parameter refinement");
  Command7 = makeButton(this, "Command7", "About TORVEL");
  Command8 = makeButton(this, "Command8", "Disclaimer");
  cmdNew = makeButton(this, "cmdNew", "System cfg.");
  Command1 = makeHelpButton(this, "Command1");
  Command2 = makeHelpButton(this, "Command2");
  Command3 = makeHelpButton(this, "Command3");
  Command4 = makeHelpButton(this, "Command4");
  Command5 = makeHelpButton(this, "Command5");
  Command6 = makeHelpButton(this, "Command6");
  Command9 = makeHelpButton(this, "Command9");
  Command10 = makeHelpButton(this, "Command10");

  // Three rows of three commands, each with its "?" at its right (Quit has none).
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(18);
  grid->setVerticalSpacing(14);
  // A button's place in this table is its place in the grid: rows[1][2] puts cmdDelBuff with
  // Command6 in the second row, third column. The last index is 0 for the command and 1 for its
  // help button, which may be null. Moving a pair here moves both buttons and leaves their click
  // handlers as they are.
  QPushButton* rows[3][3][2] = {
      {{cmdInp, Command1}, {cmdOut, Command2}, {cmdDisp, Command3}},
      {{cmdAnal, Command4}, {cmdFit, Command5}, {cmdDelBuff, Command6}},
      {{cmdCalib, Command9}, {cmdStop, nullptr}, {cmdRefineCell, Command10}},
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      auto* cell = new QHBoxLayout;
      cell->setSpacing(2);
      rows[r][c][0]->setMinimumHeight(40);
      // The stretch of 1 gives the command all the spare width of the cell, while the help button
      // keeps its own.
      cell->addWidget(rows[r][c][0], 1);
      if (rows[r][c][1])
        cell->addWidget(rows[r][c][1]);
      else
        cell->addSpacing(26);
      grid->addLayout(cell, r, c);
    }

  auto* titles = new QVBoxLayout;
  titles->addWidget(Label1);
  titles->addWidget(Label2);
  auto* side = new QVBoxLayout;
  side->addWidget(Command7);
  side->addWidget(Command8);
  side->addWidget(cmdNew);
  auto* top = new QHBoxLayout;
  top->addLayout(titles, 1);
  top->addLayout(side);
  // Giving the layout this window as parent installs it. The inner layouts are made without a
  // parent and are taken over by addLayout, so none of them is deleted by hand.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(16);
  layout->addLayout(grid);
  resize(720, 330);

  connect(cmdInp, &QPushButton::clicked, this, &Form1::cmdInp_Click);
  connect(cmdOut, &QPushButton::clicked, this, &Form1::cmdOut_Click);
  connect(cmdDisp, &QPushButton::clicked, this, &Form1::cmdDisp_Click);
  connect(cmdAnal, &QPushButton::clicked, this, &Form1::cmdAnal_Click);
  connect(cmdFit, &QPushButton::clicked, this, &Form1::cmdFit_Click);
  connect(cmdDelBuff, &QPushButton::clicked, this, &Form1::cmdDelBuff_Click);
  connect(cmdCalib, &QPushButton::clicked, this, &Form1::cmdCalib_Click);
  connect(cmdRefineCell, &QPushButton::clicked, this, &Form1::cmdRefineCell_Click);
  connect(cmdStop, &QPushButton::clicked, this, &Form1::cmdStop_Click);
  connect(cmdNew, &QPushButton::clicked, this, &Form1::cmdNew_Click);
  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
  connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
  connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
  connect(Command9, &QPushButton::clicked, this, &Form1::Command9_Click);
  connect(Command10, &QPushButton::clicked, this, &Form1::Command10_Click);
}

// The store's constructor has set every start-up value of the buffers, the
// selectors and the flags; what is left is the System configuration window.
void Form1::Form_Load() {
  store().BitmapSource = BitmapSourceCode(BitmapSource::None);
  int dontShow = ReadDontShow(ui());
  // Only a stored 0 opens the window at start-up. The check box is set before the window opens, so
  // the user does not see it change. With any other value Form35 is not opened here, and
  // Form_Paint loads it later without opening it.
  if (dontShow == 0) {
    app.windows.load<Form35>().SetCheck1(dontShow);
    app.windows.open<Form35>();
  }
  store().Parsed.WordLen = 24;
  InitHelpTexts(store());
}

// There are three cases: a visible Form35 is raised, a loaded but hidden one stays hidden, and one
// that is not loaded is loaded but not opened. The user's choice not to see it therefore holds
// each time the main menu is activated.
void Form1::Form_Paint() {
  if (Form35* f = app.windows.find<Form35>()) {
    if (f->isVisible()) f->raise();
  } else {
    app.windows.load<Form35>();
  }
}

void Form1::showEvent(QShowEvent* e) {
  Form::showEvent(e);
  Form_Paint();
}

void Form1::changeEvent(QEvent* e) {
  Form::changeEvent(e);
  // Qt sends ActivationChange both when the window becomes active and when it stops being active.
  // The isActiveWindow test drops the second case; without it, going from the main menu to another
  // window would also raise Form35.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Paint();
}

void Form1::closeEvent(QCloseEvent* e) {
  // Closing the main menu ends the program like Quit; not while a dialog
  // is open, whose caller still works on the windows.
  if (ui().dialogOpen()) {
    e->ignore();
    return;
  }
  // If Quit has already been pressed, this call returns at once because quitting_ is set, and the
  // close is still accepted.
  cmdStop_Click();
  e->accept();
}

// The closing of the old road's windows is handed to StartMenuRoad as a callback, so that function
// decides when it runs. The step it returns is taken only afterwards, which keeps the new road's
// first window out of the clean-up. A window type added to a road needs a close in this list if it
// must not outlive that road.
void Form1::StartRoad(MenuRoad road) {
  App& a = app;
  const Step st = StartMenuRoad(store(), ui(), road, [&a] {
    Windows& w = a.windows;
    a.nav().CloseFileWindows();
    w.close<Form10>();
    w.close<Form11>();
    w.close<Form16>();
    w.close<Form17>();
    w.close<Form27>();
  });
  TakeStep(a, st);
}

// The qualified name reaches the free function. Inside the class the plain name finds this
// one-argument member, and the call would not compile.
void Form1::ShowHelp(HelpTopic topic) { torvel::ShowHelp(app, topic); }

void Form1::cmdInp_Click() { StartRoad(MenuRoad::Load); }
void Form1::cmdOut_Click() { StartRoad(MenuRoad::Save); }
void Form1::cmdDisp_Click() { StartRoad(MenuRoad::Display); }
void Form1::cmdAnal_Click() { StartRoad(MenuRoad::Manipulation); }
void Form1::cmdFit_Click() { StartRoad(MenuRoad::Fit); }
void Form1::cmdDelBuff_Click() { StartRoad(MenuRoad::Erase); }
void Form1::cmdCalib_Click() { StartRoad(MenuRoad::Calibration); }
void Form1::cmdRefineCell_Click() { StartRoad(MenuRoad::RefineCell); }

// The flag is set before quitProgram runs, so a close event that arrives while the program is
// ending does not ask for the end a second time. Nothing here clears it again.
void Form1::cmdStop_Click() {
  if (quitting_ || ui().dialogOpen()) return;
  quitting_ = true;
  quitProgram();
}

// The stored value is read again at each click, so the box shows what is saved even if it was
// changed since the last time. If the box has to change, SetCheck1 saves the same value back,
// which does no harm to the setting.
void Form1::cmdNew_Click() {
  if (ui().dialogOpen()) return;
  app.windows.load<Form35>().SetCheck1(ReadDontShow(ui()));
  app.windows.open<Form35>();
}

void Form1::Command1_Click() { ShowHelp(HelpTopic::LoadProfile); }
void Form1::Command2_Click() { ShowHelp(HelpTopic::SaveOnDisk); }
void Form1::Command3_Click() { ShowHelp(HelpTopic::DisplayProfiles); }
void Form1::Command4_Click() { ShowHelp(HelpTopic::ProfileManipulation); }
void Form1::Command5_Click() { ShowHelp(HelpTopic::Fit); }
void Form1::Command6_Click() { ShowHelp(HelpTopic::EraseBuffer); }
// The handler numbers do not follow the grid: 7 and 8 belong to the About and Disclaimer buttons
// at the top right, while 9 and 10 are the help buttons of Calibration and Refine cell.
void Form1::Command7_Click() { ShowHelp(HelpTopic::Program); }
void Form1::Command8_Click() { ShowHelp(HelpTopic::Disclaimer); }
void Form1::Command9_Click() { ShowHelp(HelpTopic::Calibration); }
void Form1::Command10_Click() { ShowHelp(HelpTopic::RefineCell); }

}  // namespace torvel
