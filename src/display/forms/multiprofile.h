#pragma once
// The Multiprofile window: two to six buffers in one figure with a legend,
// a band zoom into the Zoom window, Arithmetic, Print, Bitmap, Save into a
// buffer of the figure, and the way back to the main menu.
//
// The figure comes from ShowSelectedProfiles, the road of the several-
// buffer picker and of the arithmetic windows, which checks the ticked
// buffers (BufSelected, NSelected) and opens the window only when they can
// share one figure.
#include "display/multiprofile.h"
#include "shell/forms/app.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace torvel {

class PictureBox;

class Form2 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form2";
  explicit Form2(App& app);

  // Draws the ticked buffers together: the checks first (a refusal shows
  // its message and leaves the window as it was, or not open), then the
  // window is opened and the figure and the legend drawn. With clearFirst
  // both pictures are cleared before the drawing (a fresh figure); the
  // arithmetic windows clear Picture1 and set KeepTemp themselves. True
  // when the figure was drawn.
  static bool ShowSelectedProfiles(App& app, bool clearFirst = true);
  // The same for a selection other than the store's.
  static bool ShowSelectedProfiles(App& app, const ProfileSelection& sel, bool clearFirst);

  void Form_Load() override;
  // Follows the buffers of the figure: new content of one of them is drawn
  // anew with the others; an erased one closes the window.
  void FollowBuffers() override;

  // The Zoom window's "Undo Zoom" has come back to this window.
  void ZoomUndone();
  const MultiState& state() const { return st_; }

  void cmdZoom_Click();
  void cmdMod_Click();
  void Command1_Click();   // Print
  void cmdBitMap_Click();
  void cmdSave_Click();
  void cmdMain_Click();
  void optOK_Click();
  void optNO_Click();
  void Picture1_MouseDown(int button, int shift, double x, double y);
  void Picture1_MouseMove(int button, int shift, double x, double y);
  void Picture1_MouseUp(int button, int shift, double x, double y);
  // The "?" buttons.
  void cmdZoomGuide_Click();
  void Command3_Click();
  void Command2_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();

  PictureBox* Picture1 = nullptr;  // the figure; Shape1, the band, is its overlay
  PictureBox* Picture2 = nullptr;  // the legend
  QRadioButton* optOK = nullptr;
  QRadioButton* optNO = nullptr;
  QLineEdit* Text4 = nullptr;  // "y = "
  QLineEdit* Text7 = nullptr;  // "xmax "
  QLineEdit* Text3 = nullptr;  // "x = "
  QLineEdit* Text6 = nullptr;  // "xmin "
  QPushButton* cmdZoom = nullptr;
  QPushButton* cmdMod = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* cmdBitMap = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdMain = nullptr;
  QPushButton* cmdZoomGuide = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command6 = nullptr;

 private:
  void Push();
  QPushButton* button(MultiButton k) const;

  MultiState st_;
  // The buffers of the figure on screen and the generations drawn.
  std::array<std::uint64_t, NBuffers + 1> shownGeneration_{};
  std::array<bool, NBuffers + 1> shown_{};
  void NoteShownBuffers();
};

}  // namespace torvel
