#pragma once
// Display and Work: one buffer's working profile, its zoom, Save, Print,
// the wavelength frame, edit mode (Frame1), the cursor read-out and the
// manual peak explorer (Frame2, Frame4 and the cursor line Line1).
//
// The window works on the buffer it was opened on (CurBuf at its load),
// whatever a later picker does to CurBuf; the load-and-show dispatcher
// binds it to another buffer by drawing that buffer into it.
#include "display/display_work.h"
#include "shell/forms/app.h"
#include "shell/help_texts.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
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
  // Follows the window's buffer: closes when it was erased, shows its new
  // content from the opening state otherwise.
  void FollowBuffers() override;
  void WorkingCopyReset(int b) override;

  // Draws the working profile of buffer b into Picture1 and fills the boxes
  // (see DrawProfileInWindow). Returns 1 when the figure was refused.
  int DrawFigure(int b);
  // After the title of buffer b was given: the window comes to the front
  // with the new title. Closed meanwhile, it is opened anew on the titled
  // buffer and draws its figure; moved on to another buffer, it keeps that
  // buffer's title.
  static void ShowRetitled(App& app, int b);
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
  // Edit mode (Frame1).
  void cmdEditOK_Click();   // "Show changes"
  void cmdAccept_Click();   // "Accept"
  void cmdEditNO_Click();   // "Cancel"
  void Command15_Click();   // "Change all"
  void cmdQuitEdit_Click(); // "Quit Edit"
  // The explorer's list (Frame4).
  void cmdErsLaIt_Click();    // "Erase"
  void cmdClearPeaks_Click(); // "Clear list"
  void cmdSavePeaks_Click();  // "Save list"
  void cmdExiManExp_Click();  // "Quit Man. Expl."
  // The explorer's zoom route: the selected rectangle in the Zoom window.
  void ShowExplorerZoom();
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
  void Command9_Click();
  void Command8_Click();
  void Command10_Click();
  void Command16_Click();
  void Command14_Click();
  void Command1_Click();
  void Command11_Click();
  void Command12_Click();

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
  // Frame1 "Edit Commands".
  QGroupBox* Frame1 = nullptr;
  QPlainTextEdit* Text8 = nullptr;
  QPushButton* cmdEditOK = nullptr;
  QPushButton* cmdAccept = nullptr;
  QPushButton* cmdEditNO = nullptr;
  QPushButton* Command15 = nullptr;
  QPushButton* cmdQuitEdit = nullptr;
  QPushButton* Command9 = nullptr;
  QPushButton* Command8 = nullptr;
  QPushButton* Command10 = nullptr;
  QPushButton* Command16 = nullptr;
  // Frame2, the explorer's read-out: headers Text11..Text13 over the values.
  QGroupBox* Frame2 = nullptr;
  QLineEdit* Text11 = nullptr;
  QLineEdit* Text12 = nullptr;
  QLineEdit* Text13 = nullptr;
  QLineEdit* Text10 = nullptr;
  QLineEdit* Text14 = nullptr;
  QLineEdit* Text15 = nullptr;
  // Frame4 "Selected Peaks (use right button of the mouse)".
  QGroupBox* Frame4 = nullptr;
  QPlainTextEdit* Text17 = nullptr;
  QPushButton* cmdErsLaIt = nullptr;
  QPushButton* cmdClearPeaks = nullptr;
  QPushButton* cmdSavePeaks = nullptr;
  QPushButton* cmdExiManExp = nullptr;
  QPushButton* Command14 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command11 = nullptr;
  QPushButton* Command12 = nullptr;

 private:
  // The controls' texts into the window's record, and the record on screen.
  void Pull();
  void Push();
  void ShowHelp(HelpTopic topic);
  QPushButton* button(WorkButton k) const;

  WorkState st_;
};

}  // namespace torvel
