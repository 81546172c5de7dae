#pragma once
// The arithmetic result window "Form30": the sum or difference of two
// profiles with the cursor read-out, "Save" into a buffer chosen in Form29
// and "Return" to the Multiprofile window, which drops the result.
#include "processing/arithmetic.h"
#include "shell/forms/app.h"

class QLineEdit;
class QPushButton;

namespace torvel {

class PictureBox;

// What the result window's store needs after the window has handed over
// to its chooser: the operation (the stored profile's first title) and the
// buffer whose calibration and wavelength the read-out uses (Y1, then the
// target of each completed store).
struct ArithResultFields {
  TwoOp op = TwoOp::Sum;
  int b = 0;
};

class Form30 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form30";
  explicit Form30(App& app);

  // Opens the window on the result now in ArithResult, computed from Y1 =
  // buffer y1, and draws it for the x window xmin..xmax of the figure it
  // came from.
  static Form30& ShowResult(App& app, TwoOp op, int y1, double xmin, double xmax);

  const ResultFigure& figure() const { return fig_; }
  // The result belongs to what Y1 and Y2 held when it was computed: new
  // content in either (other than the result stored there) ends it as
  // Return does.
  void FollowBuffers() override;
  // The result was stored into buffer b: what b holds now is the result.
  void ResultStored(int b);

  void cmdCancel_Click();  // Return
  void cmdSave_Click();
  void Picture1_MouseMove(int button, int shift, double x, double y);

  PictureBox* Picture1 = nullptr;
  PictureBox* Picture2 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text3 = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  ResultFigure fig_;
  std::array<int, 3> sources_{};  // Y1, Y2
  std::array<std::uint64_t, 3> sourceGeneration_{};
};

}  // namespace torvel
