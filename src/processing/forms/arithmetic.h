#pragma once
// The arithmetic window "Mathematical manipulation": the single-profile
// operations on the working profile of the buffer on display (Display and
// Work), or of Y1 or Y2 of a two-profile Multiprofile figure, and the sum
// and difference of those two, which the result window shows.
//
// The window works on the buffer Display and Work shows (or CurBuf when
// that window is closed), or on the Y chosen in its lower frame.
#include "processing/arithmetic.h"
#include "shell/forms/app.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace torvel {

class Form8 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form8";
  explicit Form8(App& app);

  void Form_Load() override;
  // The window goes when a buffer it works on is erased.
  void FollowBuffers() override;
  // The buffer the single-profile operations change.
  int buffer() const { return b_; }

  void optY1_Click();
  void optY2_Click();
  void cmdAdd_Click();
  void cmdProd_Click();
  void cmdExpY_Click();
  void cmdLogY_Click();
  void cmdSumX_Click();
  void Command1_Click();  // Y=Y1+Y2
  void Command2_Click();  // Y=Y1-Y2
  void Command5_Click();  // Cancel
  void Command3_Click();  // ? Define Y
  void Command4_Click();  // ? Y=Y1+Y2
  void Command6_Click();  // ? Y=Y1-Y2

  QGroupBox* Frame1 = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdProd = nullptr;
  QPushButton* cmdLogY = nullptr;
  QPushButton* cmdExpY = nullptr;
  QPushButton* cmdSumX = nullptr;
  QGroupBox* Frame2 = nullptr;
  QRadioButton* optY1 = nullptr;
  QLabel* Label1 = nullptr;
  QRadioButton* optY2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* Command5 = nullptr;

 private:
  std::array<int, 3> y_{};  // Y1, Y2 of a two-profile figure
  void Push();
  void Single(ArithOp op);
  void Combine(TwoOp op);
  // The window unloads and the opener comes to the front.
  void BackToOpener();

  ArithView view_;
  int b_ = 0;
};

}  // namespace torvel
