#pragma once
// The Calibration window: the standard's reflections over the sample's
// peak list, the coupling of the two, the fit and the calibration file.
//
// The window's fields live in the application's CalibrationState, so that
// those the start-up does not reset keep their values from one opening to
// the next; the window works on the buffer it was opened on.
#include "crystal/calibration.h"
#include "shell/forms/app.h"

class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace torvel {

class PictureBox;

class Form24 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form24";
  explicit Form24(App& app);

  // Loading does not show the window: with a peak list it shows the sample
  // peaks; without one it asks for a peak-list file, opening the input
  // window Form25, or closes unseen.
  void Form_Load() override;
  // The calibration in progress belongs to what the buffer held when it
  // started: new content or an erase closes the window.
  void FollowBuffers() override;
  // Shows the window and draws the sample's peak list.
  void ShowSamplePeaks();

  const CalibrationState& state() const { return st_; }

  void cmdComboOK_Click();
  void cmdSi_Click();
  void cmdCorundum_Click();
  void Command2_Click();  // shift
  void Picture1_MouseMove(int button, int shift, double x, double y);
  void Picture1_MouseDown(int button, int shift, double x, double y);
  void Picture2_MouseDown(int button, int shift, double x, double y);
  void cmdStartCou_Click();
  void cmdAccept_Click();
  void cmdSkip_Click();
  void cmdQuit_Click();
  void Command1_Click();  // main menu
  void Command3_Click();  // start calibration
  void Command4_Click();  // save
  void Command5_Click();
  void Command6_Click();
  void Command7_Click();
  void Command8_Click();
  void Command9_Click();

  QLabel* Label1 = nullptr;
  QLineEdit* Text7 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text4 = nullptr;
  QLineEdit* Text8 = nullptr;
  QLineEdit* Text6 = nullptr;
  QLineEdit* Text5 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLabel* Label5 = nullptr;
  QPushButton* Command2 = nullptr;
  PictureBox* Picture1 = nullptr;
  PictureBox* Picture2 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Text1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* cmdCorundum = nullptr;
  QPushButton* cmdSi = nullptr;
  QPlainTextEdit* Text9 = nullptr;
  QPushButton* cmdStartCou = nullptr;
  QGroupBox* Frame1 = nullptr;
  QPushButton* cmdAccept = nullptr;
  QPushButton* cmdSkip = nullptr;
  QPushButton* cmdQuit = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QPlainTextEdit* Text10 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* Command7 = nullptr;
  QPushButton* Command8 = nullptr;
  QPushButton* Command9 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* Combo1 = nullptr;
  QPushButton* cmdComboOK = nullptr;

 private:
  void ShowState();

  CalibrationState& st_;
  std::uint64_t generation_ = 0;
};

}  // namespace torvel
