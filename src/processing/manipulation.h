#pragma once
// Profile manipulation: the logic of the window in which one buffer's
// working profile is smoothed, filtered through its Fourier transform, or
// given a background that is rescaled, subtracted, printed and stored.
//
// The window's fields that keep their values while it is unloaded live in
// ManipFields; what its controls show and the buffer it works on live in
// ManipState, which the window owns while it is loaded. The functions take
// figure coordinates in millimetres (y upward), draw into the figure's
// canvas and change the store and these records; the window turns events
// into these calls and puts the view on screen.
#include <array>
#include <functional>
#include <string>

#include "display/canvas.h"
#include "display/display_work.h"
#include "display/figure_info.h"
#include "processing/fourier.h"
#include "shell/store.h"

namespace torvel {

class Ui;

enum class ManipMode { Normal, Smoothing, Fourier, Background };

// Fields of the window that outlive its controls.
struct ManipFields {
  std::array<VbColor, 7> CurveColour{};  // 1 profile, 2 background
  bool ZoomActive = false, ZoomDragging = false;
  float ZoomWinXMin = 0, ZoomWinXMax = 0, ZoomWinYMin = 0, ZoomWinYMax = 0;
  int HalfWindow = 0;
  DftData dft;
};

// The commands whose enabled state the window's events set.
enum class ManipButton {
  Smo, SmoSave, SmoQuit,                          // Frame3
  Dft, Filter, DftInv, DftSave, DftQuit,          // Frame1
  Zoom, Save, Resume, Print, Subtr, QuitBckg, Res,  // Frame2
  Bckg, Bitmap, Main,
  Count
};
inline constexpr int kManipButtons = static_cast<int>(ManipButton::Count);

struct ManipView {
  std::array<bool, kManipButtons> enabled{};
  // The frames "DFT Filtering" (Frame1), "Background manipulation" (Frame2)
  // and "Smoothing" (Frame3).
  bool dftFrameVisible = true, dftFrameEnabled = true;
  bool bkgFrameVisible = false;
  bool smoothingFrameVisible = true, smoothingFrameEnabled = true;
  std::string zoomCaption = "Zoom";
  bool selectionConfirmVisible = false;  // optOK and optNO
  RubberBand shape;
  Pointer pointer = Pointer::Default;
  bool progressLineVisible = false;  // the progress line Line1 in Picture2
  double progressLineEnd = 2;
  FigureInfo info;  // Text6, Text7, Text9, Text1, Text2, Text5
  std::string xReadout, yReadout;  // the cursor read-out "x = ", "y = " (Text3, Text4)

  ManipView() { enabled.fill(true); }
  bool isOn(ManipButton k) const { return enabled[static_cast<int>(k)]; }
  void set(ManipButton k, bool on) { enabled[static_cast<int>(k)] = on; }
};

struct ManipState {
  int b = 0;  // the buffer the window works on
  // The content generation of buffer b the window shows; new content puts
  // the window back in its opening state.
  std::uint64_t generation = 0;
  ManipMode mode = ManipMode::Normal;
  // The window of the profile figure (PlotXMin..PlotYMax when it was drawn).
  double winXMin = 0, winXMax = 0, winYMin = 0, winYMax = 0;
  // The geometry of this window's last frame, and the left end x0 of the
  // figure shown (the read-out and the rubber band measure from it).
  PlotGeometry fig;
  std::int16_t figNegY = 0;
  bool figValid = false;
  double x0 = 0;
  bool zoomShown = false;  // the figure shown is a zoom window
  ManipView view;
};

// The prompts and titles of the window's questions.
inline constexpr const char* kBkgPrompt =
    "Give approximate FWHM (2-theta units) of Bragg peaks  or number of points for the "
    "averaging procedure (30-40 suggested, 6 min, 300 max)";
inline constexpr const char* kBkgTitle = "Background estimate";
inline constexpr const char* kVariableStepText = "Profile with variable step!!! Give number of POINTS!";
inline constexpr const char* kBkgRangeText =
    "The averaging needs from 2 to 398 points (30-40 suggested, 6 min, 300 max), and the "
    "profile with its padding must fit 8400 points. Give another value.";
inline constexpr const char* kRepeatPrompt = "Repeat smoothing? (Y/N)";
inline constexpr const char* kRepeatTitle = "Continue?";
inline constexpr const char* kRescalePrompt = "Give K\n(real number)";
inline constexpr const char* kRescaleTitle = "bckg = bckg*K";
inline constexpr const char* kBadFactorText = "K must be a number: the background is not changed.";
inline constexpr const char* kSmoothPrompt = "Give Nr. of points for smoothing (5,7 or 9)";
inline constexpr const char* kSmoothTitle = "Smoothing";
inline constexpr const char* kFilterPrompt = "Give filter parameter (0 --- 9)";
inline constexpr const char* kFilterTitle = "Filter Parameter";
inline constexpr const char* kNoBackgroundText =
    "There is no background of this profile: estimate it first with \"Background\".";

// The load: opening state for buffer b; ZoomActive is cleared.
void ManipLoad(ProfileStore& s, ManipState& st, ManipFields& f, int b);
// The figure of the window for buffer b (the opening figure): a buffer
// other than the window's own, or new content of its own, binds the window
// to it in its opening state.
// Returns 1 when the figure was refused.
int ManipDrawFigure(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic, int b);

// Mouse events of the figure (figure millimetres).
void ManipMouseDown(ProfileStore& s, ManipState& st, ManipFields& f, double x, double y);
void ManipMouseMove(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, double x, double y);
void ManipMouseUp(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, double x, double y);

// The Background frame.
void ManipBackground(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic);
void ManipZoom(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic);  // Zoom / Un-zoom
void ManipZoomOk(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic);
void ManipZoomCancel(ProfileStore& s, ManipState& st, ManipFields& f);
void ManipRescale(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic);
void ManipSubtract(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic);
void ManipResume(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic);
void ManipQuitBackground(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic);
// Print: `chooseColors` shows the colour dialog (names into the store).
void ManipPrint(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f,
                const std::function<void()>& chooseColors);
// "Save ": true when the chooser is to be opened for the window's buffer.
bool ManipBackgroundSave(ProfileStore& s, Ui& ui, ManipState& st);

// The Smoothing frame.
void ManipSmooth(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic);
void ManipSmoothQuit(ManipState& st);

// The DFT Filtering frame. `progress` is told the progress line's end.
void ManipDft(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic,
              const DftProgress& progress = {});
void ManipFilter(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic);
void ManipDftInverse(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic,
                     const DftProgress& progress = {});
// "Save": the filtered profile becomes the working profile; true when the
// chooser is to be opened (with the " SMOOTHED by DFT" suffix).
bool ManipDftSave(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f);
void ManipDftQuit(ManipState& st);

// Main Menu: BkgExt cleared.
void ManipMainMenu(ProfileStore& s);

// The colour of a print-colour name, or `keep` for any other text.
VbColor PrintColour(const std::string& name, VbColor keep);

}  // namespace torvel
