#pragma once
// Peak fit: the window of the fitting commands. For now it shows the
// buffer's working profile with its information boxes, ends the fit mode
// and returns to the main menu; its fitting commands come later.
#include "shell/forms/app.h"

class QLineEdit;
class QPushButton;

namespace torvel {

class PictureBox;

class Form19 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form19";
  explicit Form19(App& app);

  void Form_Load() override;
  // Draws the working profile of buffer b into Picture1, fills the six
  // information boxes and shows the window. Returns 1 when the figure was
  // refused (then nothing is drawn or shown).
  int DrawFigure(int b);
  int buffer() const { return b_; }

  // Main Menu: ends the fit mode, unloads the window, main menu to the front.
  void cmdMain_Click();
  // Quit: ends the fit mode.
  void Command15_Click();

  PictureBox* Picture1 = nullptr;
  QLineEdit* Text6 = nullptr;
  QLineEdit* Text7 = nullptr;
  QLineEdit* Text9 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text5 = nullptr;
  QPushButton* cmdMain = nullptr;
  QPushButton* Command15 = nullptr;

 private:
  int b_ = 0;
};

}  // namespace torvel
