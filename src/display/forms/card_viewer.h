#pragma once
// The card viewer "Peaks": an ICDD card's crystal data, its reflections as
// red sticks over 2-theta with a cursor read-out of 2-theta and d, the list
// of reflections, a printout and the way back to the main menu.
//
// The window works on the buffer it was opened on (CurBuf at its load),
// whatever a later picker does to CurBuf. Its content is computed once, in
// Form_Load: shown again while loaded, it keeps the first card on screen.
#include "display/card_viewer.h"
#include "shell/forms/app.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace torvel {

class PictureBox;

class Form34 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form34";
  explicit Form34(App& app);

  void Form_Load() override;
  // Opens the window on buffer b, whatever buffer is current.
  static Form34& OpenOn(App& app, int b);
  // Follows the window's buffer: another card read into it is shown anew,
  // anything else (an erase, a profile) closes the window.
  void FollowBuffers() override;
  // Draws the stick figure of the window's buffer into Picture1.
  void DrawCardPeaks();

  // The read-out on every mouse move over the figure (figure units).
  void Picture1_MouseMove(int button, int shift, double x, double y);
  void cmdPrint_Click();
  void Command3_Click();

  // The buffer the window works on (0 before its load).
  int buffer() const { return b_; }
  const CardFigure& figure() const { return fig_; }

  QGroupBox* Frame1 = nullptr;
  QLabel* Label2 = nullptr;  // "a ="
  QLabel* Label4 = nullptr;  // "b ="
  QLabel* Label5 = nullptr;  // "c ="
  QLabel* Label6 = nullptr;  // "a =" in the Symbol font: alpha
  QLabel* Label7 = nullptr;  // "b =": beta
  QLabel* Label8 = nullptr;  // "g =": gamma
  QLabel* Label1 = nullptr;  // "Space Group ="
  QLabel* Label3 = nullptr;  // the space group
  QLineEdit* Text6 = nullptr;
  QLineEdit* Text7 = nullptr;
  QLineEdit* Text8 = nullptr;
  QLineEdit* Text9 = nullptr;
  QLineEdit* Text10 = nullptr;
  QLineEdit* Text11 = nullptr;
  QLineEdit* Text13 = nullptr;  // the title
  PictureBox* Picture1 = nullptr;
  QLineEdit* Text1 = nullptr;   // "xmin = "
  QLineEdit* Text2 = nullptr;   // "xmax = "
  QLineEdit* Text3 = nullptr;   // the wavelength, Symbol font
  QLineEdit* Text4 = nullptr;   // "x = "
  QLineEdit* Text5 = nullptr;   // "y = "
  QLineEdit* Text12 = nullptr;  // "d = "
  QGroupBox* Frame2 = nullptr;  // "Relevant peaks"
  QPlainTextEdit* Text14 = nullptr;
  QPushButton* cmdPrint = nullptr;
  QPushButton* Command3 = nullptr;

 private:
  int b_ = 0;
  std::uint64_t generation_ = 0;  // of the card shown
  CardFigure fig_;
};

}  // namespace torvel
