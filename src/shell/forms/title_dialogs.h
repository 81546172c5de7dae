#pragma once
// The title windows: Form3 titles a profile that Display and Work has just
// saved, Form14 a result that Profile manipulation has just stored.
#include "shell/forms/app.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace torvel {

class TitleDialog : public Form {
  Q_OBJECT
 public:
  TitleDialog(App& app, const char* caption);
  // Shows the title of CurBuf without its trailing blanks, and keeps that
  // buffer: OK titles it whatever CurBuf is by then.
  void Form_Load() override;
  int buffer() const { return buffer_; }

  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton* Command1 = nullptr;

 protected:
  // Stores the box's text, padded to 80 characters, as the title.
  void StoreTitle();
  int buffer_ = 0;
};

class Form3 : public TitleDialog {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form3";
  explicit Form3(App& app);
  // Stores the title, closes, and shows it in Display and Work.
  void Command1_Click();
};

class Form14 : public TitleDialog {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form14";
  explicit Form14(App& app);
  // Stores the title, closes, and closes the window that opened it.
  void Command1_Click();
};

}  // namespace torvel
