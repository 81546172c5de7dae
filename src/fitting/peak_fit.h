#pragma once
// The Peak fit window's logic: the fit range, the background (drawn line or
// loaded profile), the peaks the fit starts from, and the Start-fit cycles.
//
// The window (fitting/forms/peak_fit.h) keeps one PeakFit and mirrors its
// control states (PeakFitControls) after every handler; the drawing goes to
// the figure's canvas. The fit works on the buffer the window was opened
// on, whatever a later picker does to CurBuf.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "display/canvas.h"
#include "display/figure_info.h"
#include "fitting/fit_state.h"
#include "fitting/marquardt.h"
#include "platform/ui.h"
#include "shell/store.h"

namespace torvel {

// The fields of the window that describe the stages and the fit range.
struct PeakFitFields {
  Flag RangeMode = False;
  Flag TrackLowerLimit = False;
  Flag TrackUpperLimit = False;
  std::int16_t ClickCount = 0;
  float RangeMin = 0, RangeMax = 0;
  Flag BkgDrawMode = False;
  Flag PeakSelectMode = False;
  float BkgClickX1 = 0, BkgClickY1 = 0, BkgClickX2 = 0, BkgClickY2 = 0;
  int NData = 0;
  std::string SelectedPeaksText = "0";
  int BkgLoadPending = 0;
  int PeakLimitReached = 0;
};

// A line control above the figure, in figure millimetres.
struct FitOverlay {
  bool visible = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  void place(double a, double b, double c, double d) { x1 = a, y1 = b, x2 = c, y2 = d; }
};

enum class FitCursor { Default, SizeWE, Cross };

// What the window's controls show.
struct PeakFitControls {
  // The lines over the figure: the fit range's limits (Line1, Line2), the
  // background line (Line3) and the peak cursor (Line4).
  FitOverlay lowerLimitLine, upperLimitLine, bkgLine, peakCursorLine;
  bool selectionConfirmVisible = false;  // optOK and optNO
  // The frames "Define Background", "Define Peaks to fit" and "Fit" (Frame1,
  // Frame3, Frame4).
  bool bkgFrameVisible = false, peaksFrameVisible = false, fitFrameVisible = false;
  // The commands cmdSelectRange, cmdShowParam, cmdStartFit, cmdSave,
  // cmdSelPeaks and cmdLoadPeaks.
  bool selectRangeEnabled = true, showParamEnabled = false, startFitEnabled = false,
       saveEnabled = false;
  bool selectPeaksEnabled = true, loadPeaksEnabled = true;
  bool progressVisible = false;  // the progress box Picture2 with its line Line5
  double progressEnd = 2;        // end x of the progress line (twips of Picture2)
  FitCursor cursor = FitCursor::Default;
  // The figure's information (Text6, Text7, Text9, Text1, Text2, Text5;
  // the bounds become the fit range's once it is accepted).
  FigureInfo info;
  // The cursor read-out "x = ", "y = " (Text3, Text4); the wavelength
  // "l = " (Text8); the point read-out x, 2-theta and d (Text10, Text14,
  // Text15); the fit range "lower limit = ", "upper limit = " (Text16,
  // Text17); "... selected peaks" (Text18).
  std::string xReadout, yReadout, wavelengthText, xValueReadout, twoThetaReadout, dReadout,
      lowerLimitText, upperLimitText, selectedPeaksText;
};

// What one click of Start fit (or Continue / Stop of the results window) did.
enum class StartFitOutcome {
  Refused,  // the fit cannot start: one message, nothing run, no results
  Cycled,   // cycles run; the results window shows the chi-square texts
  Stopped,  // final pass made, the fit figure drawn
};

// The chi-square texts of the results window.
struct FitCycleTexts {
  std::string ChiSqStartText;
  std::array<std::string, 6> CycleChiSqText{};  // 1..5
  int FitCycle = 0;
};

// The drawn line's refusal and other messages of the window.
inline constexpr std::string_view kNoRangeWidthMessage =
    "The lower and the upper limit of the fit range are the same. Select the range again.";
inline constexpr std::string_view kNoBkgWidthMessage =
    "The two points of the background line have the same x. Click two new points.";
inline constexpr std::string_view kZeroWidthMessage =
    "The FWHM must be greater than 0. Give it again.";
inline constexpr std::string_view kNonFiniteMessage =
    "The fit went out of range (a value became infinite or not a number). The cycles are "
    "stopped; change the parameters and start again.";

// Tells the user what a step of the engine could not do: "Improper
// permutation in LISTA" for ImproperPermutation, "Singular matrix" for
// SingularMatrix; every other result is told (or not) by the fit itself.
void TellFitStepResult(Ui& ui, FitStepResult r);

class PeakFit {
 public:
  PeakFit(ProfileStore& store, Ui& ui);

  ProfileStore& store;
  Ui& ui;
  std::unique_ptr<FitState> fitPtr = std::make_unique<FitState>();
  std::unique_ptr<FitEngineState> enginePtr = std::make_unique<FitEngineState>();
  FitState& fit = *fitPtr;
  FitEngineState& engine = *enginePtr;
  PeakFitFields f;
  PeakFitControls c;
  FitCycleTexts cyc;

  // The buffer the window works on, and the abscissa at the left edge of
  // the plot area of the figure on screen (XMinTemp before the range is
  // accepted, RangeMin afterwards).
  int b = 0;
  // The content generation of buffer b that the fit was started on.
  std::uint64_t generation = 0;
  double origin = 0;
  bool rangeAccepted = false;
  bool bkgDefined = false;  // a line was drawn or a background loaded

  // The load reset for buffer b, with the wavelength text.
  void LoadReset(int buffer);
  // The window's figure of buffer b: LoadReset(b), then the profile drawn
  // for the fit window into `pic` (its figure information in c.info); a
  // refused frame tells kNullWindowMessage. False when nothing was drawn.
  bool DrawFitFigure(int buffer, Canvas& pic);
  // "Quit" of the Fit frame (and the first half of Main Menu): EndFit and
  // the fit road's flag FitMode cleared.
  void FitReset();
  // The fit's stages and results cleared; the road flags stay.
  void EndFit();

  // "Select range".
  void SelectRange();
  // Figure mouse events (button 1 = left alone), figure millimetres.
  void MouseDown(int button, double X, double Y, Canvas& pic);
  void MouseMove(int button, double X, double Y);
  // "OK" and "Cancel" in the figure.
  void OK(Canvas& pic);
  void Cancel();

  // "Draw bkg".
  void DrawBkg();
  // "Load bkg" first run: true when the chooser must be opened.
  bool LoadBkgClick();
  // The chooser's call-back with n background points in Bkg/BkgX(1..n).
  void LoadBkgLoaded(int n, Canvas& pic);
  // The chooser closed without a choice.
  void LoadBkgAbandoned() { f.BkgLoadPending = 0; }
  // "Quit" of the background and of the peak frames.
  void QuitBkg();
  void QuitPeaks();

  // "Select peaks" and "Load peaks".
  void SelectPeaks();
  void LoadPeaks(Canvas& pic);

  // The parameter window's confirmed OK: ends a fit in progress, enables
  // Start fit and Save.
  void ParametersConfirmed();
  // A peak was deleted in the parameter window: the refined list no
  // longer matches the parameters, so Start fit waits for a new OK.
  void ParametersChanged();

  // Why the fit cannot start, or nothing.
  std::optional<std::string> FitRefusal() const;
  // One click of Start fit. `progress` is called after each change of the
  // progress line.
  StartFitOutcome StartFit(Canvas& pic, const std::function<void()>& progress = {});
  // "Stop " of the results window: the next StartFit is the final pass.
  void RequestStop();
  // A fit is under way: Continue and Stop of the results window act on it.
  bool FitInProgress() const { return fit.FitRunning != False; }
  // The width that a refined parameter set leaves at 0 or below, or none.
  std::optional<std::string> WidthLeftItsRange() const;

  // Helpers that tests call directly.
  float FigureToX(double X) const;
  float FigureToY(double Y) const;
  // Profile height at x: the larger of the last bracketing pair; h as given
  // when no pair brackets x.
  void GetProfileHeightAt(float& h, float x) const;
  // The background under a peak at x (drawn line, or the loaded background
  // interpolated between fit points, its end values beyond them).
  float BkgUnderPeak(float x) const;
  // The figure's base line (YZero when the buffer's figure reaches below 0).
  double Base() const;

 private:
  void ResetCommon();
  void CollectFitPoints();
  void DrawFitPolyline(Canvas& pic, const Table<float, MaxPoints>& y, VbColor color,
                       bool clip) const;
  void ComputeBkgLine();
  void TakePeak(float x, float hr, double markerX, Canvas& pic);
  // The trial peak over the figure, in red, or in white to wipe it out.
  enum class PreviewPen { Draw, Wipe };
  void DrawPeakPreview(float x0, float I, float w, float bkg, PreviewPen pen, Canvas& pic) const;
  void RunCycles(const std::function<void()>& progress);
  // One engine step; a step that drives a width to 0 or below is taken
  // back (LeftRange, after a message naming the peak).
  FitStepResult StepWithinRange();
  void ClearCycleTexts();
  void DrawFitCurves(Canvas& pic);
  void ReadOut(double X, double Y);
};

// Background profile Bkg/BkgX(1..n) at the abscissa x: the value at an
// equal abscissa, else linear interpolation between the bracketing pair,
// the end values beyond the ends. BkgX must ascend.
float BackgroundAt(const Table<float, MaxPoints>& bkg, const Table<float, MaxPoints>& bkgX,
                   int n, float x);
// The loaded background at fit point abscissa x (FitBkg between FitX),
// interpolated the same way over points 1..n.
float FitBkgAt(const FitState& fit, int n, float x);

}  // namespace torvel
