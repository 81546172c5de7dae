/*
 * Runs the commands of a window that smooths, Fourier-filters or removes the background of one
 * buffer's profile, and redraws its figure after them. ManipDrawFigure binds the window to a
 * buffer and records the plot window and scale that later redraws and the mouse read-out depend
 * on, so it has to come first. Curve values come from the store: YTemp is the working profile,
 * YPerm feeds the transform, and Bkg and NetProfile hold the background results. Because those
 * results and the Fourier data can belong to another profile, ownership tests guard their use.
 * Each mode switches off buttons that its quit command switches on again.
 */
#include "processing/manipulation.h"

#include <algorithm>
#include <cmath>

#include "display/plot_frame.h"
#include "display/print_figure.h"
#include "display/profile_drawing.h"
#include "platform/ui.h"
#include "processing/background.h"
#include "processing/smoothing.h"
#include "shell/number_box.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

using B = ManipButton;

ProfileBuffer& Buf(ProfileStore& s, const ManipState& st) { return Buf(s, st.b); }

// The number of points the commands work on.
int Points(ProfileStore& s, const ManipState& st) {
  // Commands calculate over NPtsPerm, while the loops that draw YTemp or Bkg run to NPtsTemp. Keep
  // the two counts apart when adding a command.
  return PointCount(Buf(s, st).NPtsPerm);
}

// The frame of this window: drawn, its geometry kept for the read-out.
void Frame(ProfileStore& s, Ui& ui, ManipState& st, Canvas& pic, double xmin, double xmax,
           double ymin, double ymax) {
  // DrawPlotFrame leaves the geometry in the shared s.Plot. It is copied at once, so that the
  // mouse functions measure against this window's own last frame, whatever is plotted through the
  // store afterwards.
  if (DrawPlotFrame(s, ui.decimalSeparator(), pic, st.b, xmin, xmax, ymin, ymax) !=
      FrameStatus::Drawn)
    TellNullWindow(ui, kNullWindowMessage);
  st.fig = s.Plot;
  st.figNegY = s.Buf[st.b].NegY;
  // A refused frame leaves no scale that turns the mouse into data.
  st.figValid = xmax != xmin && st.fig.XScale.v != 0 && st.fig.YScale.v != 0;
}

// The height on screen of intensity 0: the zero line when the frame was drawn for a profile with
// negative values, otherwise the bottom edge of the plot.
double Base(const ManipState& st) {
  return st.figNegY == 1 ? st.fig.YZero.v : st.fig.PlotBottom.v;
}

// One segment on screen, left out when an end lies above the plot area.
void Segment(Canvas& pic, const ManipState& st, double X1, double v1, double X2, double v2,
             VbColor c) {
  // The canvas has y upward, so intensity is added to the base. With base 10, scale 0.5 and plot
  // top 100, v = 200 lands at 110 and the whole segment is dropped, not cut at the edge. Only the
  // top is tested here; limits in x are the caller's business.
  const double base = Base(st);
  const double Y1 = base + st.fig.YScale.v * v1, Y2 = base + st.fig.YScale.v * v2;
  if (Y1 > st.fig.PlotTop.v || Y2 > st.fig.PlotTop.v) return;
  pic.line(X1, Y1, X2, Y2, c);
}

// xmin must be the left end the current frame was drawn with, or the curve is shifted against the
// axis. With PlotLeft 20, XScale 2 and xmin 10, x = 15 lands at 20 + 2 * 5 = 30.
double FigX(const ManipState& st, double x, double xmin) {
  return st.fig.PlotLeft.v + st.fig.XScale.v * (x - xmin);
}

// The background curve of the window's buffer: zero where the result in
// Bkg belongs to another profile.
float BkgOf(const ProfileStore& s, const ManipState& st, int i) {
  // Returning 0 instead of refusing lets the drawing loops run without a test of their own; the
  // curve then lies on the zero level.
  if (!BkgBelongsTo(s, st.b)) return 0.0f;
  return s.Bkg[i];
}
bool HasBackground(const ProfileStore& s, const ManipState& st) {
  // The gate of rescaling, subtracting and saving. Ownership alone is not enough: the result must
  // also contain points.
  return BkgBelongsTo(s, st.b) && s.BkgPoints > 0;
}

// Whether the Fourier data were computed from the window's buffer as it is
// now.
bool OwnDft(const ProfileStore& s, const ManipState& st, const ManipFields& f) {
  // IsBuffer has to be tested first, since the rest indexes s.Buf with st.b. The generation
  // catches a buffer that was refilled with the same number of points, which the buffer number and
  // point count alone would accept.
  return IsBuffer(st.b) && f.dft.belongsTo(st.b, s.Buf[st.b].NPtsPerm, s.Buf[st.b].Generation);
}

// The run length of the dashed background.
int DashRun(int n) {
  // The more points share the plot width, the shorter each segment is, so the run grows to keep
  // the dashes visible: 499 points give 2, 500 give 4, 3500 and more give 10.
  if (n < 500) return 2;
  if (n < 1500) return 4;
  if (n < 2500) return 6;
  if (n < 3500) return 8;
  return 10;
}

// The dashed background of points 1..n: runs of DashRun(n) segments in the
// background colour and as many in white; seg(i, v1, v2, colour) draws the
// segment from point i - 1 (intensity v1) to point i (v2).
template <class Seg>
void DashedBackground(const ProfileStore& s, const ManipState& st, const ManipFields& f, int n,
                      Seg seg) {
  // The segment that flips the colour restarts the count at 0, not 1. With r = 2 the segments
  // ending at points 2 and 3 are coloured, those ending at 4 to 6 white, those at 7 to 9 coloured
  // again.
  const int r = DashRun(n);
  int c = 0, sign = 1;
  for (int i = 2; i <= n; ++i) {
    if (++c > r) {
      c = 0;
      sign = -sign;
    }
    seg(i, BkgOf(s, st, i - 1), BkgOf(s, st, i), sign >= 0 ? f.CurveColour[2] : kWhite);
  }
}

// The full figure: frame of the profile window, the dashed background
// (when `withBkg`), the profile.
void FullFigure(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic,
                bool withBkg) {
  // Depends on winXMin to winYMax as ManipDrawFigure stored them. It also ends a zoom, because x0
  // and zoomShown go back to the full figure.
  pic.cls();
  Frame(s, ui, st, pic, st.winXMin, st.winXMax, st.winYMin, st.winYMax);
  st.x0 = Buf(s, st).XMinTemp.v;
  st.zoomShown = false;
  const ProfileBuffer& p = Buf(s, st);
  const int n = PointCount(p.NPtsTemp);
  // The background goes first: its white dashes paint over whatever lies below them and would cut
  // gaps into a profile drawn earlier.
  if (withBkg) {
    DashedBackground(s, st, f, n, [&](int i, double v1, double v2, VbColor c) {
      Segment(pic, st, FigX(st, p.XPerm[i - 1].v, st.winXMin), v1,
              FigX(st, p.XPerm[i].v, st.winXMin), v2, c);
    });
  }
  for (int i = 2; i <= n; ++i)
    Segment(pic, st, FigX(st, p.XPerm[i - 1].v, st.winXMin), p.YTemp[i - 1].v,
            FigX(st, p.XPerm[i].v, st.winXMin), p.YTemp[i].v, f.CurveColour[1]);
}

// Filtering and the inverse need coefficients that match the buffer as it is now; saving needs a
// back-transformed profile as well. Call this after anything that changes the buffer, its content
// or the Fourier data.
void RefreshDftButtons(ProfileStore& s, ManipState& st, ManipFields& f) {
  const bool own = OwnDft(s, st, f);
  st.view.set(B::Filter, own);
  st.view.set(B::DftInv, own);
  st.view.set(B::DftSave, own && f.dft.hasInverse);
}

std::string Num(float v, Ui& ui) { return SingleText(v, ui.decimalSeparator()); }

}  // namespace

// The values hold red in the low byte, then green, then blue: 255 is 0x0000FF, red, and 16776960
// is 0xFFFF00, green plus blue. The comparison is exact, so "red" in lower case returns keep.
VbColor PrintColour(const std::string& name, VbColor keep) {
  if (name == "Black") return 0;
  if (name == "Red") return 255;
  if (name == "Cyano") return 16776960;
  if (name == "Blue") return 16711680;
  if (name == "Green") return 65280;
  return keep;
}

// Window ---------------------------------------------------------------

void ManipLoad(ProfileStore& s, ManipState& st, ManipFields& f, int b) {
  // The new state has every button enabled and no valid figure, hence the refresh at the end. The
  // Fourier data in f are left alone, so reopening the same unchanged buffer offers its
  // coefficients again.
  st = ManipState{};
  st.b = b;
  if (IsBuffer(b)) st.generation = s.Buf[b].Generation;
  f.ZoomActive = false;
  f.ZoomDragging = false;
  RefreshDftButtons(s, st, f);
}

int ManipDrawFigure(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic, int b) {
  // The buffer number is checked before s.Buf is indexed. Rebinding drops the mode, zoom and
  // button states, which described the former content.
  if (b != st.b || (IsBuffer(b) && s.Buf[b].Generation != st.generation)) ManipLoad(s, st, f, b);
  if (!IsBuffer(b)) return 1;
  pic.cls();
  const ProfileDrawing d =
      DrawProfile(s, ui.decimalSeparator(), pic, b, ProfileWindow::Manipulation);
  if (d.frameRefused) TellNullWindow(ui, kNullWindowMessage);
  if (!d.failed) {
    st.fig = s.Plot;
    st.figNegY = s.Buf[b].NegY;
    // Both scales are divisors in the mouse functions, so a zero in either makes the figure
    // unusable for them.
    st.figValid = st.fig.XScale.v != 0 && st.fig.YScale.v != 0;
  }
  // Done before the early return, so that the Fourier buttons are right even when the figure was
  // refused.
  RefreshDftButtons(s, st, f);
  if (d.failed) return 1;
  // The plot window is remembered only from a successful drawing; the full redraws and the
  // printout take their limits from these four values.
  st.winXMin = s.Plot.PlotXMin.v;
  st.winXMax = s.Plot.PlotXMax.v;
  st.winYMin = s.Plot.PlotYMin.v;
  st.winYMax = s.Plot.PlotYMax.v;
  st.x0 = s.Buf[b].XMinTemp.v;
  st.zoomShown = false;
  ManipView& v = st.view;
  v.info = d.info;
  return 0;
}

void ManipMouseDown(ProfileStore& /*s*/, ManipState& st, ManipFields& f, double x, double y) {
  // Dragging is noted even when the figure is not valid; the functions that follow the mouse test
  // figValid themselves.
  if (f.ZoomActive) f.ZoomDragging = true;
  // A new press withdraws the OK offered for the previous rectangle.
  st.view.selectionConfirmVisible = false;
  if (!f.ZoomActive || !st.figValid) return;
  st.view.pointer = Pointer::Cross;
  const PlotGeometry& g = st.fig;
  x = std::clamp(x, g.PlotLeft.v, g.PlotRight.v);
  y = std::clamp(y, g.PlotBottom.v, g.PlotTop.v);
  RubberBand& r = st.view.shape;
  // The band hangs down from its top-left corner, its lower edge at top - height. The size left
  // from the last drag is trimmed to the plot: with the right edge at 100, a press at 90 cuts a
  // width of 20 to 10.
  r.left = x;
  r.top = y;
  if (r.left + r.width > g.PlotRight.v) r.width = g.PlotRight.v - r.left;
  if (r.top - r.height < g.PlotBottom.v) r.height = r.top - g.PlotBottom.v;
  r.width = std::max(0.0, r.width);
  r.height = std::max(0.0, r.height);
}

void ManipMouseMove(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, double x, double y) {
  if (!st.figValid || !IsBuffer(st.b) || st.fig.XScale.v == 0 || st.fig.YScale.v == 0) return;
  const PlotGeometry& g = st.fig;
  // Positions outside the plot are pulled to its edge, so the read-out and the band stay within
  // the axes.
  if (x > g.PlotRight.v) x = g.PlotRight.v;
  if (y > g.PlotTop.v) y = g.PlotTop.v;
  if (x < g.PlotLeft.v) x = g.PlotLeft.v;
  if (y < g.PlotBottom.v) y = g.PlotBottom.v;
  const ProfileBuffer& p = Buf(s, st);
  // The inverse of FigX, with x0 as the left end of the figure shown. With x0 = 10, PlotLeft 20
  // and XScale 2, a pointer at 30 reads 15.
  const float xv = static_cast<float>(st.x0 + (x - g.PlotLeft.v) / g.XScale.v);
  st.view.xReadout = "x = " + Num(static_cast<float>(RoundHalfEven(xv, 3)), ui);
  const double base = p.YMinTemp.v < 0 ? g.YZero.v : g.PlotBottom.v;
  st.view.yReadout = "y = " + Num(static_cast<float>((y - base) / g.YScale.v), ui);
  if (f.ZoomDragging && f.ZoomActive) {
    RubberBand& r = st.view.shape;
    // Only the width follows the pointer, and dragging left of the start gives 0. The height is
    // set to reach the plot bottom from the point of the press, since the zoom takes its lower
    // limit from the profile and not from the mouse.
    r.width = std::max(0.0, x - r.left);
    r.height = std::max(0.0, r.top - g.PlotBottom.v);
  }
}

void ManipMouseUp(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, double x, double /*y*/) {
  // Cleared before any return, so that a release that is not evaluated cannot leave a drag going.
  f.ZoomDragging = false;
  if (!f.ZoomActive || !st.figValid || !IsBuffer(st.b)) return;
  if (st.fig.XScale.v == 0 || st.fig.YScale.v == 0) return;
  ProfileBuffer& p = Buf(s, st);
  const PlotGeometry& g = st.fig;
  st.view.pointer = Pointer::Arrow;
  float xmax = static_cast<float>(st.x0 + (x - g.PlotLeft.v) / g.XScale.v);
  if (xmax > p.XMaxTemp.v) xmax = p.XMaxTemp.f();
  double d = st.view.shape.left - g.PlotLeft.v;
  // A start within 0.004 mm of the left edge counts as the edge itself, so that xmin comes out as
  // x0 and not slightly beside it.
  if (std::fabs(d) < 0.004) d = 0;
  const float xmin = static_cast<float>(st.x0 + d / g.XScale.v);
  const float ytop = static_cast<float>((st.view.shape.top - g.PlotBottom.v) / g.YScale.v);
  // The limits are compared after rounding to three decimals: 20.1001 and 20.1004 both become
  // 20.1, and such a band is refused as having no width.
  const float rxmin = static_cast<float>(RoundHalfEven(xmin, 3));
  const float rxmax = static_cast<float>(RoundHalfEven(xmax, 3));
  // A rectangle without width or height gives no window to draw: OK is
  // not offered for it and nothing changes.
  if (!(rxmax > rxmin) || !(ytop > p.YMinTemp.f())) return;
  st.view.selectionConfirmVisible = true;
  f.ZoomWinXMax = rxmax;
  f.ZoomWinXMin = rxmin;
  f.ZoomWinYMax = ytop;
  f.ZoomWinYMin = p.YMinTemp.f();
  // This already changes the buffer in the store, whereas the zoom limits in f wait for
  // ManipZoomOk.
  p.YMaxTemp = Cell(ytop);
  st.view.info.xmin = "xmin " + Num(rxmin, ui);
  st.view.info.xmax = "xmax " + Num(rxmax, ui);
}

// Background -----------------------------------------------------------

namespace {

// The colours are set anew because the Fourier and print commands write other values to the same
// two entries. The buttons switched off here come back through ManipQuitBackground.
void EnterBackgroundMode(ManipState& st, ManipFields& f) {
  f.CurveColour[1] = kBlack;
  f.CurveColour[2] = kRed;
  st.mode = ManipMode::Background;
  st.view.dftFrameVisible = false;
  st.view.smoothingFrameVisible = false;
  st.view.bkgFrameVisible = true;
  st.view.set(B::Main, false);
  st.view.set(B::Smo, false);
  st.view.set(B::Bckg, false);
}

// Draws the curve of a cycle over the figure, in red.
void DrawCycle(ProfileStore& s, ManipState& st, Canvas& pic) {
  const ProfileBuffer& p = Buf(s, st);
  const int n = PointCount(p.NPtsTemp);
  // Positions are measured from XMinTemp, so the figure below must start there too. Segments with
  // an end outside the buffer's x range are skipped, since Segment does not test x.
  const double lo = p.XMinTemp.v, hi = p.XMaxTemp.v;
  for (int i = 2; i <= n; ++i) {
    const double x1 = p.XTemp[i - 1].v, x2 = p.XTemp[i].v;
    if (x1 < lo || x1 > hi || x2 < lo || x2 > hi) continue;
    Segment(pic, st, FigX(st, x1, lo), s.Bkg[i - 1], FigX(st, x2, lo), s.Bkg[i], kRed);
  }
}

}  // namespace

void ManipBackground(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic) {
  if (!IsBuffer(st.b)) return;
  ProfileBuffer& p = Buf(s, st);
  const int n = Points(s, st);
  if (n < MinBkgProfile) {
    ui.message("The profile has fewer than 5 points: no background can be estimated.", "Error",
               MsgButtons::Ok, MsgIcon::Critical);
    return;
  }
  // The mode is entered before the question, so an empty answer leaves the window in background
  // mode with nothing calculated.
  EnterBackgroundMode(st, f);
  int npts = 0;
  for (;;) {
    const std::string answer = ui.inputBox(kBkgPrompt, kBkgTitle, "");
    // XStep is passed along because an answer may be a peak width, which has to be turned into a
    // number of points. Every refused answer shows its message and asks again.
    const BkgWindowAnswer a = ReadBkgWindowAnswer(answer, ui.decimalSeparator(), p.XStep, n);
    if (a.kind == BkgWindowAnswer::Empty) return;
    if (a.kind == BkgWindowAnswer::Points) {
      npts = a.npts;
      break;
    }
    if (a.kind == BkgWindowAnswer::NotANumber)
      RefuseNotANumber(ui, answer);
    else if (a.kind == BkgWindowAnswer::VariableStep)
      ui.message(kVariableStepText, "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
    else
      ui.message(kBkgRangeText, "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
  }
  // Integer division: 30 and 31 points both give a half window of 15.
  const int h = npts / 2;
  f.HalfWindow = h;
  float a = 0, e = 0;
  // Taken once from the profile, before the cycles, and used for the padding in each of them.
  EndMeans(p.YTemp, n, a, e);
  if (!BkgContinues(s, st.b, n)) {
    // A fresh start: what Bkg and NetProfile held belonged to another
    // profile, or there was nothing.
    s.BkgSubtracted = 0;
    s.NetProfile.fill(0);
    ClipFirstEstimate(s, p.YTemp, n);
  }
  // One cycle pads, averages, takes over the curve and draws it on the existing figure. The curve
  // is combined with the profile only if another cycle follows, so the background kept at the end
  // is the last smoothed one. The preset "y" makes plain confirmation repeat, and any answer but Y
  // or y stops.
  for (;;) {
    PadBackground(s, n, npts, a, e);
    RobustAverage(s, n, npts);
    TakeSmoothedCurve(s, st.b, n, npts);
    DrawCycle(s, st, pic);
    const std::string again = ui.inputBox(kRepeatPrompt, kRepeatTitle, "y");
    if (again != "Y" && again != "y") break;
    LowerOfProfileAndCurve(s, p.YTemp, n, npts);
  }
  // Clears the overlaid curves of the single cycles and leaves just the final background, dashed.
  FullFigure(s, ui, st, f, pic, true);
}

void ManipZoom(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic) {
  ManipView& v = st.view;
  // The caption doubles as the state of this two-way button, so its text must match the strings
  // set in ManipZoomOk and ManipZoomCancel exactly.
  if (v.zoomCaption == "Zoom") {
    f.CurveColour[1] = kBlack;
    f.CurveColour[2] = kRed;
    v.dftFrameVisible = false;
    v.dftFrameEnabled = false;
    for (B k : {B::Main, B::Resume, B::Subtr, B::Save, B::Print, B::QuitBckg, B::Bckg, B::Smo})
      v.set(k, false);
    v.shape.visible = true;
    v.shape.left = 3;
    v.shape.top = 3;
    v.pointer = Pointer::Cross;
    // Lets the mouse functions draw the band. The figure itself stays as it is until ManipZoomOk.
    f.ZoomActive = true;
    v.zoomCaption = "Un-zoom";
    return;
  }
  // Un-zoom: back to the full window.
  f.CurveColour[1] = kBlack;
  f.CurveColour[2] = kRed;
  // Smo, Bckg and Main stay off, because the window is still in background mode;
  // ManipQuitBackground releases them.
  for (B k : {B::Save, B::Subtr, B::Print, B::QuitBckg, B::Resume}) v.set(k, true);
  v.shape.visible = false;
  v.shape.left = 3;
  v.shape.top = 3;
  v.pointer = Pointer::Arrow;
  f.ZoomActive = false;
  v.zoomCaption = "Zoom";
  // Drawn without the dashed background, as the solid one follows below.
  FullFigure(s, ui, st, f, pic, false);
  // The background solid, as the zoom draws it.
  const ProfileBuffer& p = Buf(s, st);
  const int n = PointCount(p.NPtsTemp);
  for (int i = 2; i <= n; ++i)
    Segment(pic, st, FigX(st, p.XPerm[i - 1].v, st.winXMin), BkgOf(s, st, i - 1),
            FigX(st, p.XPerm[i].v, st.winXMin), BkgOf(s, st, i), f.CurveColour[2]);
}

void ManipZoomOk(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic) {
  ManipView& v = st.view;
  // The limits live in f, which outlives the window, so the visible confirmation is required too:
  // it shows that they come from a rectangle just drawn.
  if (!v.selectionConfirmVisible || !(f.ZoomWinXMax > f.ZoomWinXMin) ||
      !(f.ZoomWinYMax > f.ZoomWinYMin))
    return;
  f.CurveColour[1] = kBlack;
  f.CurveColour[2] = kRed;
  v.set(B::Zoom, true);
  v.zoomCaption = "Un-zoom";
  for (B k : {B::Resume, B::Subtr, B::Save, B::Print, B::QuitBckg, B::Bckg, B::Main})
    v.set(k, false);
  v.selectionConfirmVisible = false;
  v.shape.visible = false;
  v.shape.width = v.shape.height = 2;
  pic.cls();
  Frame(s, ui, st, pic, f.ZoomWinXMin, f.ZoomWinXMax, f.ZoomWinYMin, f.ZoomWinYMax);
  // The read-out and the next band measure from the zoom's left end. ZoomActive is still set, so a
  // further rectangle can be drawn inside the zoomed figure.
  st.x0 = f.ZoomWinXMin;
  st.zoomShown = true;
  const ProfileBuffer& p = Buf(s, st);
  const int n = PointCount(p.NPtsTemp);
  for (int i = 2; i <= n; ++i) {
    // Skips only segments wholly outside the window. In a window from 20 to 30, a segment from
    // 19.9 to 20.1 is still drawn.
    if (p.XPerm[i - 1].v > f.ZoomWinXMax || p.XPerm[i].v < f.ZoomWinXMin) continue;
    const double X1 = FigX(st, p.XPerm[i - 1].v, f.ZoomWinXMin);
    const double X2 = FigX(st, p.XPerm[i].v, f.ZoomWinXMin);
    Segment(pic, st, X1, p.YTemp[i - 1].v, X2, p.YTemp[i].v, f.CurveColour[1]);
    Segment(pic, st, X1, BkgOf(s, st, i - 1), X2, BkgOf(s, st, i), f.CurveColour[2]);
  }
}

// Gives up the rectangle without a redraw. Main is held off because the window remains in
// background mode.
void ManipZoomCancel(ProfileStore& /*s*/, ManipState& st, ManipFields& f) {
  ManipView& v = st.view;
  f.ZoomActive = false;
  v.set(B::Main, false);
  for (B k : {B::Resume, B::Subtr, B::Save, B::Print, B::QuitBckg}) v.set(k, true);
  v.selectionConfirmVisible = false;
  v.shape.visible = false;
  v.shape.width = 2.38;
  if (v.zoomCaption == "Un-zoom") v.zoomCaption = "Zoom";
}

void ManipRescale(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic) {
  if (!HasBackground(s, st)) {
    ui.message(kNoBackgroundText, "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  const std::optional<double> typed = AskNumber(ui, kRescalePrompt, kRescaleTitle, "0");
  if (!typed) return;  // Cancel: no change
  // The test for a finite value comes after the narrowing: 1e39 is finite as a double but exceeds
  // the range of a float.
  const float k = static_cast<float>(*typed);
  if (!std::isfinite(k)) {
    ui.message(kBadFactorText, "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  RescaleBackground(s, Points(s, st), k);
  FullFigure(s, ui, st, f, pic, true);
}

void ManipSubtract(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic) {
  if (!HasBackground(s, st)) {
    ui.message(kNoBackgroundText, "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  // These commands refer to the profile with its background, which the figure no longer shows.
  // ManipResume switches them on again.
  for (B k : {B::Zoom, B::Print, B::Subtr, B::Res}) st.view.set(k, false);
  ProfileBuffer& p = Buf(s, st);
  // The returned value becomes the lower limit of the frame, since the net profile can lie lower
  // than the window of the original; the upper limit is kept.
  const float m = SubtractBackground(s, p.YTemp, Points(s, st));
  pic.cls();
  Frame(s, ui, st, pic, st.winXMin, st.winXMax, m, st.winYMax);
  st.x0 = p.XMinTemp.v;
  st.zoomShown = false;
  const int n = PointCount(p.NPtsTemp);
  for (int i = 2; i <= n; ++i)
    Segment(pic, st, FigX(st, p.XPerm[i - 1].v, st.winXMin), s.NetProfile[i - 1],
            FigX(st, p.XPerm[i].v, st.winXMin), s.NetProfile[i], f.CurveColour[1]);
}

void ManipResume(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic) {
  // After a subtraction the flag, the buttons and the net profile are put back first, so that the
  // estimate below starts from a figure showing profile and background. Without a subtraction it
  // goes straight to the estimate.
  if (s.BkgSubtracted != 0) {
    s.BkgSubtracted = 0;
    for (B k : {B::Print, B::Zoom, B::Subtr, B::Res}) st.view.set(k, true);
    s.NetProfile.fill(0);
    FullFigure(s, ui, st, f, pic, true);
  }
  ManipBackground(s, ui, st, f, pic);
}

void ManipQuitBackground(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic) {
  ManipView& v = st.view;
  for (B k : {B::Main, B::Smo, B::Bckg, B::Print, B::Zoom, B::Subtr, B::Res}) v.set(k, true);
  // Cleared before the redraw; the background is gone after leaving this mode, so it must be saved
  // earlier if it is wanted.
  ClearBackground(s);
  st.mode = ManipMode::Normal;
  v.bkgFrameVisible = false;
  v.dftFrameVisible = v.smoothingFrameVisible = true;
  v.dftFrameEnabled = v.smoothingFrameEnabled = true;
  FullFigure(s, ui, st, f, pic, false);
}

void ManipPrint(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f,
                const std::function<void()>& chooseColors) {
  if (!IsBuffer(st.b)) return;
  if (chooseColors) chooseColors();
  // An unknown colour name keeps the present colour. The choice stays in f after printing, even if
  // the print dialog is then cancelled.
  f.CurveColour[1] = PrintColour(s.PrintProfileColor, f.CurveColour[1]);
  f.CurveColour[2] = PrintColour(s.PrintBkgColor, f.CurveColour[2]);
  std::unique_ptr<Canvas> prn = ui.printDialog(PrintOrientation::Landscape);
  if (!prn) return;
  const ProfileBuffer& p = s.Buf[st.b];
  const PaperFrame paper = PrintPlotFrame(ui.decimalSeparator(), *prn, p, s.Plot, st.winXMin,
                                          st.winXMax, st.winYMin, st.winYMax, 80, 50);
  if (paper.status != FrameStatus::Drawn) TellNullWindow(ui, kNullWindowMessageReurn);
  const PlotGeometry& g = paper.g;
  const double base = PlotBase(g, paper.negY);
  const int n = PointCount(p.NPtsTemp);
  auto X = [&](int i) { return g.PlotLeft.v + g.XScale.v * (p.XPerm[i].v - st.winXMin); };
  auto seg = [&](int i, double v1, double v2, VbColor c) {
    // On paper y runs downward, so intensity is subtracted and the top test is reversed compared
    // with Segment: with base 180 and scale 0.5, v = 100 lands at 130.
    const double Y1 = base - g.YScale.v * v1, Y2 = base - g.YScale.v * v2;
    if (Y1 < g.PlotTop.v || Y2 < g.PlotTop.v) return;
    prn->line(X(i - 1), Y1, X(i), Y2, c);
  };
  DashedBackground(s, st, f, n, seg);
  for (int i = 2; i <= n; ++i) seg(i, p.YTemp[i - 1].v, p.YTemp[i].v, f.CurveColour[1]);
  // The document is ended and the printer canvas released before any message, so the printer is
  // not held while the box waits.
  const bool written = prn->endDoc();
  prn.reset();
  if (!written)
    ui.message("The printout could not be finished.", "Error", MsgButtons::Ok, MsgIcon::Critical);
}

// Stores nothing itself; the result only tells the caller whether to go on to the chooser.
bool ManipBackgroundSave(ProfileStore& s, Ui& ui, ManipState& st) {
  if (!HasBackground(s, st)) {
    ui.message(kNoBackgroundText, "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  return true;
}

// Smoothing ------------------------------------------------------------

void ManipSmooth(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& /*f*/, Canvas& pic) {
  if (!IsBuffer(st.b)) return;
  st.mode = ManipMode::Smoothing;
  st.view.bkgFrameVisible = false;
  st.view.dftFrameVisible = false;
  st.view.set(B::Bckg, false);
  st.view.set(B::Main, false);
  int L = 0;
  // L = 0 means ask again. A negative result, for text that is not a number, is reported and set
  // back to 0, while a result of 0 repeats the question without a message.
  while (L == 0) {
    const std::string answer = ui.inputBox(kSmoothPrompt, kSmoothTitle, "");
    if (answer.empty()) return;  // Cancel: nothing smoothed
    L = SmoothingLengthFromAnswer(answer, ui.decimalSeparator());
    if (L < 0) {
      RefuseNotANumber(ui, answer);
      L = 0;
    }
  }
  ProfileBuffer& p = Buf(s, st);
  const int n = Points(s, st);
  // Works on YTemp itself, so a second smoothing acts on the already smoothed curve. The point
  // count is checked there, and a refusal leaves the old figure standing.
  if (!SmoothProfile(p.YTemp, n, L)) {
    ui.message("A " + std::to_string(L) + "-point smoothing needs at least " + std::to_string(L) +
                   " points: the profile is not changed.",
               "Error", MsgButtons::Ok, MsgIcon::Critical);
    return;
  }
  pic.cls();
  Frame(s, ui, st, pic, st.winXMin, st.winXMax, st.winYMin, st.winYMax);
  st.x0 = p.XMinTemp.v;
  st.zoomShown = false;
  const double lo = p.XMinTemp.v, hi = p.XMaxTemp.v;
  const int m = PointCount(p.NPtsTemp);
  for (int i = 2; i <= m; ++i) {
    const double x1 = p.XTemp[i - 1].v, x2 = p.XTemp[i].v;
    if (x1 < lo || x1 > hi || x2 < lo || x2 > hi) continue;
    Segment(pic, st, FigX(st, x1, lo), p.YTemp[i - 1].v, FigX(st, x2, lo), p.YTemp[i].v, kRed);
  }
}

// Only the controls are reset; the smoothed values remain in YTemp.
void ManipSmoothQuit(ManipState& st) {
  st.mode = ManipMode::Normal;
  st.view.dftFrameVisible = true;
  st.view.set(B::Bckg, true);
  st.view.set(B::Main, true);
}

// Fourier --------------------------------------------------------------

namespace {

void PlotCoefficients(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic) {
  const DftData& d = f.dft;
  pic.cls();
  Frame(s, ui, st, pic, 0, d.DftM, d.CoefYMin, d.CoefYMax);
  st.x0 = Buf(s, st).XMinTemp.v;
  st.zoomShown = false;
  // The x axis is the coefficient index. For 9 points K is 9 / 2 + 1 = 5, while the frame extends
  // to the unrounded 5.5.
  const int K = DftCoefficientCount(d.n);
  for (const auto* c : {&d.DftA, &d.DftB}) {
    // The address tells which of the two vectors is being drawn: A takes the profile colour, B the
    // background colour.
    const VbColor col = c == &d.DftA ? f.CurveColour[1] : f.CurveColour[2];
    for (int k = 2; k <= K; ++k)
      Segment(pic, st, FigX(st, k - 1, 0), (*c)[k - 1], FigX(st, k, 0), (*c)[k], col);
  }
}

}  // namespace

void ManipDft(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic,
              const DftProgress& progress) {
  if (!IsBuffer(st.b)) return;
  const int n = Points(s, st);
  // RunDft requires at least 2 points, so shorter profiles are turned away before the mode
  // changes.
  if (n < 2) {
    ui.message("The profile has fewer than 2 points: no Fourier transform can be made.", "Error",
               MsgButtons::Ok, MsgIcon::Critical);
    return;
  }
  st.mode = ManipMode::Fourier;
  st.view.bkgFrameVisible = false;
  st.view.smoothingFrameVisible = false;
  st.view.set(B::Main, false);
  st.view.set(B::Bckg, false);
  st.view.progressLineVisible = true;
  f.CurveColour[1] = 255;
  f.CurveColour[2] = 16711680;
  ui.setBusy(true);
  // The transform reads YPerm, not YTemp, so an earlier smoothing of the working profile does not
  // enter it.
  RunDft(f.dft, Buf(s, st).YPerm, n, st.b, progress);
  // RunDft leaves the generation to its caller. Without this line OwnDft would not recognise the
  // new coefficients, and filtering and inverse would stay disabled.
  f.dft.generation = Buf(s, st).Generation;
  ui.setBusy(false);
  st.view.progressLineVisible = false;
  st.view.progressLineEnd = 2;
  PlotCoefficients(s, ui, st, f, pic);
  RefreshDftButtons(s, st, f);
}

void ManipFilter(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic) {
  if (!OwnDft(s, st, f)) {
    ui.message("There are no Fourier coefficients of this profile: calculate them first with "
               "\"DFT\".",
               "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  float p = 0;
  // A number outside the range repeats the question silently; only text that is not a number
  // brings a message.
  for (;;) {
    const std::string answer = ui.inputBox(kFilterPrompt, kFilterTitle, "");
    const FilterAnswer a = ReadFilterParam(answer, ui.decimalSeparator(), p);
    if (a == FilterAnswer::Ok) break;
    if (a == FilterAnswer::NotANumber) RefuseNotANumber(ui, answer);
  }
  // The damping multiplies the stored coefficients, so filtering twice damps twice; running the
  // DFT again restores them. With p = 0 nothing changes and no redraw is needed.
  switch (FilterCoefficients(f.dft, p)) {
    case FilterOutcome::Unchanged: return;
    case FilterOutcome::TooShort:
      ui.message("The profile is too short to be filtered: 16 points at least are needed.",
                 "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
      return;
    case FilterOutcome::Damped: break;
  }
  PlotCoefficients(s, ui, st, f, pic);
}

void ManipDftInverse(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f, Canvas& pic,
                     const DftProgress& progress) {
  if (!OwnDft(s, st, f)) {
    ui.message("There are no Fourier coefficients of this profile: calculate them first with "
               "\"DFT\".",
               "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  st.view.progressLineVisible = true;
  ui.setBusy(true);
  ComputeInverseDft(f.dft, progress);
  ui.setBusy(false);
  st.view.progressLineVisible = false;
  st.view.progressLineEnd = 2;
  const DftData& d = f.dft;
  // Seeds beyond the expected intensities, so that the first point replaces both and the frame
  // fits the back-transformed curve.
  float ymax = -10000, ymin = 100000;
  for (int i = 1; i <= d.n; ++i) {
    if (d.DftY[i] > ymax) ymax = d.DftY[i];
    if (d.DftY[i] < ymin) ymin = d.DftY[i];
  }
  const ProfileBuffer& p = Buf(s, st);
  pic.cls();
  // The frame spans the permanent x range, because the curve has all d.n points of the transform;
  // FigX below must use the same left end.
  Frame(s, ui, st, pic, p.XMinPerm.v, p.XMaxPerm.v, ymin, ymax);
  st.x0 = p.XMinTemp.v;
  st.zoomShown = false;
  for (int i = 2; i <= d.n; ++i)
    Segment(pic, st, FigX(st, p.XPerm[i - 1].v, p.XMinPerm.v), d.DftY[i - 1],
            FigX(st, p.XPerm[i].v, p.XMinPerm.v), d.DftY[i], kBlack);
  RefreshDftButtons(s, st, f);
}

bool ManipDftSave(ProfileStore& s, Ui& ui, ManipState& st, ManipFields& f) {
  if (!OwnDft(s, st, f) || !f.dft.hasInverse) {
    ui.message("There is no filtered profile of this buffer: calculate it first with "
               "\"DFT inv.\".",
               "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  ProfileBuffer& p = Buf(s, st);
  // Only the working profile is replaced. YPerm keeps the original, so a later DFT starts from the
  // unfiltered data again.
  for (int i = 1; i <= f.dft.n; ++i) p.YTemp[i] = Cell(f.dft.DftY[i]);
  s.SmoothedByDft = True;
  s.SourceBuf = static_cast<std::int16_t>(st.b);
  return true;
}

// The coefficients stay in ManipFields, so they can be used again as long as the buffer is
// unchanged.
void ManipDftQuit(ManipState& st) {
  st.mode = ManipMode::Normal;
  st.view.dftFrameVisible = true;
  st.view.smoothingFrameVisible = true;
  st.view.set(B::Bckg, true);
  st.view.set(B::Main, true);
}

void ManipMainMenu(ProfileStore& s) { s.BkgExt.fill(0); }

}  // namespace torvel
