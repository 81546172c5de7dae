#pragma once
// The file preview Form4: a file's beginning and end before it is read as
// a profile, or a calibration file before its coefficients are read.
#include <string>

#include "formats/preview.h"
#include "shell/forms/app.h"
#include "shell/roads.h"

class QPlainTextEdit;
class QPushButton;

namespace torvel {

class Form4 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form4";
  explicit Form4(App& app);

  // Builds the preview of FileName. The window keeps the file, whether it
  // reads a calibration file (CalFileMode) and the buffer that calibration
  // goes to (CurBuf), as they were when it loaded.
  void Form_Load() override;
  // Whether the file could be read; otherwise readError() tells why.
  bool loadedOk() const { return preview_.ok; }
  const std::string& readError() const { return preview_.error; }
  const Preview& preview() const { return preview_; }
  bool calibrationMode() const { return road_.calibration; }
  // The buffer a calibration file goes to (CurBuf at the load).
  void SetCalibrationBuffer(int b) { road_.calBuffer = b; }

  void cmdOK_Click();
  void cmdCancel_Click();

  QPlainTextEdit* Text1 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  Preview preview_;
  PreviewRoad road_;
};

// The Load road: shows the preview of FileName afresh. A file that cannot be
// read gets an "Error" box naming it, no window, and false.
bool ShowPreview(App& app);

// The calibration-file request for buffer b: explains, asks for a *.cal
// file and previews it; the preview's OK reads the coefficients into b.
// Returns at once. AbortFlag is 1 afterwards when the request failed (a
// cancelled dialog, or a file that cannot be read), else 0.
void AskCalibrationFile(App& app, int b);

}  // namespace torvel
