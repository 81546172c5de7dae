#pragma once
// "Input file (Form25)": the peak-list file chosen for the Calibration
// window, shown line by line; OK reads it into the buffer's peak list and
// shows the Calibration window, Cancel (or the close box) closes both.
#include "crystal/peak_list_input.h"
#include "shell/forms/app.h"

class QCloseEvent;
class QPlainTextEdit;
class QPushButton;

namespace torvel {

class Form25 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form25";
  explicit Form25(App& app);

  // Reads the file FileName names. A file that cannot be read is reported;
  // the input window and the Calibration window then close.
  void Form_Load() override;

  const PeakListInput& input() const { return in_; }

  void cmdOK_Click();
  void cmdCancel_Click();

  QPlainTextEdit* Text1 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  PeakListInput in_;
};

}  // namespace torvel
