#pragma once
// The main menu: the window the program opens with, and its start-up.
#include <QCoreApplication>
#include <functional>

#include "shell/forms/app.h"
#include "shell/help_texts.h"
#include "shell/roads.h"

class QLabel;
class QPushButton;

namespace torvel {

class Form1 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form1";
  explicit Form1(App& app);

  // The start-up sequence.
  void Form_Load() override;
  // Runs when the main menu is shown or becomes active: System configuration
  // comes to the front (and is loaded, hidden, when it is not loaded).
  void Form_Paint();

  void cmdInp_Click();
  void cmdOut_Click();
  void cmdDisp_Click();
  void cmdAnal_Click();
  void cmdFit_Click();
  void cmdDelBuff_Click();
  void cmdCalib_Click();
  void cmdRefineCell_Click();
  void cmdStop_Click();
  void cmdNew_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Command7_Click();
  void Command8_Click();
  void Command9_Click();
  void Command10_Click();

  // Ends the program at once (tests replace it).
  std::function<void()> quitProgram = [] { QCoreApplication::exit(0); };

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* cmdInp = nullptr;
  QPushButton* cmdOut = nullptr;
  QPushButton* cmdDisp = nullptr;
  QPushButton* cmdAnal = nullptr;
  QPushButton* cmdFit = nullptr;
  QPushButton* cmdDelBuff = nullptr;
  QPushButton* cmdCalib = nullptr;
  QPushButton* cmdStop = nullptr;
  QPushButton* cmdRefineCell = nullptr;
  QPushButton* Command7 = nullptr;
  QPushButton* Command8 = nullptr;
  QPushButton* cmdNew = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* Command9 = nullptr;
  QPushButton* Command10 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // A road's command (shell/roads.h): the windows of the road under way
  // close, and the road's first window opens.
  void StartRoad(MenuRoad road);
  // Shows the help window with help text k.
  void ShowHelp(HelpTopic topic);
  bool quitting_ = false;
};

}  // namespace torvel
