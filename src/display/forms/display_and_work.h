#pragma once
// Display and Work: one buffer's working profile, its zoom, Save, Print and
// the wavelength frame.
//
// The window works on the buffer it was opened on (CurBuf at its load),
// whatever a later picker does to CurBuf; the load-and-show dispatcher
// binds it to another buffer by drawing that buffer into it.
#include "display/display_work.h"
#include "shell/forms/app.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace torvel {

class PictureBox;

class Form6 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form6";
  explicit Form6(App& app);

  void Form_Load() override;

  // Draws the working profile of buffer b into Picture1 and fills the boxes
  // (see DrawProfileInWindow). Returns 1 when the figure was refused.
  int DrawFigure(int b);
  // The buffer the window works on.
  int buffer() const { return st_.b; }
  const WorkState& state() const { return st_; }

  void cmdComboOK_Click();
  void cmdZoom_Click();
  void cmdUnzoom_Click();
  void cmdEdit_Click();
  void cmdMod_Click();
  void cmdManExpl_Click();
  void cmdPrint_Click();
  void Command17_Click();
  void cmdSave_Click();
  void cmdMain_Click();
  void optOK_Click();
  void optNO_Click();
  // Mouse events of the figure: button 1 left, 2 right; figure millimetres.
  void Picture1_MouseDown(int button, int shift, double x, double y);
  void Picture1_MouseMove(int button, int shift, double x, double y);
  void Picture1_MouseUp(int button, int shift, double x, double y);
  // The "?" buttons beside the commands.
  void cmdZoomGuide_Click();
  void Command4_Click();
  void Command2_Click();
  void Command3_Click();
  void Command7_Click();
  void Command13_Click();
  void Command18_Click();
  void Command5_Click();
  void Command6_Click();

  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text4 = nullptr;
  QLineEdit* Text5 = nullptr;
  QLineEdit* Text6 = nullptr;
  QLineEdit* Text7 = nullptr;
  QLineEdit* Text9 = nullptr;
  QLineEdit* Text16 = nullptr;
  PictureBox* Picture1 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QPushButton* cmdComboOK = nullptr;
  // Shape1 (the dotted rubber band) and Line1 (the explorer's blue cursor
  // line) are overlays of Picture1.
  QRadioButton* optOK = nullptr;
  QRadioButton* optNO = nullptr;
  QPushButton* cmdZoom = nullptr;
  QPushButton* cmdUnzoom = nullptr;
  QPushButton* cmdEdit = nullptr;
  QPushButton* cmdMod = nullptr;
  QPushButton* cmdManExpl = nullptr;
  QPushButton* cmdPrint = nullptr;
  QPushButton* Command17 = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdMain = nullptr;
  QPushButton* cmdZoomGuide = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command7 = nullptr;
  QPushButton* Command13 = nullptr;
  QPushButton* Command18 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command6 = nullptr;

 private:
  // The controls' texts into the window's record, and the record on screen.
  void Pull();
  void Push();
  void ShowHelp(int slot);
  QPushButton* button(WorkButton k) const;

  WorkState st_;
};

}  // namespace torvel
