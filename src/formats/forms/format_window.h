#pragma once
// The Format window Form7: the user names a file's format, to read a file
// (the one-buffer picker follows) or to write a buffer (the writer runs).
#include <array>
#include <string>

#include "formats/format_choice.h"
#include "shell/forms/app.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace torvel {

class Form7 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form7";
  explicit Form7(App& app);

  // No option selected. Saving (SaveMode at load) disables the card option,
  // and every option for a card buffer. The window keeps the direction, the
  // buffer (CurBuf) and the file (FileName) it was opened with.
  void Form_Load() override;

  // Option k (1..7) clicked; "?" button k clicked.
  void Option_Click(int k);
  void Command_Click(int k);
  bool saving() const { return road_.save; }

  QLabel* Label1 = nullptr;
  std::array<QRadioButton*, 8> Option{};   // Option[1..7]
  std::array<QPushButton*, 8> Command{};  // Command[1..7], the "?" buttons

 protected:
  // The close box ends the road: a save is given up, nothing is written.
  void closeEvent(QCloseEvent* e) override;

 private:
  void Unselect(int k);
  QButtonGroup* group_ = nullptr;
  FormatRoad road_;
};

// Opens the Format window afresh for the road under way.
void OpenFormatWindow(App& app);

}  // namespace torvel
