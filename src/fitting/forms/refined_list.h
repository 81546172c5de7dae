#pragma once
// "Refined peak list": the peaks of the last fit (temporary list) beside
// the buffer's peak list (permanent list), with Add, Substitute, Delete,
// Order and Save. The temporary list is built when the window loads; the
// window works on the buffer of the Peak fit window it was opened from.
#include "fitting/refined_list.h"
#include "shell/forms/app.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace torvel {

class Form23 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form23";
  explicit Form23(App& app);

  void Form_Load() override;
  void cmdInsert_Click();  // Add
  void cmdSubs_Click();    // Substitute
  void cmdDelete_Click();
  void cmdOrder_Click();
  void cmdSave_Click();
  void cmdBack_Click();    // " Quit"

  int buffer() const { return b_; }
  const RefinedList& temporary() const { return list_; }

  QPlainTextEdit* Text1 = nullptr;  // permanent list
  QPlainTextEdit* Text2 = nullptr;  // temporary list
  QLabel *Label7 = nullptr, *Label6 = nullptr, *Label2 = nullptr;
  QPushButton* cmdBack = nullptr;
  QPushButton *cmdOrder = nullptr, *cmdSubs = nullptr, *cmdInsert = nullptr,
              *cmdDelete = nullptr, *cmdSave = nullptr;
  QLineEdit *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr;

 private:
  void Rebuild();
  RefinedList list_;
  int b_ = 1;
};

}  // namespace torvel
