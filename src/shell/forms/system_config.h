#pragma once
// The System configuration window: system facts, the decimal-separator
// check, the screen resolution options and the start-up check box.
#include "shell/forms/app.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace torvel {

class Form35 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form35";
  explicit Form35(App& app);
  void Form_Load() override;

  // Sets Check1 as the main menu does; a change counts as a click and is saved.
  void SetCheck1(int value);

  void Command1_Click();
  void Check1_Click();
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void Option4_Click();

  QPlainTextEdit* Text1 = nullptr;
  QPlainTextEdit* Text2 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QPushButton* Command1 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QRadioButton* Option3 = nullptr;
  QRadioButton* Option4 = nullptr;
  QCheckBox* Check1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
};

}  // namespace torvel
