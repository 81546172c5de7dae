#pragma once
// "Input file (Form28)": the peak-list file chosen for cell refinement,
// its first 200 lines shown; OK takes them as the buffer's peak list and
// shows the Cell refinement window, Cancel closes both.
#include "crystal/peak_list_input.h"
#include "shell/forms/app.h"

class QPlainTextEdit;
class QPushButton;

namespace torvel {

class Form28 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form28";
  explicit Form28(App& app);

  // Reads FileName; loadedOk() tells whether it could.
  void Form_Load() override;
  bool loadedOk() const { return in_.ok; }
  const std::string& readError() const { return in_.error; }

  void cmdOK_Click();
  void cmdCancel_Click();

  QPlainTextEdit* Text1 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  // The close box gives the input up like Cancel.
  void closeEvent(QCloseEvent* e) override;

 private:
  PeakListInput in_;
  int b_ = 0;
};

}  // namespace torvel
