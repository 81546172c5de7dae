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
  // The buffer's content changed while the title was pending: the window
  // closes without storing.
  void FollowBuffers() override;
  // Titles buffer b instead, showing its title as the load does: for a
  // window that opens the dialog on its own buffer.
  void TitleBuffer(int b);
  int buffer() const { return buffer_; }

  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton* Command1 = nullptr;

 protected:
  // Stores the box's text, padded to 80 characters, as the title (a blank
  // box as " file without title "). False, nothing stored, when the buffer
  // no longer holds the content the title was asked for.
  bool StoreTitle();
  // Whether the buffer still holds what the title was asked for.
  bool Pending() const;
  // Unloads this window.
  virtual void Unload() = 0;
  int buffer_ = 0;
  std::uint64_t generation_ = 0;
};

class Form3 : public TitleDialog {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form3";
  explicit Form3(App& app);
  // Stores the title, closes, and shows it in Display and Work.
  void Command1_Click();

 protected:
  void Unload() override;
};

class Form14 : public TitleDialog {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form14";
  explicit Form14(App& app);
  // Stores the title, closes, and closes the window that opened it.
  void Command1_Click();

 protected:
  void Unload() override;
};

}  // namespace torvel
