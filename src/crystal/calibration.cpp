/*
 * Couples the peaks of a measured sample, known by channel, with the lines of a standard, known by
 * 2-theta, and fits a polynomial that turns channel into angle. The sample figure is drawn first,
 * then a standard is chosen; coupling then takes one click in each picture per pair, and an
 * accepted pair goes into the store's couple arrays. The fit reads those arrays, and saving needs
 * its coefficients. CalibrationState carries the rest between calls, with index 1 for the
 * standard's picture and 2 for the sample's. Arrays of lines, peaks and couples count from 1.
 */
#include "crystal/calibration.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "crystal/matrix_inversion.h"
#include "display/canvas.h"
#include "display/peak_list.h"
#include "formats/textfile.h"
#include "platform/ui.h"
#include "shell/dialogs.h"
#include "shell/dispatch.h"
#include "shell/number_box.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

// Silicon at 1.5405982 Angstrom.
constexpr StandardLine kSilicon[] = {
    {28.443f, 100}, {47.304f, 55}, {56.122f, 30}, {69.132f, 6},  {76.379f, 11}, {88.029f, 12},
    {94.951f, 6},   {106.719f, 3}, {114.092f, 7}, {127.547f, 8}, {136.897f, 3},
};

// Corundum at 1.54056 Angstrom. Line 1 is the 012 reflection: at the cell
// the other eighteen lines fit (a 4.7589, c 12.9929) it lies at d 3.4800,
// 25.576 degrees; the 25.676 of the printed table is a typing error.
constexpr StandardLine kCorundum[] = {
    {25.576f, 70},  {35.150f, 97}, {37.784f, 42}, {41.683f, 1},   {43.362f, 100},
    {46.183f, 1},   {52.558f, 42}, {57.502f, 82}, {59.763f, 2},   {61.303f, 7},
    {66.520f, 30},  {68.207f, 45}, {76.880f, 13}, {80.692f, 5},   {95.248f, 12},
    {101.064f, 9},  {116.101f, 9}, {127.677f, 10}, {136.094f, 16},
};

// The stored count is forced into range so that the loops from 1 to the count stay inside the peak
// arrays.
int PeakCount(const ProfileBuffer& p) { return std::clamp<int>(p.NPeaks, 0, MaxPeaks); }

// The stick height of peak i: 100 for the strongest. A list without any
// positive intensity draws every peak at full height, so it can still be
// seen and coupled.
float SampleHeight(const CalibrationState& st, const ProfileBuffer& p, int i,
                   std::string_view sep) {
  // Needs MaxPeakIntensity from DrawSampleFigure. With a maximum of 250, a peak of 50 gets height
  // 20. The negated test also catches a maximum that is not a number.
  if (!(st.MaxPeakIntensity > 0)) return 100;
  return 100 * static_cast<float>(PeakValue(p.PeakInt[i], sep)) / st.MaxPeakIntensity;
}

// Uses the positions worked out by ChooseStandard and the scales set by DrawAxes, so both must
// come first. Lines outside the shown range are skipped, since they would be drawn beyond the
// axes.
void DrawStandardLines(CalibrationState& st, Canvas& pic) {
  const StickAxes& a = st.axes;
  for (int i = 1; i <= st.NStdLines; ++i) {
    if (!st.StdHasPos[i]) continue;
    const float p = st.StdPos[i];
    if (p < st.FigXMin[1] || p > st.FigXMax[1]) continue;
    const float x = a.FigAxisLeft + a.FigXScale[1] * (p - st.FigXMin[1]);
    pic.line(x, a.FigAxisBottom, x, a.FigAxisBottom + a.FigYScale[1] * st.StdInt[i], kRed);
  }
}

// Draws over the two blue marks with the coordinates kept when they were picked, which gives the
// sticks their normal colour back without redrawing the figures.
void RedrawMarksRed(CalibrationState& st, Canvas& pic1, Canvas& pic2) {
  pic2.line(st.PickMarkX[2], st.PickMarkBottom[2], st.PickMarkX[2], st.PickMarkTop[2], kRed);
  pic1.line(st.PickMarkX[1], st.PickMarkBottom[1], st.PickMarkX[1], st.PickMarkTop[1], kRed);
}

// Each picker calls this after counting its own click and passes the other picture's counter. Only
// when both have a click is the pair complete; both counters then return to zero, ready for the
// next pair.
void PairPicked(CalibrationState& st, int& otherClicks) {
  if (otherClicks >= 1) {
    st.StdClicks = 0;
    st.SampleClicks = 0;
    st.view.acceptEnabled = true;
  }
}

}  // namespace

// The result refers to the static tables above, whose lines count from 0, unlike the arrays of the
// state.
StandardTable StandardOf(Standard which) {
  if (which == Standard::Silicon)
    return {1.5405982f, static_cast<int>(std::size(kSilicon)), kSilicon};
  return {1.54056f, static_cast<int>(std::size(kCorundum)), kCorundum};
}

// Moves a line to another wavelength at the same lattice spacing: the sine of half the angle grows
// by lambda / stdLambda. The silicon line at 28.443 has a half-angle sine of about 0.2457; at
// twice the wavelength this is 0.4913, which gives about 58.86 degrees. Equal wavelengths return
// the angle untouched, free of rounding.
std::optional<float> StandardLinePosition(float t, float lambda, float stdLambda) {
  if (lambda == stdLambda) return t;
  const float half = kCalDegToRad * t / 2;
  const float s = std::sin(half);
  float x = 2 * s;
  x = x * lambda;
  x = x / stdLambda;
  x = x / 2;
  // A sine above 1 means that the reflection does not exist at this wavelength: the silicon line
  // at 136.897 has none at twice the wavelength. Written negated, the test also refuses a value
  // that is not a number.
  if (!(x <= 1)) return std::nullopt;
  const float c = std::sqrt(1 - x * x);
  // The arcsine is taken as atan(x / c), which would divide by zero at a sine of exactly 1; that
  // case is 180 degrees.
  if (c == 0) return 180.0f;
  const float a = std::atan(x / c);
  return static_cast<float>(2 * a / kCalDegToRad);
}

// False means that the buffer has no peaks, the case for which AskCalibrationPeakList words its
// question. Couples of an earlier run are not cleared here but in StartCoupling.
bool CalibStartup(CalibrationState& st, const ProfileStore& s, int b) {
  st.b = b;
  st.view = CalibView{};
  st.CouplingMode = false;
  st.StdShown = false;
  st.StdClicks = 0;
  st.SampleClicks = 0;
  return Buf(s, b).NPeaks > 0;
}

// Only obtains a name and leaves it in the store; the list itself is not read here. Just "Y" or
// "y" counts as yes, so "yes" is a no. A cancelled dialog empties the stored name.
bool AskCalibrationPeakList(ProfileStore& s, Ui& ui, int b) {
  const std::string answer =
      ui.inputBox("No peak was selected or refined in buffer " + IntText(b) + ".\n" +
                      "Do you want to load peak list from disk ? (Y/N)",
                  "Input");
  if (answer != "Y" && answer != "y") return false;
  FileDialogRequest req;
  req.fileName = "";
  req.filter = "All Files (*.*)|*.*| calib. Files (*.pks)|*.pks";
  req.filterIndex = 2;
  s.FileName = ui.openFileDialog(req).value_or("");
  return !s.FileName.empty();
}

void DrawSampleFigure(CalibrationState& st, ProfileStore& s, Ui& ui, Canvas& pic2) {
  ProfileBuffer& p = Buf(s, st.b);
  const std::string sep = ui.decimalSeparator();
  st.FigXMin[2] = 0;
  st.FigXMax[2] = 4096;
  const int n = PeakCount(p);
  // The maximum must be complete before any stick is drawn, because SampleHeight divides by it.
  st.MaxPeakIntensity = 0;
  for (int i = 1; i <= n; ++i)
    st.MaxPeakIntensity = std::max(st.MaxPeakIntensity, static_cast<float>(PeakValue(p.PeakInt[i], sep)));
  // The vertical axis runs to 120 while the strongest stick reaches 100, which leaves some room
  // above it.
  if (!DrawAxes(st.axes, ui, pic2, 0, 4096, 0, 120, 2, p.NegY)) TellNullWindow(ui);
  const StickAxes& a = st.axes;
  for (int i = 1; i <= n; ++i) {
    const float c = static_cast<float>(PeakValue(p.PeakChan[i], sep));
    // Peaks off the 0 to 4096 channel axis are not drawn, though they stay in the list.
    if (c < 0 || c > 4096) continue;
    const float x = a.FigAxisLeft + a.FigXScale[2] * c;
    pic2.line(x, a.FigAxisBottom, x, a.FigAxisBottom + a.FigYScale[2] * SampleHeight(st, p, i, sep),
              kRed);
  }
  if (p.Lambda == 0) {
    // The standards are drawn at the sample's wavelength: they wait for it.
    st.view.wavelengthFrameVisible = true;
    st.view.standardsEnabled = false;
  } else {
    st.view.sampleWavelengthText = "  l = " + SingleText(p.Lambda, sep);
  }
}

// The buffer's wavelength changes only after the text has passed both checks, so a refused entry
// leaves the old value and keeps the entry frame open.
bool CalibWavelengthOk(CalibrationState& st, ProfileStore& s, Ui& ui, std::string_view text) {
  const std::string sep = ui.decimalSeparator();
  const std::optional<float> typed = WavelengthFromText(text, sep, ui);
  if (!typed) return false;
  const float lambda = *typed;
  if (!WavelengthInRange(lambda)) {
    ui.message(kWavelengthRangeMessage, "Error", MsgButtons::Ok, MsgIcon::Critical);
    return false;
  }
  ProfileBuffer& p = Buf(s, st.b);
  p.Lambda = lambda;
  st.view.sampleWavelengthText = "  l = " + SingleText(p.Lambda, sep);
  st.view.wavelengthFrameVisible = false;
  // During coupling the standards stay disabled, as StartCoupling left them: a new choice would
  // replace the lines being paired.
  if (!st.CouplingMode) st.view.standardsEnabled = true;
  return true;
}

void ChooseStandard(CalibrationState& st, ProfileStore& s, Ui& ui, Standard which,
                    Canvas& pic1) {
  const ProfileBuffer& p = Buf(s, st.b);
  const std::string sep = ui.decimalSeparator();
  st.view.startCouEnabled = true;
  st.StdShown = true;
  // The whole table is cleared, not just the part refilled below: silicon has 11 lines and
  // corundum 19, so a change to silicon would otherwise leave old entries from 12 on.
  for (int i = 1; i <= MaxStdLines; ++i) {
    st.StdTwoTheta[i] = 0;
    st.StdInt[i] = 0;
    st.StdPos[i] = 0;
    st.StdHasPos[i] = false;
  }
  const StandardTable t = StandardOf(which);
  st.StdLambda = t.lambda;
  // Shows the sample's wavelength, because the lines are converted to it below before they are
  // drawn.
  st.view.standardWavelengthText = " l = " + SingleText(p.Lambda, sep);
  for (int i = 1; i <= t.n; ++i) {
    st.StdTwoTheta[i] = t.lines[i - 1].twoTheta;
    st.StdInt[i] = t.lines[i - 1].intensity;
  }
  st.NStdLines = t.n;
  st.FigXMin[1] = 0;
  // The window is 120 degrees wide and starts at 0. At its own wavelength corundum also has lines
  // at 127.677 and 136.094, which come into view only after ShiftStandard.
  st.FigXMax[1] = 120;
  st.view.standardXMin = "x-min = 0 ";
  st.view.standardXMax = "x-max = " + RoundedDoubleText(st.FigXMax[1], 3, sep);
  if (!DrawAxes(st.axes, ui, pic1, st.FigXMin[1], st.FigXMax[1], 0, 120, 1, p.NegY))
    TellNullWindow(ui);
  for (int i = 1; i <= st.NStdLines; ++i) {
    std::optional<float> pos = StandardLinePosition(st.StdTwoTheta[i], p.Lambda, st.StdLambda);
    // A line with no reflection at this wavelength gets position 0, so the flag, not the position,
    // tells drawing and picking to leave it out.
    st.StdHasPos[i] = pos.has_value();
    st.StdPos[i] = pos.value_or(0);
  }
  DrawStandardLines(st, pic1);
}

bool ShiftStandard(CalibrationState& st, ProfileStore& s, Ui& ui, std::string_view shiftText,
                   Canvas& pic1) {
  const std::string sep = ui.decimalSeparator();
  const std::optional<double> typed = BoxNumber(ui, shiftText);
  if (!typed) return false;
  const float shift = static_cast<float>(*typed);
  // A positive shift moves the lines to the right by moving the window to the left: from 0 to 120,
  // a shift of 10 gives -10 to 110. Shifts add up, since each starts from the current window.
  const float xmin = st.FigXMin[1] - shift;
  const float xmax = xmin + 120;
  // A huge shift can be finite and still useless: near 1e10 single precision steps by 1024, so
  // adding 120 changes nothing and the window has no width. The check comes before the picture is
  // cleared, so a refusal leaves the figure as it was.
  if (!std::isfinite(xmin) || !std::isfinite(xmax) || xmax - xmin <= 0) {
    ui.message("The shift is too large: the standard profile cannot be shown.", "Error",
               MsgButtons::Ok, MsgIcon::Critical);
    return false;
  }
  pic1.cls();
  st.FigXMin[1] = xmin;
  st.FigXMax[1] = xmax;
  st.view.standardXMin = "x-min = " + RoundedDoubleText(st.FigXMin[1], 3, sep);
  st.view.standardXMax = "x-max = " + RoundedDoubleText(st.FigXMax[1], 3, sep);
  if (!DrawAxes(st.axes, ui, pic1, st.FigXMin[1], st.FigXMax[1], 0, 120, 1, Buf(s, st.b).NegY))
    TellNullWindow(ui);
  DrawStandardLines(st, pic1);
  return true;
}

void StandardReadout(CalibrationState& st, const ProfileStore& s, Ui& ui, float x, float y) {
  if (!st.StdShown) return;
  const StickAxes& a = st.axes;
  const std::string sep = ui.decimalSeparator();
  // The pointer is held to the axes, so that the readout stays within the shown range.
  x = std::clamp(x, a.FigAxisLeft, a.FigAxisRight);
  y = std::clamp(y, a.FigAxisBottom, a.FigAxisTop);
  const float u = (x - a.FigAxisLeft) / a.FigXScale[1] + st.FigXMin[1];
  const float v = (y - a.FigAxisBottom) / a.FigYScale[1];
  st.view.xReadout = "x = " + RoundedDoubleText(u, 4, sep);
  st.view.yReadout = "y = " + SingleText(v, sep);
  const float sn = std::sin(kCalDegToRad * u / 2);
  // Bragg's law gives the spacing: at 1.5405982 and 28.443 degrees it is about 3.1355. At or left
  // of angle zero, which a shifted window can show, the sine is not positive and 0 is shown
  // instead of a division by zero.
  const float d = sn > 0 ? Buf(s, st.b).Lambda / (2 * sn) : 0.0f;
  st.view.dReadout = RoundedDoubleText(d, 4, sep);
}

// Starts a new list by setting the count to zero; old couples in the store are then overwritten
// one by one. Choice and shift of the standard are locked because the picked marks are kept in
// picture coordinates and would no longer match a moved figure.
void StartCoupling(CalibrationState& st) {
  st.CouplingMode = true;
  st.view.couplingFrameVisible = true;
  st.view.couplesVisible = true;
  st.view.standardsEnabled = false;
  st.view.shiftEnabled = false;
  st.view.acceptEnabled = false;
  st.PickedStd = 0;
  st.NCouples = 0;
  st.view.couplesListing = "    2-theta     Channel \n";
}

void PickStandard(CalibrationState& st, Canvas& pic1, float x) {
  // One line per pair: further clicks here are ignored until the sample's peak has been picked
  // too.
  if (!st.CouplingMode || st.StdClicks >= 1) return;
  const StickAxes& a = st.axes;
  // The inverse of the drawing formula, from picture coordinate to angle.
  const float u = (x - a.FigAxisLeft) / a.FigXScale[1] + st.FigXMin[1];
  float best = 1000;
  int index = 0;
  for (int i = 1; i <= st.NStdLines; ++i) {
    if (!st.StdHasPos[i]) continue;
    const float dist = std::fabs(st.StdPos[i] - u);
    // The strict comparison keeps the first of two equally near lines.
    if (dist < best) {
      best = dist;
      index = i;
    }
  }
  if (index == 0) return;  // nothing to pick
  ++st.StdClicks;
  st.PickedStd = index;
  // The mark's coordinates are kept so that RedrawMarksRed can later cover exactly this stick.
  st.PickMarkX[1] = (st.StdPos[index] - st.FigXMin[1]) * a.FigXScale[1] + a.FigAxisLeft;
  st.PickMarkBottom[1] = a.FigAxisBottom;
  st.PickMarkTop[1] = st.StdInt[index] * a.FigYScale[1] + a.FigAxisBottom;
  pic1.line(st.PickMarkX[1], st.PickMarkBottom[1], st.PickMarkX[1], st.PickMarkTop[1], kBlue);
  PairPicked(st, st.SampleClicks);
}

void PickSample(CalibrationState& st, const ProfileStore& s, Ui& ui, Canvas& pic2, float x) {
  if (!st.CouplingMode || st.SampleClicks >= 1) return;
  const ProfileBuffer& p = Buf(s, st.b);
  const std::string sep = ui.decimalSeparator();
  const StickAxes& a = st.axes;
  const float v = (x - a.FigAxisLeft) / a.FigXScale[2] + st.FigXMin[2];
  // Also the limit of the search: a peak 1000 or more channels away is not picked. With a single
  // peak at 3500, a click at 2000 does nothing.
  float best = 1000;
  int index = 0;
  const int n = PeakCount(p);
  for (int i = 1; i <= n; ++i) {
    const float dist = std::fabs(static_cast<float>(PeakValue(p.PeakChan[i], sep)) - v);
    if (dist < best) {
      best = dist;
      index = i;
    }
  }
  if (index == 0) return;  // nothing to pick
  ++st.SampleClicks;
  st.PickedSample = index;
  const float c = static_cast<float>(PeakValue(p.PeakChan[index], sep));
  st.PickMarkX[2] = (c - st.FigXMin[2]) * a.FigXScale[2] + a.FigAxisLeft;
  st.PickMarkBottom[2] = a.FigAxisBottom;
  st.PickMarkTop[2] = a.FigAxisBottom + a.FigYScale[2] * SampleHeight(st, p, index, sep);
  pic2.line(st.PickMarkX[2], st.PickMarkBottom[2], st.PickMarkX[2], st.PickMarkTop[2], kBlue);
  // Comes last, after this click has been counted, because it may set both counters back to zero.
  PairPicked(st, st.StdClicks);
}

bool AcceptCouple(CalibrationState& st, ProfileStore& s, Ui& ui, Canvas& pic1, Canvas& pic2) {
  // Only from the coupling frame, after a completed pair.
  if (!st.view.couplingFrameVisible || !st.view.acceptEnabled || st.PickedStd < 1 ||
      st.PickedSample < 1)
    return false;
  // Tested before the count goes up, so the index used below never passes the end of the couple
  // arrays.
  if (st.NCouples >= MaxCouples) {
    ui.message("No more than 100 couples can be accepted.", "Warning", MsgButtons::Ok,
               MsgIcon::Exclamation);
    return false;
  }
  const std::string sep = ui.decimalSeparator();
  RedrawMarksRed(st, pic1, pic2);
  ++st.NCouples;
  const int n = st.NCouples;
  // The angle stored is the line's position at the sample's wavelength, not the one in the
  // standard's table.
  s.CoupleTwoTheta[n] = st.StdPos[st.PickedStd];
  s.CoupleChannel[n] =
      static_cast<float>(PeakValue(Buf(s, st.b).PeakChan[st.PickedSample], sep));
  // The same pair cannot be accepted twice: the next acceptance needs two new picks.
  st.view.acceptEnabled = false;
  st.view.couplesListing += IntText(n) + ") " + RoundedDoubleText(s.CoupleTwoTheta[n], 3, sep) + "  " +
                   RoundedDoubleText(s.CoupleChannel[n], 2, sep) + "\n";
  return true;
}

// Nothing has to be taken back from the store, since a pair enters it only in AcceptCouple, and
// the click counters were reset when the pair was completed.
void RefuseCouple(CalibrationState& st, Canvas& pic1, Canvas& pic2) {
  if (!st.view.acceptEnabled) return;
  st.view.acceptEnabled = false;
  RedrawMarksRed(st, pic1, pic2);
}

// The accepted couples stay in the store, where FitCalibration finds them.
void QuitCoupling(CalibrationState& st) {
  st.view.couplingFrameVisible = false;
  st.view.startCalibrationVisible = true;
  st.view.startCouEnabled = false;
  st.view.acceptEnabled = false;
}

namespace {
// The number of coefficients fitted to n couples (n >= 4): three to four
// couples, four to more.
int CoefficientCount(int n) { return n == 4 ? 3 : 4; }
}  // namespace

// Least squares through the normal equations, for coefficients of 1, x, x² and, from five couples
// on, x³, with x the channel. The two input arrays count from 0, while matrices and results in
// here count from 1.
CalFit FitCalibrationCouples(const float* channel, const float* twoTheta, int n) {
  CalFit fit;
  if (n < 4) return fit;
  // Nothing of a refused fit is kept.
  auto refused = [] {
    // A fresh value is returned because coefficients and some sigmas may already be filled in when
    // the refusal comes.
    CalFit none;
    none.result = CalFitResult::NoVariance;
    return none;
  };
  const int m = CoefficientCount(n);
  fit.m = m;
  // Repeated channels add no shape to the curve. Six couples at only four different channels are
  // refused, as a cubic with four coefficients would pass through any four points.
  std::set<float> distinct(channel, channel + n);
  // More different channels than coefficients, or the fit has nothing
  // left to judge it by.
  if (static_cast<int>(distinct.size()) <= m) {
    fit.result = CalFitResult::TooFewChannels;
    return fit;
  }
  double N[5][5] = {}, b[5] = {};
  for (int i = 0; i < n; ++i) {
    const double x = channel[i], y = twoTheta[i];
    // The design values are kept in single precision.
    const double f[5] = {0, 1, static_cast<float>(x), static_cast<float>(x * x),
                         static_cast<float>(x * x * x)};
    for (int j = 1; j <= m; ++j) {
      // Adds this couple's share to the normal matrix; the line after the loop does the same for
      // the right-hand side.
      for (int k = 1; k <= m; ++k) N[j][k] += f[k] * f[j];
      b[j] += f[j] * y;
    }
  }
  // The matrix is handed over as one array, column after column from index 1: for m = 3, row 1 of
  // column 2 is A[4]. The largest m, 4, uses 16 places.
  std::array<double, 37> A{};
  for (int j = 1; j <= m; ++j)
    for (int k = 1; k <= m; ++k) A[(j - 1) * m + k] = N[k][j];
  std::array<int, 7> L{}, M{};
  double D = 0;
  // The inverse replaces the matrix in the same array, which is where inv reads it. The
  // coefficients are that inverse times the right-hand side.
  if (InvertMatrix(A, m, D, L, M, kNormalPivotTolDouble) != InvertResult::Ok) {
    fit.result = CalFitResult::Singular;
    return fit;
  }
  auto inv = [&](int row, int col) { return A[(col - 1) * m + row]; };
  for (int j = 1; j <= m; ++j) {
    double c = 0;
    for (int k = 1; k <= m; ++k) c += inv(j, k) * b[k];
    fit.coef[j] = c;
  }
  double sr = 0, sy = 0;
  for (int i = 0; i < n; ++i) {
    const double x = channel[i], y = twoTheta[i];
    double c = fit.coef[1], pw = 1;
    for (int j = 2; j <= m; ++j) {
      pw *= x;
      c += pw * fit.coef[j];
    }
    sr += (y - c) * (y - c);
    sy += y * y;
  }
  // The misfit is relative: the squared residuals over the squared angles, so 0 is a perfect fit.
  // If every angle is zero there is nothing to divide by and 0 is given.
  fit.res = sy > 0 ? sr / sy : 0;
  for (int j = 1; j <= m; ++j) {
    // The residual variance times the diagonal of the inverse. The divisor is at least 1, since
    // four couples get three coefficients and five get four.
    const double var = inv(j, j) * sr / (n - m);
    // Rounding in a badly conditioned matrix can make a variance negative or not finite; its root
    // would be no usable sigma, so the whole fit is refused.
    if (!(var >= 0) || !std::isfinite(var) || !std::isfinite(fit.coef[j])) return refused();
    fit.sigma[j] = std::sqrt(var);
  }
  if (!std::isfinite(fit.res)) return refused();
  fit.result = CalFitResult::Fitted;
  return fit;
}

bool FitCalibration(CalibrationState& st, ProfileStore& s, Ui& ui) {
  const int n = std::clamp(st.NCouples, 0, MaxCouples);
  // The store's couples start at index 1, so the address of that element gives the fit its arrays
  // from 0.
  const CalFit fit = FitCalibrationCouples(&s.CoupleChannel[1], &s.CoupleTwoTheta[1], n);
  if (fit.result == CalFitResult::TooFewCouples) {
    ui.message(
        "At least 4 couples are needed for a calibration: 4 couples give a quadratic, 5 or "
        "more a cubic.",
        "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  // The coefficient count in the message is worked out again from n, because a refused fit comes
  // back without it.
  if (!fit.ok()) {
    ui.message("The couples do not fix a calibration polynomial: its " +
                   IntText(CoefficientCount(n)) +
                   " coefficients need couples at more different channels than that, spread over "
                   "the detector. No calibration was computed.",
               "Error", MsgButtons::Ok, MsgIcon::Critical);
    return false;
  }
  const std::string sep = ui.decimalSeparator();
  // Set only after success, so a failed fit leaves the previous coefficients and their number in
  // place.
  st.NCalParams = fit.m;
  std::string text = "     Parameter        Sigma\n";
  for (int j = 1; j <= fit.m; ++j) {
    st.CalResult[j] = static_cast<float>(fit.coef[j]);
    // The names count from 0 like the powers: A0 is the constant, held in CalResult[1].
    text += " A" + IntText(j - 1) + " =  " + SingleText(st.CalResult[j], sep) + "    " +
            SingleText(static_cast<float>(fit.sigma[j]), sep) + "\n";
  }
  text += "res = " + SingleText(static_cast<float>(fit.res), sep);
  st.view.fitResults = text;
  st.view.fitResultsVisible = true;
  st.view.saveVisible = true;
  st.view.startCalibrationEnabled = false;
  return true;
}

// Writes the title, then one coefficient per line from the constant up, then three empty lines.
// The number of coefficients is not written: a quadratic simply has three lines and a cubic four.
std::string CalibrationFileBytes(std::string_view title, const float* coef, int m,
                                 std::string_view sep) {
  std::string out = FixedTitle(title) + kCrLf;
  for (int j = 0; j < m; ++j) out += SingleText(coef[j], sep) + kCrLf;
  out += "\r\n\r\n\r\n";
  return out;
}

bool SaveCalibrationFile(CalibrationState& st, ProfileStore& s, Ui& ui) {
  // Without a fitted polynomial there is nothing to save, and the upper bound keeps the reading
  // within the four coefficients.
  if (st.NCalParams < 1 || st.NCalParams > 4) return false;
  FileDialogRequest req;
  req.filter = "All Files (*.*)|*.*| .cal Files (*.cal)|*.cal";
  req.filterIndex = 2;
  std::optional<std::string> name = ui.saveFileDialog(req);
  if (!name || name->empty()) return false;
  // The name is stored before the overwrite question, so it stays in the store even when the
  // answer is no.
  s.FileName = *name;
  if (!ConfirmOverwrite(ui, s.FileName)) return false;
  const std::string title = ui.inputBox(
      "Type a title for the file containing calibration parameters (max 80 char.)",
      "Input title");
  // The file gets a decimal point whatever the system's separator, so its text does not depend on
  // the machine; the windows show numbers with the system's own.
  const std::string bytes =
      CalibrationFileBytes(title, &st.CalResult[1], st.NCalParams, ".");
  return WriteBuiltFile(ui, s.FileName, bytes);
}

}  // namespace torvel
