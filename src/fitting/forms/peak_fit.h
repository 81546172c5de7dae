#pragma once
// Peak fit: the window in which the user chooses the fit range, defines
// the background and the peaks, and runs the fit (fitting/peak_fit.h holds
// the logic). Its satellites: the parameter window Form20, the results
// window Form22 and the refined peak list Form23.
//
// The window works on the buffer it was drawn for. A second "Fit" from the
// main menu while it is open starts it afresh on the new buffer (the load
// reset), closing the parameter and results windows of the old fit.
#include <array>
#include <memory>

#include "fitting/peak_fit.h"
#include "shell/forms/app.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace torvel {

class PictureBox;

class Form19 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form19";
  explicit Form19(App& app);
  ~Form19() override;

  void Form_Load() override;
  // Follows the window's buffer: the fit of the old content ends with its
  // satellites and refined list; an erased buffer closes the window, new
  // content is shown afresh.
  void FollowBuffers() override;
  void WorkingCopyReset(int b) override;
  // Draws the working profile of buffer b into Picture1, fills the
  // information boxes, resets the window for that buffer and shows it.
  // Returns 1 when the figure was refused (then nothing is drawn or shown).
  int DrawFigure(int b);
  int buffer() const { return pf_->b; }
  PeakFit& model() { return *pf_; }
  // Puts the model's control states on screen.
  void Sync();

  void cmdSelectRange_Click();
  void Picture1_MouseDown(int button, int shift, double x, double y);
  void Picture1_MouseMove(int button, int shift, double x, double y);
  void Picture1_MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
  void optOK_Click();
  void optNO_Click();
  void cmdDefBkg_Click();
  // "Load bkg": opens the background chooser; its choice comes back here.
  void Command2_Click();
  void Command5_Click();
  void cmdSelPeaks_Click();
  void cmdLoadPeaks_Click();
  void Command10_Click();
  void cmdShowParam_Click();
  // "Start fit"; Continue and Stop of the results window run it too.
  void cmdStartFit_Click();
  void cmdSave_Click();
  void Command15_Click();
  void cmdMain_Click();
  // The "?" buttons.
  void Command1_Click();
  void Command6_Click();
  void Command12_Click();
  void Command9_Click();
  void Command8_Click();
  void Command11_Click();
  void Command4_Click();
  void Command3_Click();
  void Command14_Click();
  void Command7_Click();
  void Command13_Click();
  void Command16_Click();

  PictureBox* Picture1 = nullptr;
  QWidget* Picture2 = nullptr;  // the progress box with Line5
  QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
  QLineEdit *Text5 = nullptr, *Text6 = nullptr, *Text7 = nullptr, *Text8 = nullptr;
  QLineEdit *Text9 = nullptr, *Text10 = nullptr, *Text14 = nullptr, *Text15 = nullptr;
  QLineEdit *Text16 = nullptr, *Text17 = nullptr, *Text18 = nullptr;
  QRadioButton* optOK = nullptr;
  QRadioButton* optNO = nullptr;
  QPushButton* cmdSelectRange = nullptr;
  QGroupBox* Frame1 = nullptr;
  QPushButton *cmdDefBkg = nullptr, *Command2 = nullptr, *Command5 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QPushButton *cmdSelPeaks = nullptr, *cmdLoadPeaks = nullptr, *Command10 = nullptr;
  QGroupBox* Frame4 = nullptr;
  QPushButton *cmdShowParam = nullptr, *cmdStartFit = nullptr, *cmdSave = nullptr,
              *Command15 = nullptr;
  QPushButton* cmdMain = nullptr;
  QPushButton *Command1 = nullptr, *Command6 = nullptr, *Command12 = nullptr,
              *Command9 = nullptr, *Command8 = nullptr, *Command11 = nullptr,
              *Command4 = nullptr, *Command3 = nullptr, *Command14 = nullptr,
              *Command7 = nullptr, *Command13 = nullptr, *Command16 = nullptr;

 private:
  // Draws the window's buffer afresh when its content is not the one shown;
  // when it cannot, the window ends (its fit, satellites and picture with
  // it) and false is returned.
  bool RedrawNewContent();
  void BkgLoaded(int n);
  void CloseSatellites();
  std::unique_ptr<PeakFit> pf_;
};

}  // namespace torvel
