#pragma once
// Profile manipulation: the window of the profile-processing commands.
// For now it shows the buffer's working profile with its information boxes
// and returns to the main menu; its processing commands come later.
#include "shell/forms/app.h"

class QLineEdit;
class QPushButton;

namespace torvel {

class PictureBox;

class Form12 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form12";
  explicit Form12(App& app);

  void Form_Load() override;
  // Draws the working profile of buffer b into Picture1 and fills the six
  // information boxes. Returns 1 when the figure was refused.
  int DrawFigure(int b);
  // The buffer the window works on (CurBuf at its load).
  int buffer() const { return b_; }

  void cmdMain_Click();

  PictureBox* Picture1 = nullptr;
  QLineEdit* Text6 = nullptr;
  QLineEdit* Text7 = nullptr;
  QLineEdit* Text9 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text5 = nullptr;
  QPushButton* cmdMain = nullptr;

 private:
  int b_ = 0;
};

}  // namespace torvel
