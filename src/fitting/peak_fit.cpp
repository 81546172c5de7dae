/*
 * Holds the logic of the peak fit apart from its window: mouse clicks and buttons change the flags
 * in f, the fit data in fit and the control states in c, which the window then shows. The steps
 * build on each other: LoadReset, range selection and OK, a drawn or loaded background, the peaks,
 * confirmed parameters, then StartFit. OK gathers the points that the later steps work on.
 * StartFit runs damped least-squares steps through StepWithinRange, which takes back a step that
 * spoils a width. After RequestStop the next StartFit makes the final pass and draws the result.
 */
#include "fitting/peak_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/peak_list.h"
#include "display/plot_frame.h"
#include "display/profile_drawing.h"
#include "fitting/marquardt.h"
#include "shell/number_box.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

constexpr VbColor kMagenta = 0xFF00FF;
constexpr std::string_view kWidthPrompt =
    "Give approximate FWHM (2-theta units \nor channel units) of the selected peak.";
constexpr std::string_view kTwelvePeaks =
    "You have selected 12 peaks for the fitting routine.\nThis is the maximum number of "
    "refinable peaks in a single run.";

// Peaks take six consecutive slots each, counted from 1: slot 8 gives (8 - 1) / 6 + 1 = 2 and (8 -
// 1) % 6 = 1, hence "peak 2 intensity".
std::string ParamName(int slot) {
  static const char* const names[] = {"position", "intensity", "FWHM left",
                                      "FWHM right", "h left",    "h right"};
  if (slot >= 1 && slot <= 72)
    return "peak " + IntText((slot - 1) / 6 + 1) + " " + names[(slot - 1) % 6];
  if (slot >= FitBkgA && slot <= FitBkgD)
    return std::string("background ") + static_cast<char>('A' + slot - FitBkgA);
  if (slot == FitBkgScale) return "background scale factor";
  return "parameter " + IntText(slot);
}

}  // namespace

// Speaks only for the two results that have a text here. While the fit cycles, NonFinite is told
// by StartFit or RunCycles and LeftRange by StepWithinRange, so neither is shown twice.
void TellFitStepResult(Ui& ui, FitStepResult r) {
  if (r == FitStepResult::ImproperPermutation)
    ui.message("Improper permutation in LISTA", "Error", MsgButtons::Ok, MsgIcon::Critical);
  else if (r == FitStepResult::SingularMatrix)
    ui.message("Singular matrix", "Warning", MsgButtons::Ok, MsgIcon::Critical);
}

// Interpolates linearly between the neighbouring background points and holds the end values flat
// outside them. bkgX must ascend over 1..n. With points (10, 100) and (12, 140), x = 10.5 gives
// 100 + 40 / 2 * 0.5 = 110; no points give 0.
float BackgroundAt(const Table<float, MaxPoints>& bkg, const Table<float, MaxPoints>& bkgX,
                   int n, float x) {
  n = std::clamp(n, 0, MaxPoints);
  if (n == 0) return 0.0f;
  if (x <= bkgX[1]) return bkg[1];
  if (x >= bkgX[n]) return bkg[n];
  int i = 2;
  while (i < n && bkgX[i] < x) ++i;
  if (bkgX[i] == x) return bkg[i];
  const float dx = bkgX[i] - bkgX[i - 1];
  // Written as a negation so that a NaN spacing is caught too and never enters the division.
  if (!(dx > 0.0f)) return bkg[i];
  return static_cast<float>(static_cast<double>(bkg[i - 1]) +
                            (static_cast<double>(bkg[i]) - bkg[i - 1]) / dx *
                                (static_cast<double>(x) - bkgX[i - 1]));
}

float FitBkgAt(const FitState& fit, int n, float x) {
  return BackgroundAt(fit.FitBkg, fit.FitX, n, x);
}

PeakFit::PeakFit(ProfileStore& s, Ui& u) : store(s), ui(u) {}

// Figure height at which a value of 0 is drawn; the curves add YScale times the value to it.
double PeakFit::Base() const {
  const PlotGeometry& g = store.Plot;
  return store.Buf[b].NegY == 1 ? g.YZero.v : g.PlotBottom.v;
}

// Inverse of the x scaling used for drawing. It holds only while origin is the x at the left edge
// of the plot: with origin 20, PlotLeft 10 and XScale 4, a click at 30 gives 20 + 20 / 4 = 25.
float PeakFit::FigureToX(double X) const {
  const PlotGeometry& g = store.Plot;
  return static_cast<float>(origin + (X - g.PlotLeft.v) / g.XScale.v);
}

float PeakFit::FigureToY(double Y) const {
  const PlotGeometry& g = store.Plot;
  const double base = store.Buf[b].YMinTemp.v < 0 ? g.YZero.v : g.PlotBottom.v;
  return static_cast<float>((Y - base) / g.YScale.v);
}

// Clears what a new load and the end of a fit have in common. rangeAccepted, bkgDefined and origin
// are left alone here; LoadReset sets them itself.
void PeakFit::ResetCommon() {
  c.progressVisible = false;
  c.progressEnd = 2;
  f.PeakLimitReached = 0;
  f.BkgLoadPending = 0;
  fit.BkgIsPolynomial = False;
  fit.FitRunning = False;
  fit.FitStopRequested = False;
  c.selectionConfirmVisible = false;
  f.ClickCount = 0;
  c.lowerLimitLine.visible = c.upperLimitLine.visible = c.bkgLine.visible = c.peakCursorLine.visible = false;
  f.TrackLowerLimit = f.TrackUpperLimit = False;
  f.BkgDrawMode = f.PeakSelectMode = False;
  fit.NFitPeaks = 0;
  f.SelectedPeaksText = "0";
  c.selectedPeaksText = f.SelectedPeaksText + " selected peaks";
  c.bkgFrameVisible = c.peaksFrameVisible = c.fitFrameVisible = false;
  c.showParamEnabled = false;
}

void PeakFit::LoadReset(int buffer) {
  b = std::clamp(buffer, 1, NBuffers);
  generation = store.Buf[b].Generation;
  // A fresh window: the controls as designed, no range, no background.
  c = PeakFitControls{};
  // Has to follow the replacement of c, because it writes control states and the "0 selected
  // peaks" text into c that a later replacement would lose.
  ResetCommon();
  rangeAccepted = false;
  bkgDefined = false;
  origin = store.Buf[b].XMinTemp.v;
  c.wavelengthText = "l = " + SingleText(store.Buf[b].Lambda, ui.decimalSeparator());
}

// The reset comes before the drawing, so even a failed drawing leaves the model set to the new
// buffer with its old range, background and peaks gone. The information texts are taken over only
// on success.
bool PeakFit::DrawFitFigure(int buffer, Canvas& pic) {
  LoadReset(buffer);
  const ProfileDrawing d =
      DrawProfile(store, ui.decimalSeparator(), pic, b, ProfileWindow::Fit);
  if (d.frameRefused) TellNullWindow(ui, kNullWindowMessage);
  if (d.failed) return false;
  c.info = d.info;
  return true;
}

void PeakFit::FitReset() {
  EndFit();
  store.FitMode = False;
}

void PeakFit::EndFit() { ResetCommon(); }

// Arms the range selection. ClickCount 1 means armed, the first click makes it 2 and the second 3;
// until then the range is the whole profile. Once a range is accepted, the call does nothing.
void PeakFit::SelectRange() {
  if (rangeAccepted) return;
  const ProfileBuffer& p = store.Buf[b];
  f.RangeMode = True;
  f.RangeMin = p.XMinTemp.f();
  f.RangeMax = p.XMaxTemp.f();
  f.TrackLowerLimit = True;
  f.ClickCount = 1;
  c.lowerLimitLine.visible = true;
  c.cursor = FitCursor::SizeWE;
  c.lowerLimitLine.place(0, 15, 0, 90);
  c.upperLimitLine.place(0, 15, 0, 90);
  c.upperLimitLine.visible = false;
}

// One click can mean three things, tried in a fixed order: a peak, an end of the background line,
// a limit of the range. The last two share ClickCount, so a mode must set it when it begins. A
// button other than the left one only ends peak selection.
void PeakFit::MouseDown(int button, double X, double Y, Canvas& pic) {
  const PlotGeometry& g = store.Plot;
  if (button != kLeftButton) {
    f.PeakSelectMode = False;
    c.peakCursorLine.visible = false;
    c.peakCursorLine.place(0, 0, 1, 1);
    return;
  }
  if (f.PeakSelectMode) {
    const float x = FigureToX(X);
    // Stays 0 when x lies in no interval of the profile, as GetProfileHeightAt then writes
    // nothing.
    float h = 0;
    GetProfileHeightAt(h, x);
    const float hr = static_cast<float>(RoundHalfEven(h, 2));
    TakePeak(x, hr, X, pic);
    return;
  }
  if (f.BkgDrawMode) {
    // DrawBkg sets the count to 1, so 2 is the first end and 3 the second. Further clicks match
    // neither case and change no end until Cancel sets the count back to 1.
    ++f.ClickCount;
    if (f.ClickCount == 2) {
      f.BkgClickX1 = static_cast<float>(X);
      f.BkgClickY1 = static_cast<float>(Y);
    } else if (f.ClickCount == 3) {
      f.BkgClickX2 = static_cast<float>(X);
      f.BkgClickY2 = static_cast<float>(Y);
      if (f.BkgClickX2 == f.BkgClickX1) {
        // A vertical line has no slope: draw it again.
        ui.message(kNoBkgWidthMessage, "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
        c.bkgLine.place(1, 1, 2, 2);
        f.ClickCount = 1;
        return;
      }
      c.selectionConfirmVisible = true;
      // A line drawn from right to left has both ends exchanged, x together with y, so it remains
      // the same line with its left end first.
      if (f.BkgClickX2 <= f.BkgClickX1) {
        std::swap(f.BkgClickX1, f.BkgClickX2);
        std::swap(f.BkgClickY1, f.BkgClickY2);
      }
      ComputeBkgLine();
    }
    return;
  }
  // Range clicks count only while "Select range" has armed the selection
  // and until the range is accepted.
  if (f.RangeMode && !rangeAccepted && f.ClickCount >= 1) {
    ++f.ClickCount;
    if (f.ClickCount == 2) {
      // A click left of the plot counts as its left edge, which keeps the limit from falling below
      // the first x shown; the second click is held at the right edge likewise.
      X = std::max(X, g.PlotLeft.v);
      f.RangeMin = FigureToX(X);
      c.lowerLimitLine.place(X, 15, X, 90);
      c.upperLimitLine.visible = true;
      f.TrackUpperLimit = True;
      f.TrackLowerLimit = False;
    } else if (f.ClickCount == 3) {
      X = std::min(X, g.PlotRight.v);
      f.RangeMax = FigureToX(X);
      f.TrackLowerLimit = f.TrackUpperLimit = False;
      // The limits may be clicked in either order: 40 and then 25 become the range 25 to 40.
      // CollectFitPoints relies on RangeMin not being the larger one.
      if (f.RangeMax < f.RangeMin) std::swap(f.RangeMin, f.RangeMax);
      const std::string sep = ui.decimalSeparator();
      c.lowerLimitText = "lower limit = " + RoundedSingleText(f.RangeMin, 3, sep);
      c.upperLimitText = "upper limit = " + RoundedSingleText(f.RangeMax, 3, sep);
      c.cursor = FitCursor::Default;
      c.selectionConfirmVisible = true;
    }
  }
}

// The range markers are moved inside ReadOut, which is reached only when neither peaks nor a
// background line are being picked.
void PeakFit::MouseMove(int /*button*/, double X, double Y) {
  if (f.PeakSelectMode) {
    c.peakCursorLine.place(X, 15, X, 90);
    return;
  }
  if (f.BkgDrawMode) {
    if (f.ClickCount == 2) c.bkgLine.place(f.BkgClickX1, f.BkgClickY1, X, Y);
    return;
  }
  ReadOut(X, Y);
}

void PeakFit::ReadOut(double X, double Y) {
  const PlotGeometry& g = store.Plot;
  const ProfileBuffer& p = store.Buf[b];
  const std::string sep = ui.decimalSeparator();
  // The pointer is held inside the plot, so the read-out and the range markers stop at its edges.
  X = std::clamp(X, g.PlotLeft.v, g.PlotRight.v);
  Y = std::clamp(Y, g.PlotBottom.v, g.PlotTop.v);
  const float x = FigureToX(X);
  const std::string sx = RoundedSingleText(x, 3, sep);
  const float y = FigureToY(Y);
  c.xReadout = "x = " + sx;
  c.yReadout = "y = " + SingleText(y, sep);
  const double step = RoundHalfEven(p.XPerm[2].v - p.XPerm[1].v, 3);
  // The spacing of the first two permanent points tells the units apart: 0.02 is read as degrees
  // of 2-theta, while 1 is read as channel numbers.
  const bool channels = step > 0.98;
  if (f.TrackLowerLimit) c.lowerLimitLine.place(X, 15, X, 90);
  if (f.TrackUpperLimit) c.upperLimitLine.place(X, 15, X, 90);
  c.xValueReadout = sx;
  double angle = x;
  if (channels) {
    if (IsCalibrated(p)) {
      float t = static_cast<float>(p.CalCoef[1]);
      // Coefficient k multiplies x to the power k - 1 and coefficient 1 is the constant: with 5
      // and 0.1 and the others 0, channel 200 gives 5 + 0.1 * 200 = 25.
      for (int k = 2; k <= CalCoefs; ++k) {
        if (p.CalCoef[k] == 0.0) continue;
        t = static_cast<float>(t + p.CalCoef[k] * std::pow(static_cast<double>(x), k - 1));
      }
      c.twoThetaReadout = SingleText(t, sep);
      angle = t;
    } else {
      c.twoThetaReadout = sx;
      // Without a calibration there is no angle; 0 makes the sine 0, so d is shown as 0.
      angle = 0;
    }
  } else {
    c.twoThetaReadout = sx;
  }
  // Bragg's law, d = lambda / (2 sin theta). The angle is 2-theta in degrees, so it is halved and
  // turned into radians: at 60 the sine is 0.5 and d equals the wavelength.
  const float s = static_cast<float>(std::sin(angle / 2 * 0.017453292));
  const float d = s == 0.0f ? 0.0f : static_cast<float>(p.Lambda / (2.0 * s));
  c.dReadout = RoundedSingleText(d, 4, sep);
}

// Packs the points of the range, both limits included, into FitX and FitY from index 1 without
// gaps. NData and FitNPoints both receive the count, which can be 0.
void PeakFit::CollectFitPoints() {
  const ProfileBuffer& p = store.Buf[b];
  const int n = PointCount(std::min(p.NPtsPerm, p.NPtsTemp));
  int k = 0;
  for (int i = 1; i <= n; ++i) {
    const float x = p.XTemp[i].f();
    if (x >= f.RangeMin && x <= f.RangeMax) {
      ++k;
      fit.FitX[k] = x;
      fit.FitY[k] = p.YTemp[i].f();
    }
  }
  f.NData = k;
  fit.FitNPoints = static_cast<std::int16_t>(k);
}

// Joins neighbouring fit points, y sharing its index with FitX. The x mapping starts at RangeMin,
// so the frame for the accepted range must be drawn first. With clip, a segment with an end above
// the plot is left out whole, not cut at the edge.
void PeakFit::DrawFitPolyline(Canvas& pic, const Table<float, MaxPoints>& y, VbColor color,
                              bool clip) const {
  const PlotGeometry& g = store.Plot;
  const double base = Base();
  for (int k = 2; k <= f.NData; ++k) {
    const double x1 = g.PlotLeft.v + g.XScale.v * (fit.FitX[k - 1] - f.RangeMin);
    const double x2 = g.PlotLeft.v + g.XScale.v * (fit.FitX[k] - f.RangeMin);
    const double y1 = base + g.YScale.v * y[k - 1];
    const double y2 = base + g.YScale.v * y[k];
    if (clip && (y1 > g.PlotTop.v || y2 > g.PlotTop.v)) continue;
    pic.line(x1, y1, x2, y2, color);
  }
}

// Confirms either the range or the drawn background line. Both cases redraw the frame and collect
// the points again; for a background the range is unchanged, so the same points return.
void PeakFit::OK(Canvas& pic) {
  if (f.BkgDrawMode) {
    f.BkgDrawMode = False;
  } else if (!rangeAccepted && f.RangeMax == f.RangeMin) {
    ui.message(kNoRangeWidthMessage, "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
    // Still in range selection here, so Cancel clears the limits and arms a new selection at once.
    Cancel();
    return;
  }
  c.lowerLimitLine.visible = c.upperLimitLine.visible = false;
  f.TrackLowerLimit = f.TrackUpperLimit = False;
  f.ClickCount = 0;
  c.selectionConfirmVisible = false;
  pic.cls();
  if (DrawPlotFrame(store, ui.decimalSeparator(), pic, b, f.RangeMin, f.RangeMax,
                    store.Plot.PlotYMin.v, store.Plot.PlotYMax.v) != FrameStatus::Drawn)
    TellNullWindow(ui, kNullWindowMessage);
  CollectFitPoints();
  DrawFitPolyline(pic, fit.FitY, kBlack, true);
  const std::string sep = ui.decimalSeparator();
  c.info.xmin = "xmin " + SingleText(f.RangeMin, sep);
  c.info.xmax = "xmax " + SingleText(f.RangeMax, sep);
  c.selectRangeEnabled = false;
  c.bkgFrameVisible = true;
  // The figure now begins at RangeMin, and origin must move with it; otherwise FigureToX would be
  // off by the distance between the profile's start and the range.
  origin = f.RangeMin;
  rangeAccepted = true;
}

// In background mode only the line is dropped, and ClickCount 1 lets it be drawn again. An
// accepted range cannot be cancelled here; one not yet accepted is cleared and its selection
// started over.
void PeakFit::Cancel() {
  if (f.BkgDrawMode) {
    c.bkgLine.place(1, 1, 2, 2);
    c.selectionConfirmVisible = false;
    f.ClickCount = 1;
    return;
  }
  if (rangeAccepted) return;
  c.lowerLimitLine.visible = c.upperLimitLine.visible = false;
  f.RangeMode = f.TrackLowerLimit = f.TrackUpperLimit = False;
  f.ClickCount = 0;
  c.selectionConfirmVisible = false;
  c.lowerLimitText = " ";
  c.upperLimitText = " ";
  SelectRange();
}

void PeakFit::DrawBkg() {
  ui.message(
      "Start by drawing,with the mouse, a stright line \nthat approximately represents the "
      "background within the selected range.",
      "Instruction", MsgButtons::Ok, MsgIcon::None);
  // Chooses the background model: the fit now reads parameters A to D and no longer the scale
  // factor of a loaded background.
  fit.BkgIsPolynomial = True;
  c.bkgLine.visible = true;
  c.bkgLine.place(1, 1, 2, 2);
  c.selectionConfirmVisible = false;
  f.BkgDrawMode = True;
  f.ClickCount = 1;
}

// Turns the two clicked ends into a start x, the value there and a slope, then moves the start to
// RangeMin. Ends (20, 100) and (30, 120) give slope 2; with RangeMin 15 the value becomes 100 + 2
// * (15 - 20) = 90. MouseDown has refused equal x values before this division.
void PeakFit::ComputeBkgLine() {
  const float x1 = FigureToX(f.BkgClickX1), x2 = FigureToX(f.BkgClickX2);
  const float y1 = FigureToY(f.BkgClickY1), y2 = FigureToY(f.BkgClickY2);
  fit.BkgLine[0] = x1;
  fit.BkgLine[1] = y1;
  const float dy = y2 - y1, dx = x2 - x1;
  fit.BkgLine[2] = dy / dx;
  const float v = static_cast<float>(static_cast<double>(fit.BkgLine[2]) *
                                         (static_cast<double>(f.RangeMin) - fit.BkgLine[0]) +
                                     fit.BkgLine[1]);
  // Replaced only after v is worked out, since v still needs the old start point.
  fit.BkgLine[0] = f.RangeMin;
  fit.BkgLine[1] = v;
  fit.FitParam[FitBkgA] = fit.BkgLine[1];
  fit.FitParam[FitBkgB] = fit.BkgLine[2];
  // A new line starts a new cubic.
  fit.FitParam[FitBkgC] = 0;
  fit.FitParam[FitBkgD] = 0;
  bkgDefined = true;
}

// First half of loading a background: it only marks the request. LoadBkgLoaded finishes it when
// the chooser answers, and ignores an answer that nobody asked for.
bool PeakFit::LoadBkgClick() {
  fit.BkgIsPolynomial = False;
  f.BkgLoadPending = 1;
  return true;
}

void PeakFit::LoadBkgLoaded(int n, Canvas& pic) {
  if (f.BkgLoadPending != 1) return;
  f.BkgLoadPending = 0;
  n = std::clamp(n, 0, MaxPoints);
  // An empty choice ends the request but defines nothing, so bkgDefined keeps its earlier value.
  if (n == 0) return;
  // The loaded background may have other x values than the profile, so it is interpolated once at
  // each fit point; FitBkg then shares its index with FitX.
  for (int k = 1; k <= f.NData; ++k)
    fit.FitBkg[k] = BackgroundAt(store.Bkg, store.BkgX, n, fit.FitX[k]);
  DrawFitPolyline(pic, fit.FitBkg, kMagenta, true);
  // Factor 1 starts the fit from the background as loaded.
  fit.FitParam[FitBkgScale] = 1;
  bkgDefined = true;
}

// Moving on to the peaks does not require a background; FitRefusal tests bkgDefined when the fit
// is started.
void PeakFit::QuitBkg() {
  c.peaksFrameVisible = true;
  c.bkgFrameVisible = false;
  // The drawing ends here: later clicks belong to the peaks.
  if (f.BkgDrawMode) {
    f.BkgDrawMode = False;
    f.ClickCount = 0;
    c.selectionConfirmVisible = false;
  }
}

void PeakFit::QuitPeaks() {
  // Peak selection ends with its frame: later clicks take no peak, the
  // read-out runs again and the peak cursor goes.
  f.PeakSelectMode = False;
  c.peakCursorLine.visible = false;
  c.peakCursorLine.place(0, 0, 1, 1);
  c.cursor = FitCursor::Default;
  c.showParamEnabled = true;
  c.peaksFrameVisible = false;
  c.fitFrameVisible = true;
  // Start and Save stay off until ParametersConfirmed turns them on.
  c.startFitEnabled = false;
  c.saveEnabled = false;
}

void PeakFit::SelectPeaks() {
  if (f.PeakLimitReached || fit.NFitPeaks >= MaxFitPeaks) return;
  c.peakCursorLine.visible = true;
  f.PeakSelectMode = True;
  c.cursor = FitCursor::Cross;
  c.peakCursorLine.place(0, 15, 0, 90);
}

// Gives the higher end of the interval holding x, without interpolation: ends of 40 and 55 give
// 55. When x falls on a point shared by two intervals, the later one decides. Outside the profile
// h is left as it was, so the caller must set it first.
void PeakFit::GetProfileHeightAt(float& h, float x) const {
  const ProfileBuffer& p = store.Buf[b];
  const int n = PointCount(p.NPtsTemp);
  for (int i = 2; i <= n; ++i) {
    const float a = p.XTemp[i - 1].f(), z = p.XTemp[i].f();
    if (a <= x && x <= z) h = std::max(p.YTemp[i - 1].f(), p.YTemp[i].f());
  }
}

// ComputeBkgLine has moved the start of the line to RangeMin, so the distance from RangeMin is the
// right argument for its slope.
float PeakFit::BkgUnderPeak(float x) const {
  if (fit.BkgIsPolynomial)
    return static_cast<float>(static_cast<double>(fit.BkgLine[2]) *
                                  (static_cast<double>(x) - f.RangeMin) +
                              fit.BkgLine[1]);
  return FitBkgAt(fit, f.NData, x);
}

// Draws an equal mix of Gaussian and Lorentzian with full width w at half height. Half a width
// from x0 the exponential gives 0.5 and the Lorentzian 1 / (1 + 1) = 0.5, so a peak of height 100
// stands 50 above the background there.
void PeakFit::DrawPeakPreview(float x0, float I, float w, float bkg, PreviewPen pen,
                              Canvas& pic) const {
  const PlotGeometry& g = store.Plot;
  const float sigma = static_cast<float>(w / (2.0 * std::sqrt(std::log(2.0))));
  const float cc = static_cast<float>(2.0 / w);
  const double base = Base();
  for (int i = 1; i <= f.NData; ++i) {
    const double d = std::fabs(static_cast<double>(fit.FitX[i]) - x0);
    // Beyond six widths the Lorentzian half is below 0.5 / 145, about 0.3 percent of the height,
    // and is not drawn.
    if (d > 6.0 * w) continue;
    // The background is taken anew for each point, so a sloping one carries the peak; the value
    // passed in is overwritten.
    bkg = fit.BkgIsPolynomial
              ? static_cast<float>(static_cast<double>(fit.BkgLine[2]) *
                                       (static_cast<double>(fit.FitX[i]) - f.RangeMin) +
                                   fit.BkgLine[1])
              : fit.FitBkg[i];
    const double ds = d / sigma;
    const float y = static_cast<float>(
        I * (0.5 * std::exp(-ds * ds) + 0.5 / (1.0 + static_cast<double>(cc) * cc * d * d)) +
        bkg);
    pic.pset(g.PlotLeft.v + g.XScale.v * (fit.FitX[i] - f.RangeMin), base + g.YScale.v * y,
             pen == PreviewPen::Draw ? kRed : kWhite);
  }
}

// Marks the peak, then asks for a width until the user accepts the preview, and only then stores
// the peak. Clicked and listed peaks both come through here. Nothing is written to the parameters
// before the loop ends.
void PeakFit::TakePeak(float x, float hr, double markerX, Canvas& pic) {
  if (fit.NFitPeaks >= MaxFitPeaks) return;
  const PlotGeometry& g = store.Plot;
  const double ytop = Base() + g.YScale.v * hr;
  pic.line(markerX, ytop + 3, markerX, std::min(ytop + 13, g.FrameTop.v), kBlue);
  const std::string sep = ui.decimalSeparator();
  float w = 0, height = 0;
  for (;;) {
    const std::string answer = ui.inputBox(kWidthPrompt, "FWHM", "");
    if (answer.empty()) continue;
    const std::optional<double> typed = ParseOneNumber(answer, sep);
    if (!typed) {
      RefuseNotANumber(ui, answer);
      continue;
    }
    // Rounded before it is tested, so 0.0004 becomes 0 and is refused like any other width that is
    // not above 0.
    w = static_cast<float>(RoundHalfEven(*typed, 3));
    if (!(w > 0.0f)) {
      ui.message(kZeroWidthMessage, "FWHM", MsgButtons::Ok, MsgIcon::Exclamation);
      continue;
    }
    // The height is worked out once; the preview gets copies.
    const float bkg = BkgUnderPeak(x);
    // The model adds the background separately, so the intensity is counted from it: a profile
    // height of 120 over a background of 20 gives 100.
    height = hr - bkg;
    DrawPeakPreview(x, height, w, bkg, PreviewPen::Draw, pic);
    if (ui.message("OK?", "Peak's FWHM", MsgButtons::YesNo, MsgIcon::Question) ==
        MsgAnswer::Yes)
      break;
    // Must get the same arguments as the drawing before it, so that the same dots are turned
    // white.
    DrawPeakPreview(x, height, w, bkg, PreviewPen::Wipe, pic);
  }
  fit.NFitPeaks = static_cast<std::int16_t>(fit.NFitPeaks + 1);
  const int n = fit.NFitPeaks;
  // The last free place is taken: selection ends and both ways of adding peaks are switched off.
  if (n >= MaxFitPeaks) {
    ui.message(kTwelvePeaks, "End input", MsgButtons::Ok, MsgIcon::None);
    f.PeakLimitReached = 1;
    f.PeakSelectMode = False;
    c.peakCursorLine.visible = false;
    c.peakCursorLine.place(0, 0, 1, 1);
    c.selectPeaksEnabled = c.loadPeaksEnabled = false;
  }
  f.SelectedPeaksText = IntText(n);
  c.selectedPeaksText = f.SelectedPeaksText + " selected peaks";
  // The start values match the accepted preview: the same width on both sides and an even mix of
  // the two shapes. The fit may later change each side by itself.
  fit.FitParam[PeakSlot(n, 1)] = x;
  fit.FitParam[PeakSlot(n, 2)] = height;
  fit.FitParam[PeakSlot(n, 3)] = w;
  fit.FitParam[PeakSlot(n, 4)] = w;
  fit.FitParam[PeakSlot(n, 5)] = 0.5f;
  fit.FitParam[PeakSlot(n, 6)] = 0.5f;
}

// Offers the buffer's listed peaks that lie in the range, in list order, until the places are
// full. Each goes through TakePeak, so the user gives a width for every one taken.
void PeakFit::LoadPeaks(Canvas& pic) {
  const ProfileBuffer& p = store.Buf[b];
  const std::string sep = ui.decimalSeparator();
  const PlotGeometry& g = store.Plot;
  const int n = std::clamp<int>(p.NPeaks, 0, MaxPeaks);
  for (int j = 1; j <= n; ++j) {
    if (f.PeakLimitReached == 1 || fit.NFitPeaks >= MaxFitPeaks) continue;
    // Positions are rounded before the range test: channels to one decimal, angles to three.
    const float x = IsChannelProfile(p)
                        ? static_cast<float>(RoundHalfEven(PeakValue(p.PeakChan[j], sep), 1))
                        : static_cast<float>(RoundHalfEven(PeakValue(p.PeakPos[j], sep), 3));
    if (x < f.RangeMin || x > f.RangeMax) continue;
    const float hr = static_cast<float>(RoundHalfEven(PeakValue(p.PeakInt[j], sep), 2));
    TakePeak(x, hr, g.PlotLeft.v + g.XScale.v * (x - f.RangeMin), pic);
  }
  // The count in NFitPeaks still bars further peaks after this, both in SelectPeaks and in
  // TakePeak.
  f.PeakLimitReached = 0;
}

void PeakFit::ParametersConfirmed() {
  c.startFitEnabled = true;
  c.saveEnabled = true;
  // New parameters start a new fit.
  fit.FitRunning = False;
  fit.FitStopRequested = False;
}

// Changed parameters must be confirmed before another start. Clearing both flags also keeps an old
// fit from being continued or stopped on the new values.
void PeakFit::ParametersChanged() {
  c.startFitEnabled = false;
  fit.FitRunning = False;
  fit.FitStopRequested = False;
}

// Returns the first reason not to start, or nothing when the fit may run. The values, background,
// widths and point count are tested first, because the last test evaluates the model itself.
std::optional<std::string> PeakFit::FitRefusal() const {
  const int npeaks = std::clamp<int>(fit.NFitPeaks, 0, MaxFitPeaks);
  // Only parameters the model reads can block the fit: with two peaks and a drawn background these
  // are slots 1 to 12 and A to D, so a leftover value elsewhere does no harm.
  auto used = [&](int q) {
    if (q >= 1 && q <= 6 * npeaks) return true;
    if (fit.BkgIsPolynomial) return q >= FitBkgA && q <= FitBkgD;
    return q == FitBkgScale;
  };
  for (int q = 1; q <= FitParamCount; ++q)
    if (used(q) && !std::isfinite(fit.FitParam[q]))
      return "The " + ParamName(q) +
             " is too large or not a number. Give it again in the parameter window.";
  if (!bkgDefined)
    return std::string(
        "No background has been defined for this fit: draw or load a background before "
        "the fit.");
  for (int k = 1; k <= fit.NFitPeaks; ++k)
    if (!(fit.FitParam[PeakSlot(k, 3)] > 0.0f) || !(fit.FitParam[PeakSlot(k, 4)] > 0.0f))
      return "The FWHM of peak " + IntText(k) + " is 0 or less.";
  const int nfit = std::clamp<int>(fit.NFit, 0, FitParamCount);
  // Equality is refused too: ten refined parameters need at least eleven points.
  if (nfit > 0 && f.NData <= nfit)
    return "The fit range holds " + IntText(f.NData) + " points; refining " + IntText(nfit) +
           " parameters needs more points than that.";
  // A refined parameter that no fit point depends on.
  FitIndexList list{};
  int m = 0;
  for (int j = 1; j <= nfit; ++j)
    if (fit.FitList[j] >= 1 && fit.FitList[j] <= FitParamCount) list[++m] = fit.FitList[j];
  // With nothing refined there is no parameter left to test.
  if (m == 0) return std::nullopt;
  auto alpha = std::make_unique<FitMatrix>();
  FitVector beta{};
  float chisq = 0;
  FitNormalEquations(fit, f.NData, fit.FitParam, FitParamCount, list, m, *alpha, beta,
                     FitDeclaredDim, chisq);
  std::string dead;
  // A diagonal entry is the sum of squared derivatives over the fit points. It is 0 when no point
  // reacts to the parameter, such as the left width of a peak with no point on its left side, and
  // the matrix would then be singular.
  for (int j = 1; j <= m; ++j)
    if ((*alpha)(j, j) == 0.0f) dead += (dead.empty() ? "" : ", ") + ParamName(list[j]);
  if (!dead.empty())
    return "These refined parameters cannot change the fitted profile: " + dead +
           ". Untick them in the parameter window.";
  return std::nullopt;
}

// Negated tests count a NaN width as out of range as well.
std::optional<std::string> PeakFit::WidthLeftItsRange() const {
  for (int k = 1; k <= std::clamp<int>(fit.NFitPeaks, 0, MaxFitPeaks); ++k)
    if (!(fit.FitParam[PeakSlot(k, 3)] > 0.0f) || !(fit.FitParam[PeakSlot(k, 4)] > 0.0f))
      return "The FWHM of peak " + IntText(k) + " is 0 or less.";
  return std::nullopt;
}

// Wraps one engine step so that it can be undone. The engine judges a step by chi-square alone and
// may accept one that brings a width to 0 or below; parameters, equations and damping then have to
// go back together, or the next step would start from equations of another point.
FitStepResult PeakFit::StepWithinRange() {
  // What a step that leaves the range must give back.
  const FitVector param = fit.FitParam;
  const float chiPrev = fit.ChiSqPrev, lambda = engine.FitLambda;
  const bool init = engine.FitLambda < 0;
  const int nfit = std::clamp<int>(fit.NFit, 0, FitVectorSize);
  std::vector<float> alpha, beta;
  // An initialising call has no earlier equations worth keeping; they are worked out again below
  // if needed.
  if (!init) {
    // Only the refined block is kept, packed by rows: with nfit 3, element (2, 3) lies at index 1
    // * 3 + 2 = 5.
    alpha.reserve(static_cast<std::size_t>(nfit) * nfit);
    for (int j = 1; j <= nfit; ++j)
      alpha.insert(alpha.end(), engine.FitAlpha.row(j) + 1, engine.FitAlpha.row(j) + nfit + 1);
    beta.assign(engine.FitBeta.begin() + 1, engine.FitBeta.begin() + nfit + 1);
  }
  const FitStepResult r = FitMarquardtStep(fit, engine, f.NData);
  // Any other result left the parameters where they were, so there is no width to check.
  if (r != FitStepResult::Accepted) {
    TellFitStepResult(ui, r);
    return r;
  }
  const std::optional<std::string> why = WidthLeftItsRange();
  if (!why) return r;
  // The step is taken back as a rejected one: the last parameters whose
  // widths were above 0 stay, and a further click damps harder.
  fit.FitParam = param;
  if (init) {
    // The fit stays initialised on the parameters it started from.
    float start = 0;
    // The accepted step left the equations of the trial point in the engine, so they are built
    // again for the restored parameters.
    FitNormalEquations(fit, f.NData, fit.FitParam, engine.FitMA, fit.FitList, nfit,
                       engine.FitAlpha, engine.FitBeta, engine.FitNCA, start);
    fit.ChiSqPrev = start;
    engine.FitChiSq = start;
    // What a rejected first step would leave: the engine starts at 0.001 and a rejection
    // multiplies by ten.
    engine.FitLambda = 0.01f;
  } else {
    fit.ChiSqPrev = chiPrev;
    engine.FitChiSq = chiPrev;
    // Taken from the saved value, as the accepted step has already divided the current one by ten:
    // from 0.001 the engine went to 0.0001, and this sets 0.01.
    engine.FitLambda = std::min(lambda * 10.0f, FitLambdaMax);
    for (int j = 1; j <= nfit; ++j) {
      std::copy_n(alpha.begin() + static_cast<std::ptrdiff_t>(j - 1) * nfit, nfit,
                  engine.FitAlpha.row(j) + 1);
      engine.FitBeta[j] = beta[static_cast<std::size_t>(j - 1)];
    }
  }
  ui.message(*why + "\nThe cycles are stopped with the last parameters whose widths were above 0.",
             "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
  return FitStepResult::LeftRange;
}

// Makes up to five steps and reports progress before each. The sixth pass only shows the progress
// and leaves. Rejected steps do not end the loop, since each one raises the damping for the next.
void PeakFit::RunCycles(const std::function<void()>& progress) {
  const std::string sep = ui.decimalSeparator();
  for (auto& t : cyc.CycleChiSqText) t.clear();
  cyc.FitCycle = 0;
  for (;;) {
    ++cyc.FitCycle;
    // The bar grows by 400 a cycle: 400 in the first, 2000 in the fifth.
    c.progressEnd = cyc.FitCycle / 5.0 * 2000.0;
    if (progress) progress();
    if (cyc.FitCycle > 5) break;
    const FitStepResult r = StepWithinRange();
    if (r == FitStepResult::LeftRange) break;
    // After a rejected step the engine has put back the previous chi-square, so the text repeats
    // the last accepted value.
    cyc.CycleChiSqText[cyc.FitCycle] = SingleText(engine.FitChiSq, sep);
    if (r == FitStepResult::NonFinite)
      ui.message(kNonFiniteMessage, "Error", MsgButtons::Ok, MsgIcon::Critical);
    if (r == FitStepResult::NonFinite || r == FitStepResult::SingularMatrix ||
        r == FitStepResult::ImproperPermutation)
      break;
  }
  // Reached from every exit of the loop, so the busy state and the bar are reset after a failure
  // too.
  cyc.FitCycle = 0;
  ui.setBusy(false);
  c.progressEnd = 2;
  if (progress) progress();
}

// One button, three paths: a requested stop makes the final pass and draws, a fit not yet running
// is checked and initialised before its cycles, and a running one simply gets up to five more.
StartFitOutcome PeakFit::StartFit(Canvas& pic, const std::function<void()>& progress) {
  // The engine refuses a smaller FitMA as an improper permutation, so both sizes are set before
  // any step.
  engine.FitMA = FitParamCount;
  engine.FitNCA = FitDeclaredDim;
  // Tested before FitRunning, because RequestStop clears that flag too and the fit would otherwise
  // start afresh instead of ending.
  if (fit.FitStopRequested) {
    // Damping 0 tells the engine to move nothing and to fill the covariance and FitYCalc, which
    // DrawFitCurves needs.
    engine.FitLambda = 0;
    TellFitStepResult(ui, FitMarquardtStep(fit, engine, f.NData));
    fit.FitStopRequested = False;
    c.startFitEnabled = false;
    pic.cls();
    c.bkgLine.place(0, 0, 1, 1);
    c.bkgLine.visible = false;
    if (DrawPlotFrame(store, ui.decimalSeparator(), pic, b, f.RangeMin, f.RangeMax,
                      store.Plot.PlotYMin.v, store.Plot.PlotYMax.v) != FrameStatus::Drawn)
      TellNullWindow(ui, kNullWindowMessage);
    DrawFitCurves(pic);
    return StartFitOutcome::Stopped;
  }
  if (!fit.FitRunning) {
    if (std::optional<std::string> why = FitRefusal()) {
      ui.message(*why, "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
      ClearCycleTexts();
      return StartFitOutcome::Refused;
    }
    ui.setBusy(true);
    c.progressVisible = true;
    c.progressEnd = 2;
    fit.FitRunning = True;
    // A negative damping makes the engine initialise and also take a step, so a first click makes
    // one step ahead of the cycles.
    engine.FitLambda = -1;
    const FitStepResult r = StepWithinRange();
    if (r == FitStepResult::NonFinite || r == FitStepResult::SingularMatrix ||
        r == FitStepResult::ImproperPermutation || r == FitStepResult::LeftRange) {
      // LeftRange: initialised on the start values, no cycle made.
      if (r == FitStepResult::NonFinite)
        ui.message(kNonFiniteMessage, "Error", MsgButtons::Ok, MsgIcon::Critical);
      // Nothing to show of this fit.
      ClearCycleTexts();
      ui.setBusy(false);
      c.progressVisible = false;
      // The damping is still negative only when the engine failed before its equations were ready.
      // Otherwise the fit stays running and the next click continues it.
      if (engine.FitLambda < 0) {
        // Not initialised: the next click starts afresh.
        fit.FitRunning = False;
        return StartFitOutcome::Refused;
      }
      cyc.ChiSqStartText = SingleText(engine.FitChiSq, ui.decimalSeparator());
      return StartFitOutcome::Cycled;
    }
    // The chi-square after the initialising call's own step, or the starting one if that step was
    // rejected.
    cyc.ChiSqStartText = SingleText(engine.FitChiSq, ui.decimalSeparator());
  } else {
    ui.setBusy(true);
  }
  RunCycles(progress);
  return StartFitOutcome::Cycled;
}

void PeakFit::ClearCycleTexts() {
  cyc.ChiSqStartText.clear();
  for (auto& t : cyc.CycleChiSqText) t.clear();
  cyc.FitCycle = 0;
}

// Only sets the flags; the final pass and the drawing happen in the next StartFit.
void PeakFit::RequestStop() {
  fit.FitRunning = False;
  fit.FitStopRequested = True;
  c.progressVisible = false;
}

// Draws data, fitted profile, their difference and the background over the fit points. FitYCalc
// must come from a final pass, since ordinary steps do not fill it.
void PeakFit::DrawFitCurves(Canvas& pic) {
  const PlotGeometry& g = store.Plot;
  const double base = Base();
  const bool poly = fit.BkgIsPolynomial != False;
  auto bkgAt = [&](int i) -> float {
    if (poly) {
      // The cubic runs in the distance from the start of the line: with A = 90, B = 2, C = D = 0
      // and start 15, x = 20 gives 90 + 2 * 5 = 100.
      const double t = static_cast<double>(fit.FitX[i]) - fit.BkgLine[0];
      return static_cast<float>(fit.FitParam[FitBkgA] + fit.FitParam[FitBkgB] * t +
                                fit.FitParam[FitBkgC] * t * t +
                                fit.FitParam[FitBkgD] * t * t * t);
    }
    return static_cast<float>(static_cast<double>(fit.FitBkg[i]) * fit.FitParam[FitBkgScale]);
  };
  auto Y = [&](double v) { return static_cast<float>(g.YScale.v * v + base); };
  for (int i = 2; i <= f.NData; ++i) {
    const float x1 = static_cast<float>(g.PlotLeft.v + g.XScale.v * (fit.FitX[i - 1] - f.RangeMin));
    const float x2 = static_cast<float>(g.PlotLeft.v + g.XScale.v * (fit.FitX[i] - f.RangeMin));
    const float d1 = Y(fit.FitY[i - 1]), d2 = Y(fit.FitY[i]);
    const float c1 = Y(fit.FitYCalc[i - 1]), c2 = Y(fit.FitYCalc[i]);
    const double top = g.PlotTop.v;
    // Data and fit are drawn as a pair: if one of the four ends lies above the plot, both segments
    // are left out. The difference and the background are drawn regardless.
    if (d1 <= top && d2 <= top && c1 <= top && c2 <= top) {
      pic.line(x1, d1, x2, d2, kBlack);
      pic.line(x1, c1, x2, c2, kRed);
    }
    pic.line(x1, Y(static_cast<double>(fit.FitY[i - 1]) - fit.FitYCalc[i - 1]), x2,
             Y(static_cast<double>(fit.FitY[i]) - fit.FitYCalc[i]), kBlue);
    pic.line(x1, Y(bkgAt(i - 1)), x2, Y(bkgAt(i)), kMagenta);
  }
}

}  // namespace torvel
