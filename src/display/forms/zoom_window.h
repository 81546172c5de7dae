#pragma once
// The Zoom window "Zoom": an enlarged part of a figure with a read-out of
// the position, the intensity and d, right-button picks into the peak list
// of its buffer, and its figure saved as a bitmap.
//
// Two windows open it, each through its own function, and each opening
// starts from the window's design state (a Zoom window still open from the
// other route is closed first):
//
//  - the Multiprofile window's OK: ShowMultiprofileZoom draws the part of
//    every shown profile inside the band; "Undo Zoom" (cmdCancel) leads
//    back to the Multiprofile window. Its read-out and picks work on the
//    last shown buffer; a pick goes into that buffer's list only.
//
//  - Display and Work's suspended explorer: OpenExplorerZoom. The explorer
//    passes its buffer and three functions of its own:
//      draw(canvas)  draws the zoomed figure into Picture1 (the frame over
//                    the selected rectangle, which sets ZoomXMin..ZoomYMax,
//                    TmpX/TmpY and the plot cells; e.g. DrawExplorerZoom);
//                    the window keeps the geometry it leaves for its
//                    read-out and its marks;
//      onPick(pick)  a peak picked here was filed into the buffer's list:
//                    append pick.line to the explorer's list text and mark
//                    the peak in Display and Work's own figure;
//      onReturn()    "Return", the close box or a Multiprofile zoom that
//                    takes the window over closed this window: hide
//                    the selection, enable the explorer's commands and
//                    restore the figure's texts and scales.
//    Return itself sets ZoomMode false and XScale, YScale back from
//    SavedXScale, SavedYScale before calling onReturn. The functions must
//    not assume that Display and Work is still open (hold it by QPointer).
#include <functional>
#include <string>

#include "display/multiprofile.h"
#include "shell/forms/app.h"

class QLineEdit;
class QPushButton;

namespace torvel {

class PictureBox;

struct ExplorerZoomRoute {
  int b = 0;  // the buffer shown in Display and Work
  std::function<void(Canvas& zoomFigure)> draw;
  std::function<void(const ZoomPick& pick)> onPick;
  std::function<void()> onReturn;
};

class Form15 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form15";
  explicit Form15(App& app);

  // The Multiprofile route (Form2's OK with the released band): the band's
  // abscissa range SelXmin..SelXmax and its top intensity SelYtop.
  static Form15& ShowMultiprofileZoom(App& app, float selXmin, float selXmax, float selYtop);
  // The Display and Work route (the suspended explorer's zoom).
  static Form15& OpenExplorerZoom(App& app, ExplorerZoomRoute route);

  // Hides Line1.
  void Form_Load() override;
  // New content in a buffer the zoom shows ends the zoom as its close box
  // does.
  void FollowBuffers() override;

  void Picture1_MouseMove(int button, int shift, double x, double y);
  void Picture1_MouseDown(int button, int shift, double x, double y);
  void cmdCancel_Click();  // "Undo Zoom"
  void cmdRet_Click();     // "Return"
  void Command1_Click();   // "Bitmap"

  const ZoomState& state() const { return st_; }

  PictureBox* Picture1 = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdRet = nullptr;
  QPushButton* Command1 = nullptr;
  QLineEdit* Text1 = nullptr;  // "X-pos = "
  QLineEdit* Text2 = nullptr;  // "d = "
  QLineEdit* Text3 = nullptr;  // the intensity, no label
  // Line1, the blue cursor line, is an overlay of Picture1.

 protected:
  // The close box closes the window the way its route's button does.
  void closeEvent(QCloseEvent* e) override;

 private:
  void Push();
  // Unloads the window after its route's closing steps.
  void Finish(bool undo);

  // Notes the generations of the buffers the zoom shows.
  void NoteShownBuffers(bool all);

  ZoomState st_;
  std::array<bool, NBuffers + 1> shown_{};
  std::array<std::uint64_t, NBuffers + 1> shownGeneration_{};
  ExplorerZoomRoute explorer_;
  bool finishing_ = false;
};

}  // namespace torvel
