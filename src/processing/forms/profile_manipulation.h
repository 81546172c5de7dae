#pragma once
// Profile manipulation: one buffer's working profile with the Smoothing,
// DFT Filtering and Background manipulation frames, the background zoom,
// the cursor read-out, Bitmap and Main Menu.
//
// The window works on the buffer it was opened on; the load-and-show
// dispatcher binds it to another buffer by drawing that buffer into it,
// which also returns it to its opening state. Its fields that outlive it
// (curve colours, zoom window, Fourier coefficients) live in ManipFields.
#include <functional>

#include "processing/manipulation.h"
#include "shell/forms/app.h"

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QFrame;

namespace torvel {

class PictureBox;

class Form12 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form12";
  explicit Form12(App& app);

  void Form_Load() override;
  // Follows the window's buffer: closes when it was erased, starts afresh
  // on its new content otherwise.
  void FollowBuffers() override;
  void WorkingCopyReset(int b) override;
  // Draws the working profile of buffer b into Picture1 and fills the six
  // information boxes. Returns 1 when the figure was refused.
  int DrawFigure(int b);
  // The buffer the window works on.
  int buffer() const { return st_.b; }
  const ManipState& state() const { return st_; }
  ManipFields& fields();

  void Picture1_MouseDown(int button, int shift, double x, double y);
  void Picture1_MouseMove(int button, int shift, double x, double y);
  void Picture1_MouseUp(int button, int shift, double x, double y);
  void optOK_Click();
  void optNO_Click();
  // Background manipulation.
  void cmdBckg_Click();
  void cmdZoom_Click();
  void cmdSave_Click();
  void cmdResume_Click();
  void cmdPrint_Click();
  void cmdSubtr_Click();
  void cmdQuitBckg_Click();
  void cmdRes_Click();
  // Smoothing.
  void cmdSmo_Click();
  void Command14_Click();  // "Save"
  void Command17_Click();  // "Quit"
  // DFT Filtering.
  void cmdDFT_Click();
  void cmdFilter_Click();
  void cmdDFTInv_Click();
  void Command7_Click();   // "Save"
  void Command16_Click();  // "Quit"
  void Command18_Click();  // "Bitmap"
  void cmdMain_Click();
  // The "?" buttons.
  void cmdSmoGuide_Click();
  void Command6_Click();
  void Command1_Click();
  void Command4_Click();
  void Command2_Click();
  void Command3_Click();
  void Command12_Click();
  void Command19_Click();
  void Command8_Click();
  void Command9_Click();
  void Command11_Click();
  void Command5_Click();
  void Command10_Click();
  void Command20_Click();
  void Command13_Click() {}  // beside the DFT frame's Save: no action
  void Command15_Click() {}  // beside the Smoothing frame's Save: no action

  // Shows the print-colour dialog (modal); tests replace it.
  std::function<void()> ChooseColors;

  PictureBox* Picture1 = nullptr;
  QRadioButton* optOK = nullptr;
  QRadioButton* optNO = nullptr;
  QFrame* Picture2 = nullptr;
  QProgressBar* Line1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text4 = nullptr;
  QLineEdit* Text5 = nullptr;
  QLineEdit* Text6 = nullptr;
  QLineEdit* Text7 = nullptr;
  QLineEdit* Text9 = nullptr;
  QGroupBox* Frame3 = nullptr;  // "Smoothing"
  QPushButton* cmdSmo = nullptr;
  QPushButton* Command14 = nullptr;
  QPushButton* Command17 = nullptr;
  QPushButton* cmdSmoGuide = nullptr;
  QPushButton* Command15 = nullptr;
  QGroupBox* Frame1 = nullptr;  // "DFT Filtering"
  QPushButton* cmdDFT = nullptr;
  QPushButton* cmdFilter = nullptr;
  QPushButton* cmdDFTInv = nullptr;
  QPushButton* Command7 = nullptr;
  QPushButton* Command16 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command13 = nullptr;
  QGroupBox* Frame2 = nullptr;  // "Background manipulation"
  QPushButton* cmdZoom = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdResume = nullptr;
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdSubtr = nullptr;
  QPushButton* cmdQuitBckg = nullptr;
  QPushButton* cmdRes = nullptr;
  QPushButton* Command8 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command9 = nullptr;
  QPushButton* Command10 = nullptr;
  QPushButton* Command11 = nullptr;
  QPushButton* Command12 = nullptr;
  QPushButton* Command20 = nullptr;
  QPushButton* cmdBckg = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command18 = nullptr;
  QPushButton* Command19 = nullptr;
  QPushButton* cmdMain = nullptr;
  QPushButton* Command6 = nullptr;

 private:
  void Push();
  QPushButton* button(ManipButton k) const;
  DftProgress Progress();

  ManipState st_;
};

}  // namespace torvel
