/*
 * Indexes a peak list by hand and refines a unit cell from it by least squares. The user opens a
 * buffer, gives a wavelength and a trial cell, then pairs picked peaks with typed index triplets;
 * the accepted pairs feed RefineCellCycle, which can be repeated. CellRefinementState carries
 * everything between these steps: the direct cell, its reciprocal cell and QCoef have to describe
 * the same cell, so they are replaced together. Reflection and parameter arrays count from 1.
 * Refusals reach the user as message boxes, while RefineCellCycle and GenerateReflectionList
 * return a result code that their callers turn into text.
 */
#include "crystal/cell_refinement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <set>
#include <vector>

#include "crystal/matrix_inversion.h"
#include "display/canvas.h"
#include "display/peak_list.h"
#include "platform/ui.h"
#include "formats/textfile.h"
#include "shell/dialogs.h"
#include "shell/number_box.h"
#include "shell/numtext.h"
#include "shell/parser.h"

namespace torvel {

namespace {

// 2-theta of a channel by the buffer's calibration, coefficients 1..5,
// those equal to 0 skipped.
double ChannelTwoTheta(const ProfileBuffer& p, double ch) {
  // Coefficient k belongs to the power k - 1, so the first is the constant term. With coefficients
  // 10 and 0.02, channel 1000 gives 10 + 0.02 * 1000 = 30 degrees.
  double t = p.CalCoef[1];
  for (int k = 2; k <= 5; ++k)
    if (p.CalCoef[k] != 0.0) t += p.CalCoef[k] * std::pow(ch, k - 1);
  return t;
}

// Position of peak i on the figure's abscissa.
float PeakAbscissa(const ProfileBuffer& p, int i, std::string_view sep) {
  // Channel lists are drawn and picked in channels, not in degrees. DrawPeakFigure and
  // PickCellPeak both go through here, so that a click is measured in the same unit as the sticks.
  return static_cast<float>(
      PeakValue(IsChannelPeakList(p) ? p.PeakChan[i] : p.PeakPos[i], sep));
}

void CellError(Ui& ui, std::string_view text) {
  ui.message(text, "Error", MsgButtons::Ok, MsgIcon::Critical);
}

// Leaving the road from the window's opening: the chooser reads AbortFlag
// as the window's refusal.
void LeaveCellRefinement(ProfileStore& s) {
  s.CurBuf = 0;
  s.AbortFlag = 1;
}

}  // namespace

// Resets the indexing progress but not the trial cell, the crystal system or the wavelength, which
// survive from one opening to the next. The accepted reflections are dropped by their count alone;
// their array elements keep old values that nothing below NAccepted reaches.
void ResetCellOpening(CellRefinementState& st) {
  st.NAccepted = 0;
  st.IndexingOn = false;
  st.Picked = false;
  st.TripletPlaced = false;
  st.ZeroShift = 0;
}

std::string LoadPeakListPrompt(int b) {
  return "No peak was selected or refined in buffer " + IntText(b) + "." + kCrLf +
         "Do you want to load peak list from disk ? (Y/N)";
}

// Decides how the window goes on. A buffer with peaks can be drawn at once; an empty one needs a
// file, whose name is left in s.FileName for the caller to read. Each BackOut has gone through
// LeaveCellRefinement first, so the abort flag is already set when the caller sees it.
CellOpening OpenCellRefinement(CellRefinementState& st, ProfileStore& s, Ui& ui) {
  ResetCellOpening(st);
  const int b = s.CurBuf;
  if (!IsBuffer(b)) {
    LeaveCellRefinement(s);
    return CellOpening::BackOut;
  }
  if (s.Buf[b].NPeaks != 0) return CellOpening::Draw;
  const std::string answer = ui.inputBox(LoadPeakListPrompt(b), "Input", "");
  // Just a single Y or y counts as consent; an empty answer or a longer word such as "Yes" leaves
  // the window.
  if (answer != "Y" && answer != "y") {
    LeaveCellRefinement(s);
    return CellOpening::BackOut;
  }
  FileDialogRequest req;
  req.fileName = "*.pks";
  req.filter = "All Files (*.*)|*.*| calib. Files (*.pks)|*.pks";
  req.filterIndex = 2;
  const std::optional<std::string> name = ui.openFileDialog(req);
  if (!name || name->empty()) {
    LeaveCellRefinement(s);
    return CellOpening::BackOut;
  }
  s.FileName = *name;
  return CellOpening::ReadPeakList;
}

void CellPeakListUnreadable(ProfileStore& s, Ui& ui, const std::string& name,
                            const std::string& why) {
  ShowFileError(ui, name, why);
  LeaveCellRefinement(s);
}

// Returns true when the wavelength can stand. If the calibration dialog ends with AbortFlag set,
// the flag is consumed here, so that it is not taken for the refusal of the whole window, and the
// wavelength goes back to 0, the value for which DrawPeakFigure reports that one is needed.
bool CellWavelengthCalibrated(ProfileStore& s, ProfileBuffer& p,
                              const std::function<void()>& askCalibrationFile) {
  if (!WavelengthAsksCalibration(p)) return true;
  askCalibrationFile();
  if (s.AbortFlag == 0) return true;
  s.AbortFlag = 0;
  p.Lambda = 0;
  return false;
}

// Unlike CellWavelengthCalibrated, this accepts a refusal without consequence: the flag is cleared
// and the window stays open. PickCellPeak later refuses the picks of a list that still has no
// calibration.
void AskCellChannelCalibration(ProfileStore& s, int b,
                               const std::function<void()>& askCalibrationFile) {
  if (!IsBuffer(b) || !ChannelListWithoutCalibration(s.Buf[b])) return;
  askCalibrationFile();
  s.AbortFlag = 0;
}

bool WavelengthAsksCalibration(const ProfileBuffer& p) {
  return IsChannelPeakList(p) && !IsCalibrated(p);
}

// One coefficient other than 0 is enough to count as a calibration, because ChannelTwoTheta can
// then give an angle that is not simply 0 for each channel.
bool ChannelListWithoutCalibration(const ProfileBuffer& p) {
  if (!IsChannelPeakList(p)) return false;
  for (int k = 1; k <= CalCoefs; ++k)
    if (p.CalCoef[k] != 0.0) return false;
  return true;
}

PeakFigureTexts DrawPeakFigure(CellRefinementState& st, Ui& ui, Canvas& pic,
                               const ProfileBuffer& p, std::string_view sep) {
  PeakFigureTexts out;
  st.MaxPeakIntensity = 0;
  // Start values for the search of the smallest and largest position. They reach the figure's
  // bounds in one case only, a list of positions with at least one peak; the branches below
  // replace them for channel lists and empty lists.
  float pmin = 10000, pmax = 0;
  const int n = std::clamp<int>(p.NPeaks, 0, MaxPeaks);
  for (int i = 1; i <= n; ++i) {
    const float v = static_cast<float>(PeakValue(p.PeakInt[i], sep));
    if (v > st.MaxPeakIntensity) st.MaxPeakIntensity = v;
    const float q = static_cast<float>(PeakValue(p.PeakPos[i], sep));
    if (q < pmin) pmin = q;
    if (q > pmax) pmax = q;
  }
  if (IsChannelPeakList(p)) {
    st.FigXMin[CellFigure] = 0;
    st.FigXMax[CellFigure] = 4096;
  } else if (n == 0) {
    // No peak to frame: the default window of the figures.
    st.FigXMin[CellFigure] = 0;
    st.FigXMax[CellFigure] = 120;
  } else {
    // A margin of 5 on both sides keeps the outermost sticks off the frame: peaks from 20 to 80
    // are drawn over 15 to 85.
    st.FigXMin[CellFigure] = pmin - 5;
    st.FigXMax[CellFigure] = pmax + 5;
  }
  out.xmin = "xmin = " + RoundedSingleText(st.FigXMin[CellFigure], 3, sep);
  out.xmax = "xmax = " + RoundedSingleText(st.FigXMax[CellFigure], 3, sep);
  if (DrawAxes(st.Axes, ui, pic, st.FigXMin[CellFigure], st.FigXMax[CellFigure], 0, 120,
               CellFigure, p.NegY)) {
    for (int i = 1; i <= n; ++i) {
      const double x = PeakAbscissa(p, i, sep);
      if (x < st.FigXMin[CellFigure] || x > st.FigXMax[CellFigure]) continue;
      // All intensities 0: the sticks have no height.
      const double h = st.MaxPeakIntensity > 0
                           ? 100.0 * PeakValue(p.PeakInt[i], sep) / st.MaxPeakIntensity
                           : 0.0;
      // Figure units from the abscissa: the distance from the left bound, times the scale DrawAxes
      // has set, plus the axis origin. CellCursorReadout and PickCellPeak invert this same
      // relation, so the three have to change together.
      const double X = st.Axes.FigAxisLeft +
                       static_cast<double>(st.Axes.FigXScale[CellFigure]) *
                           (x - st.FigXMin[CellFigure]);
      pic.line(X, st.Axes.FigAxisBottom,
               X, st.Axes.FigAxisBottom + st.Axes.FigYScale[CellFigure] * h, kRed);
    }
  } else {
    TellNullWindow(ui);
  }
  if (p.Lambda == 0) {
    out.needsWavelength = true;
  } else {
    out.wavelength = "  l = " + SingleText(p.Lambda, sep);
    // Generation, triplet evaluation and refinement read this copy, not the buffer's wavelength,
    // so the two have to be set together as here and in TakeCellWavelength.
    st.CellLambda = p.Lambda;
  }
  return out;
}

CellReadout CellCursorReadout(const CellRefinementState& st, const ProfileBuffer& p, double X,
                              double Y, std::string_view sep) {
  const StickAxes& a = st.Axes;
  // The cursor is first held inside the axes, so a position outside the frame reads as the nearest
  // edge instead of extrapolating the scale.
  if (X > a.FigAxisRight) X = a.FigAxisRight;
  if (Y > a.FigAxisTop) Y = a.FigAxisTop;
  if (X < a.FigAxisLeft) X = a.FigAxisLeft;
  if (Y < a.FigAxisBottom) Y = a.FigAxisBottom;
  CellReadout r;
  const float xs = a.FigXScale[CellFigure], ys = a.FigYScale[CellFigure];
  // A scale of 0 means there is nothing to divide by; the read-out then stays at the left bound.
  const float x = xs != 0 ? static_cast<float>((X - a.FigAxisLeft) / xs + st.FigXMin[CellFigure])
                          : st.FigXMin[CellFigure];
  r.xReadout = "x = " + RoundedSingleText(x, 4, sep);
  const float y = ys != 0 ? static_cast<float>((Y - a.FigAxisBottom) / ys) : 0.0f;
  r.yReadout = "y = " + SingleText(y, sep);
  double half;
  if (IsChannelPeakList(p)) {
    const double t = ChannelTwoTheta(p, x);
    r.twoThetaReadout = "2q = " + RoundedDoubleText(t, 3, sep);
    half = t / 2;
  } else {
    half = x / 2.0;
  }
  const double s = std::sin(half * kDegToRad);
  // Bragg's law with half of 2-theta. At 2-theta = 60 and lambda = 1.54 the sine is 0.5 and d is
  // 1.54. An angle whose sine is not positive has no spacing and shows 0.
  const double d = s > 0 ? p.Lambda / (2 * s) : 0.0;
  r.dReadout = RoundedSingleText(d, 4, sep);
  return r;
}

bool TakeCellWavelength(CellRefinementState& st, ProfileBuffer& p, Ui& ui,
                        std::string_view choiceText, ParsedLineData& /*parsed*/,
                        std::string& wavelengthText) {
  const std::optional<float> typed = WavelengthFromText(choiceText, ui.decimalSeparator(), ui);
  if (!typed) return false;
  const float lambda = *typed;
  if (!WavelengthInRange(lambda)) {
    CellError(ui, kWavelengthRangeMessage);
    return false;
  }
  // Reached only after the text was read and the range check passed, so a refused wavelength
  // leaves both the buffer and the state as they were.
  p.Lambda = lambda;
  st.CellLambda = lambda;
  wavelengthText = "  l = " + SingleText(lambda, ui.decimalSeparator());
  return true;
}

CrystalSystem CrystalSystemFromText(std::string_view text, CrystalSystem current,
                                    ParsedLineData& parsed, Ui& ui) {
  ParseCounts c = ParseInputLine(parsed, FixedTitle(text), ui);
  if (c.words < 1) return current;
  // Four letters are the fewest that tell "Triclinic" from "Trigonal". The comparison respects
  // case, so "cubic" is not recognised and keeps the current system.
  const std::string w = parsed.ParsedWord[1].substr(0, 4);
  // The position in this list plus 1 is the code given to SystemOfCode, so the order has to follow
  // the CrystalSystem values 1 to 6.
  static constexpr const char* kCodes[] = {"Tric", "Mono", "Orth", "Tetr", "Trig", "Cubi"};
  for (int k = 0; k < 6; ++k)
    if (w == kCodes[k]) return SystemOfCode(k + 1);
  return current;
}

// The boxes are in the order a, b, c, alpha, beta, gamma. A locked box is one whose value follows
// from the system, and AcceptTrialCell uses the same table to decide which boxes to read. A box
// unlocked here therefore also has to be used in the cell that is built there.
CellBoxLocks LocksOfSystem(CrystalSystem system) {
  CellBoxLocks l;
  switch (system) {
    case CrystalSystem::Monoclinic:
      l.locked = {false, false, false, true, false, true};
      break;
    case CrystalSystem::Orthorhombic:
      l.locked = {false, false, false, true, true, true};
      break;
    case CrystalSystem::Tetragonal:
      l.locked = {false, true, false, true, true, true};
      l.text[1] = " a";
      break;
    case CrystalSystem::Trigonal:
      l.locked = {false, true, false, true, true, true};
      l.text[1] = " a";
      l.text[5] = "120";
      break;
    case CrystalSystem::Cubic:
      l.locked = {false, true, true, true, true, true};
      l.text[1] = " a";
      l.text[2] = " a";
      break;
    default:
      break;
  }
  return l;
}

bool AcceptTrialCell(CellRefinementState& st, Ui& ui, const std::array<std::string, 6>& boxes,
                     std::string_view /*sep*/) {
  const CrystalSystem sys = SystemOfCode(st.CrystalSystem);
  if (sys == CrystalSystem::None) {
    CellError(ui, "Select the crystal system first and confirm it with its OK.");
    return false;
  }
  double v[6] = {0, 0, 0, 0, 0, 0};
  const CellBoxLocks used = LocksOfSystem(sys);
  for (std::size_t j = 0; j < 6; ++j) {
    // Locked boxes can hold text such as " a", which is no number, so they must be skipped before
    // BoxNumber sees them. Their v stays 0 and is not used for the cell.
    if (used.locked[j]) continue;
    const std::optional<double> typed = BoxNumber(ui, boxes[j]);
    if (!typed) return false;
    v[j] = *typed;
  }
  const double a = v[0], b = v[1], c = v[2];
  // Defaults for the angles the system fixes, chosen so that they pass the range test below. The
  // trigonal 120 degrees does not appear here: it enters directly as its cosine, -0.5.
  double al = 90, be = 90, ga = 90;
  if (sys == CrystalSystem::Triclinic) {
    al = v[3];
    be = v[4];
    ga = v[5];
  } else if (sys == CrystalSystem::Monoclinic) {
    be = v[4];
  }
  // The angles are tested before they become cosines, because a cosine hides the mistake: 270
  // degrees would give 0, just like 90. The negated form refuses a NaN too.
  for (double ang : {al, be, ga}) {
    if (!(ang > 0 && ang < 180)) {
      CellError(ui, "The cell angles must lie between 0 and 180 degrees.");
      return false;
    }
  }
  auto cosOf = [](double deg) { return static_cast<float>(std::cos(deg * kDegToRad)); };
  CellArray d{};
  switch (sys) {
    case CrystalSystem::Triclinic:
      d = {0, float(a), float(b), float(c), cosOf(al), cosOf(be), cosOf(ga)};
      break;
    case CrystalSystem::Monoclinic: d = {0, float(a), float(b), float(c), 0, cosOf(be), 0}; break;
    case CrystalSystem::Orthorhombic: d = {0, float(a), float(b), float(c), 0, 0, 0}; break;
    case CrystalSystem::Tetragonal: d = {0, float(a), float(a), float(c), 0, 0, 0}; break;
    // The fixed cosine of 120 degrees. Its conversion gives cos gamma* = (0 - (-0.5)) / 1 = 0.5,
    // the value ShiftedCell and RecipOfParams hold during refinement.
    case CrystalSystem::Trigonal: d = {0, float(a), float(a), float(c), 0, 0, -0.5f}; break;
    default: d = {0, float(a), float(a), float(a), 0, 0, 0}; break;
  }
  CellArray r{}, q{};
  // Angles that are each valid may still not close a cell: 30, 30 and 90 degrees give 1 - 0.75 -
  // 0.75 = -0.5 for the squared volume and are refused here.
  if (CheckCell(d) != CellResult::Ok) {
    CellError(ui,
              "This cell has no volume: the lengths must be above 0 and the angles must "
              "form a cell.");
    return false;
  }
  if (ConvertCell(d, r, CellForm::OtherCell) != CellResult::Ok ||
      ConvertCell(r, q, CellForm::QCoef) != CellResult::Ok) {
    CellError(ui, "This cell cannot be converted: check its values.");
    return false;
  }
  // From here nothing can fail, so the three forms of the cell change together or not at all. A
  // new trial cell also restarts the zero shift, while the reflections accepted so far are kept
  // and serve for the next refinement.
  st.DegToRad = kDegToRad;
  st.DirectCell = d;
  st.RecipCell = r;
  st.QCoef = q;
  st.ZeroShift = 0;
  st.IndexingOn = true;
  return true;
}

std::string ReflectionLine(float twoTheta, int h, int k, int l, std::string_view sep) {
  std::string t = RoundedSingleText(twoTheta, 3, sep);
  AlignDecimal(t, 8, 3, sep);
  std::string hs = IntText(h), ks = IntText(k), ls = IntText(l);
  RightJustify(hs, 3);
  RightJustify(ks, 3);
  RightJustify(ls, 3);
  return t + " " + hs + " " + ks + ls + kCrLf;
}

GenerationResult GenerateReflectionList(CellRefinementState& st, float tmin, float tmax,
                                        GeneratedList& out, std::string_view sep) {
  // The checks come before the state is written, so a refused request leaves the previous list in
  // place. Writing the comparison as a negation also refuses a NaN wavelength.
  if (!(st.CellLambda > 0)) return GenerationResult::NoWavelength;
  if (CheckCell(st.DirectCell) != CellResult::Ok || !(st.RecipCell[1] > 0) ||
      !(st.RecipCell[2] > 0) || !(st.RecipCell[3] > 0))
    return GenerationResult::NoTrialCell;
  st.DegToRad = kDegToRad;
  // The largest reciprocal distance inside the window; 2/lambda is the
  // largest that can diffract at all.
  float s = tmax >= 180 ? 2.0f / st.CellLambda
                        : static_cast<float>(2.0 * std::sin(tmax / 2.0 * kDegToRad) /
                                             st.CellLambda);
  // A negative tmax gives a negative sine; 0 keeps the index bounds below at 1. As an example of
  // those bounds, tmax = 60 and lambda = 1.54 give s = 1 / 1.54 = 0.649, and with a = 5 the
  // largest h is trunc(3.25) + 1 = 4. The added 1 covers rounding at the edge; triplets that fall
  // outside the window are dropped one by one in the loop.
  if (s < 0) s = 0;
  // |h| = |r·a| <= |r|·a for every reciprocal vector r: the direct lengths
  // bound the indices also for oblique cells.
  const double bound[3] = {std::trunc(double(s) * st.DirectCell[1]) + 1,
                           std::trunc(double(s) * st.DirectCell[2]) + 1,
                           std::trunc(double(s) * st.DirectCell[3]) + 1};
  const CrystalSystem sys = SystemOfCode(st.CrystalSystem);
  // The number of triplets in the widest case, where h and k take both signs. It is formed in
  // double, before the conversion to int, so that huge cells cannot overflow. Bounds of 100 each
  // give 201 * 201 * 101 = 4080501 triplets and pass.
  const double span = (2 * bound[0] + 1) * (2 * bound[1] + 1) * (bound[2] + 1);
  if (bound[0] > 2000 || bound[1] > 2000 || bound[2] > 2000 || span > 5e7)
    return GenerationResult::TooManyTriplets;
  const int hmax = int(bound[0]), kmax = int(bound[1]), lmax = int(bound[2]);
  for (int j = 1; j <= MaxReflections; ++j) {
    st.GenH[j] = st.GenK[j] = st.GenL[j] = 0;
    st.SortH[j] = st.SortK[j] = st.SortL[j] = 0;
    st.Gen2Theta[j] = st.Sort2Theta[j] = 0;
  }
  // Negative indices are needed where the sign changes Q. l starts at 0 throughout, since
  // reversing all three signs keeps Q. A monoclinic cell has the cross term h l, so h takes both
  // signs; a triclinic one has all three, so k does too. For trigonal cells the form h² + k² + h k
  // gives -1 2 0 the same value, 3, as 1 1 0, so non-negative indices reach the same angles.
  const int hlo = sys == CrystalSystem::Triclinic || sys == CrystalSystem::Monoclinic ? -hmax : 0;
  const int klo = sys == CrystalSystem::Triclinic ? -kmax : 0;
  int n = 0;
  bool full = false;
  for (int l = 0; l <= lmax && !full; ++l) {
    for (int k = klo; k <= kmax && !full; ++k) {
      for (int h = hlo; h <= hmax; ++h) {
        if (h == 0 && k == 0 && l == 0) continue;
        // A negative h alone lies at the same angle as its positive partner, which the loop also
        // visits.
        if (h < 0 && k == 0 && l == 0) continue;
        const float Q = QValue(h, k, l, st.QCoef);
        const std::optional<float> t = TwoThetaFromQ(Q, st.CellLambda);
        if (!t) continue;
        if (!(tmin <= *t && *t <= tmax)) continue;
        // Tested before counting, so a list of exactly MaxReflections is complete and only one
        // more makes it full. The loops run over l, then k, then h, not by angle, so the
        // reflections cut off may belong anywhere in the 2-theta window.
        if (n + 1 > MaxReflections) {
          full = true;
          break;
        }
        ++n;
        st.GenH[n] = static_cast<std::int16_t>(h);
        st.GenK[n] = static_cast<std::int16_t>(k);
        st.GenL[n] = static_cast<std::int16_t>(l);
        st.Gen2Theta[n] = *t;
      }
    }
  }
  // By angle; equal angles keep their generation order.
  std::vector<int> order(static_cast<std::size_t>(n));
  // The vector holds the generation numbers 1..n and is sorted in place of the four arrays, which
  // are then copied in that order. This keeps each angle with its h, k and l.
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(),
                   [&st](int a, int c) { return st.Gen2Theta[a] < st.Gen2Theta[c]; });
  for (int m = 1; m <= n; ++m) {
    const int j = order[static_cast<std::size_t>(m - 1)];
    st.SortH[m] = st.GenH[j];
    st.SortK[m] = st.GenK[j];
    st.SortL[m] = st.GenL[j];
    st.Sort2Theta[m] = st.Gen2Theta[j];
  }
  out = GeneratedList{};
  out.count = n;
  for (int j = 1; j <= n; ++j)
    out.listing += ReflectionLine(st.Sort2Theta[j], st.SortH[j], st.SortK[j], st.SortL[j], sep);
  return full ? GenerationResult::Full : GenerationResult::Listed;
}

// Reads the two bounds and turns each refusal of GenerateReflectionList into a message. A full
// list is the exception: the user is warned, but the list is still returned, since its reflections
// are valid though incomplete.
std::optional<GeneratedList> GenerateReflections(CellRefinementState& st, Ui& ui,
                                                 std::string_view tminText,
                                                 std::string_view tmaxText, std::string_view sep) {
  const std::optional<double> tminTyped = BoxNumber(ui, tminText);
  if (!tminTyped) return std::nullopt;
  const std::optional<double> tmaxTyped = BoxNumber(ui, tmaxText);
  if (!tmaxTyped) return std::nullopt;
  GeneratedList out;
  switch (GenerateReflectionList(st, static_cast<float>(*tminTyped),
                                 static_cast<float>(*tmaxTyped), out, sep)) {
    case GenerationResult::Listed: return out;
    case GenerationResult::Full:
      ui.message(std::string("Maximum number of peaks (300) reached!!") + kCrLf +
                     "Reduce 2-theta range for peak generation, otherwise some peak "
                     "will be lost.",
                 "Warning", MsgButtons::Ok, MsgIcon::None);
      return out;
    case GenerationResult::NoWavelength:
      CellError(ui, "No wavelength is set: the reflections cannot be placed.");
      return std::nullopt;
    case GenerationResult::NoTrialCell:
      CellError(ui, "No trial cell is set: accept a cell first.");
      return std::nullopt;
    case GenerationResult::TooManyTriplets:
      CellError(ui,
                "The 2-theta window holds too many index triplets for this cell: reduce "
                "2-theta max.");
      return std::nullopt;
  }
  return std::nullopt;
}

// Finds the peak nearest to the click and returns what the window has to mark and show. Nothing is
// picked before a trial cell is accepted or while the figure has no scale. A refused click leaves
// an earlier pick standing, because the state is changed only once the peak is known to have an
// angle.
std::optional<CellPick> PickCellPeak(CellRefinementState& st, Ui& ui, const ProfileBuffer& p,
                                     double X, std::string_view sep) {
  if (!st.IndexingOn) return std::nullopt;
  const float xs = st.Axes.FigXScale[CellFigure];
  if (xs == 0) return std::nullopt;
  const float x = static_cast<float>((X - st.Axes.FigAxisLeft) / xs + st.FigXMin[CellFigure]);
  // The reach of a click in units of the abscissa. In a channel figure of 0 to 4096 a click 1000
  // or more channels from each peak finds nothing. At equal distance the earlier peak wins, as the
  // comparison is strict.
  float best = 1000;
  int n = 0;
  const int np = std::clamp<int>(p.NPeaks, 0, MaxPeaks);
  for (int i = 1; i <= np; ++i) {
    const float q = PeakAbscissa(p, i, sep);
    if (std::fabs(q - x) < best) {
      best = std::fabs(q - x);
      n = i;
    }
  }
  if (n == 0) return std::nullopt;
  if (ChannelListWithoutCalibration(p)) {
    CellError(ui,
              "This peak list is in detector channels and its buffer has no calibration: "
              "the peaks have no 2-theta. Load the calibration file first.");
    return std::nullopt;
  }
  CellPick pk;
  pk.peak = n;
  // The same height as DrawPeakFigure gives the stick, so that the mark covers it from the axis to
  // its top.
  const float h = st.MaxPeakIntensity > 0
                      ? static_cast<float>(100.0 * PeakValue(p.PeakInt[n], sep) /
                                           st.MaxPeakIntensity)
                      : 0.0f;
  const float q = PeakAbscissa(p, n, sep);
  pk.Xs = (q - st.FigXMin[CellFigure]) * xs + st.Axes.FigAxisLeft;
  pk.bottom = st.Axes.FigAxisBottom;
  pk.top = st.Axes.FigAxisBottom + h * st.Axes.FigYScale[CellFigure];
  st.PickMarkX[CellFigure] = pk.Xs;
  st.PickMarkBottom[CellFigure] = pk.bottom;
  st.PickMarkTop[CellFigure] = pk.top;
  if (IsChannelPeakList(p))
    pk.positionText = RoundedDoubleText(ChannelTwoTheta(p, q), 3, sep);
  else
    pk.positionText = " " + p.PeakPos[n];
  // One of the two conditions of AcceptAllowed; EvaluateTriplet supplies the other, and they may
  // be met in either order.
  st.Picked = true;
  return pk;
}

std::optional<std::string> EvaluateTriplet(CellRefinementState& st, Ui& ui, std::string_view h,
                                           std::string_view k, std::string_view l,
                                           std::string_view sep) {
  // Cleared before anything is read, so each early return below, be it for a bad index or an angle
  // that cannot be reached, also withholds Accept.
  st.TripletPlaced = false;
  float typed[3];
  const std::string_view boxes[3] = {h, k, l};
  for (int q = 0; q < 3; ++q) {
    // An empty box is index 0; any other text must be one number.
    double v = 0;
    if (boxes[q].find_first_not_of(' ') != std::string_view::npos) {
      const std::optional<double> value = BoxNumber(ui, boxes[q]);
      if (!value) return std::nullopt;
      v = *value;
    }
    // Accept stores whole indices; a fraction would be stored as another
    // reflection than the one evaluated.
    if (!(std::fabs(v) <= 32767) || v != std::trunc(v)) {
      CellError(ui, "The indices H, K and L must be whole numbers between -32767 and 32767.");
      return std::nullopt;
    }
    typed[q] = static_cast<float>(v);
  }
  // Stored only when all three boxes are good, so AcceptReflection cannot take a mixture of old
  // and new indices. The cell and wavelength of the state then give the calculated angle.
  st.TypedH = typed[0];
  st.TypedK = typed[1];
  st.TypedL = typed[2];
  const float Q = QValue(st.TypedH, st.TypedK, st.TypedL, st.QCoef);
  const std::optional<float> t = TwoThetaFromQ(Q, st.CellLambda);
  if (!t) return std::nullopt;
  // The triplet 0 0 0 has Q = 0 and so a 2-theta of 0. Its text is still returned for display, but
  // it is no reflection and must not be accepted.
  const bool zero = st.TypedH == 0 && st.TypedK == 0 && st.TypedL == 0;
  st.TripletPlaced = !zero && *t > 0;
  return RoundedSingleText(*t, 3, sep);
}

// Accepting a reflection clears neither flag, so the same pair can be accepted again. Such repeats
// are stored, and DistinctReflections counts them once.
bool AcceptAllowed(const CellRefinementState& st) { return st.Picked && st.TripletPlaced; }

// Appends the evaluated triplet with the observed angle from the box, which may differ from the
// picked peak's own. The count grows only after the last check, so a refusal leaves no half-filled
// element.
bool AcceptReflection(CellRefinementState& st, Ui& ui, std::string_view observedText,
                      std::string_view /*sep*/) {
  if (!AcceptAllowed(st)) return false;
  if (st.NAccepted >= MaxReflections) {
    CellError(ui, "300 reflections are accepted already: no more can be taken.");
    return false;
  }
  const std::optional<double> typed = BoxNumber(ui, observedText);
  if (!typed) return false;
  const double t = *typed;
  if (!(t > 0 && t < 180)) {
    CellError(ui, "The observed 2-theta must lie between 0 and 180 degrees.");
    return false;
  }
  const int n = ++st.NAccepted;
  // EvaluateTriplet has let only whole numbers up to 32767 in size through, so rounding changes
  // nothing and the 16-bit elements can hold them.
  st.AccH[n] = static_cast<std::int16_t>(RoundHalfEven(st.TypedH));
  st.AccK[n] = static_cast<std::int16_t>(RoundHalfEven(st.TypedK));
  st.AccL[n] = static_cast<std::int16_t>(RoundHalfEven(st.TypedL));
  st.Acc2Theta[n] = static_cast<float>(t);
  return true;
}

// The state keeps the system as a plain int. Going through this check keeps values outside 1 to 6
// from becoming an enumerator that the switches do not know.
CrystalSystem SystemOfCode(int code) {
  const bool known =
      code >= CodeOfSystem(CrystalSystem::Triclinic) && code <= CodeOfSystem(CrystalSystem::Cubic);
  return known ? static_cast<CrystalSystem>(code) : CrystalSystem::None;
}

int RefinedParameterCount(CrystalSystem system) {
  // Each count includes the zero shift: a cubic cell has 2 parameters, the shift and a*, and a
  // triclinic one 1 + 6 = 7. The counts have to agree with the slots that CellGradient fills and
  // ShiftedCell reads.
  static constexpr int kCount[] = {0, 7, 5, 4, 3, 3, 2};
  const int code = CodeOfSystem(system);
  return code >= 1 && code <= 6 ? kCount[code] : 0;
}

namespace {

// Derivative row of reflection (h, k, l) for the system's cell parameters:
// g of each parameter (g/2 = dq/dp), in the order of the parameter table.
int CellGradient(CrystalSystem sys, const CellArray& rc, int h, int k, int l, double (&g)[8]) {
  // Here q = 1 / (4 d²), a quarter of the usual quadratic form, and this is why half of g is the
  // derivative. For a cubic cell with a* = 0.2 and the reflection 2 0 0, q = 4 * 0.04 / 4 = 0.04
  // and dq/da* = 0.4, while g[2] = 4 * 0.2 = 0.8. Slot 1 is left to the zero shift, which
  // BuildDesign fills.
  const double as = rc[1], bs = rc[2], cs = rc[3], ca = rc[4], cb = rc[5], cg = rc[6];
  const double hh = double(h) * h, kk = double(k) * k, ll = double(l) * l;
  const double hk = double(h) * k, hl = double(h) * l, kl = double(k) * l;
  switch (sys) {
    case CrystalSystem::Triclinic:
      g[2] = cb * cs * hl + hh * as + cg * bs * hk;
      g[3] = ca * cs * kl + kk * bs + cg * as * hk;
      g[4] = ca * bs * kl + ll * cs + cb * as * hl;
      g[5] = kl * bs * cs;
      g[6] = hl * as * cs;
      g[7] = hk * as * bs;
      return 7;
    case CrystalSystem::Monoclinic:
      g[2] = cb * cs * hl + hh * as;
      g[3] = kk * bs;
      g[4] = cb * as * hl + ll * cs;
      g[5] = hl * as * cs;
      return 5;
    case CrystalSystem::Orthorhombic:
      g[2] = hh * as;
      g[3] = kk * bs;
      g[4] = ll * cs;
      return 4;
    case CrystalSystem::Tetragonal:
      // a* and b* are one parameter here, so their derivatives add up in one slot; the same holds
      // for the trigonal case and, with c* included, for the cubic one.
      g[2] = hh * as + kk * bs;
      g[3] = ll * cs;
      return 3;
    case CrystalSystem::Trigonal:
      // With cos gamma* fixed at 0.5, the cross term 2 h k a* b* cos gamma* becomes h k a*², which
      // leaves the extra term h k a* in the gradient.
      g[2] = kk * bs + hh * as + hk * as;
      g[3] = ll * cs;
      return 3;
    case CrystalSystem::Cubic:
      g[2] = hh * as + kk * bs + ll * cs;
      return 2;
    default:
      return 0;
  }
}

// The quantities of one reflection, formed in double precision from the
// single-precision cell, wavelength and observed angle: the residuals of a
// good measurement (a few 1e-6 in Q) are not far above the rounding of a
// single-precision Q, which would otherwise show in the e.s.d.s.
struct Placed {
  double q = 0, Qobs = 0, c2 = 0, thetaC = 0, Qcalc = 0;
};

// The quantities of one reflection with the cell QCoef and zero shift z;
// none when the cell cannot place it (q·lambda² not strictly in 0..1).
std::optional<Placed> PlaceReflection(const CellArray& qc, float lambda, int h, int k, int l,
                                      float obs2Theta, float z) {
  Placed p;
  const double H = h, K = k, L = l;
  const double Q = double(qc[1]) * H * H + double(qc[2]) * K * K + double(qc[3]) * L * L +
                   double(qc[4]) * K * L + double(qc[5]) * H * L + double(qc[6]) * H * K;
  // Q is 25 / d², so q is 1 / (4 d²), which equals sin²(theta) / lambda². Qobs below is the same
  // quantity formed from the observed angle.
  p.q = 0.01 * Q;
  const double thetaO = 0.5 * obs2Theta * double(kDegToRad);
  const double so = std::sin(thetaO) / lambda;
  p.Qobs = so * so;
  const double l2 = double(lambda) * lambda;
  p.c2 = 1.0 - p.q * l2;
  // c2 is the squared cosine of theta. Excluding 0 and 1 keeps theta strictly between 0 and 90
  // degrees, so that sin(2 theta), by which BuildDesign divides, cannot vanish.
  if (!(p.c2 > 0 && p.c2 < 1)) return std::nullopt;
  p.thetaC = std::atan(std::sqrt(1.0 - p.c2) / std::sqrt(p.c2));
  const double cz = std::cos(double(z)), sz = std::sin(double(z));
  // This is sin²(theta + z) / lambda² written out, with z in radians of theta. The shift is thus
  // added to the calculated side, and the observed angles stay as they were typed. With z = 0 it
  // reduces to q.
  p.Qcalc = cz * cz * p.q + sz * sz * p.c2 / l2 +
            std::sin(2.0 * p.thetaC) / (2.0 * l2) * std::sin(2.0 * z);
  return p;
}

// The angle in degrees, 0..180, of a direct cosine. It stays in double
// precision: a single-precision angle near 90 degrees is only good to 4e-6
// degrees, enough to turn the 4th decimal of the report.
double AngleOfCosine(float c) {
  if (c == 0) return 90.0;
  // The arctangent of a negative cosine comes out negative and is moved into the second quadrant:
  // c = -0.5 gives -60 and then 120 degrees.
  double a = std::atan(std::sqrt(1.0 - double(c) * c) / c) / double(kDegToRad);
  if (a < 0) a += 180.0;
  return a;
}

}  // namespace

// Counts the accepted reflections that carry different information. The key holds the index
// products on which Q depends in the system, so reflections with equal keys have the same angle
// and the same derivatives for any cell of that system. For a cubic cell 3 0 0 and 2 2 1 both give
// 9 and count once.
int DistinctReflections(const CellRefinementState& st) {
  const CrystalSystem sys = SystemOfCode(st.CrystalSystem);
  const int n = std::clamp<int>(st.NAccepted, 0, MaxReflections);
  std::set<std::array<long long, 6>> keys;
  for (int i = 1; i <= n; ++i) {
    // Wide integers, because the sum of three squares of 32767 is about 3.2e9, beyond a 32-bit
    // int.
    const long long h = st.AccH[i], k = st.AccK[i], l = st.AccL[i];
    std::array<long long, 6> key{};
    switch (sys) {
      case CrystalSystem::Triclinic: key = {h * h, k * k, l * l, k * l, h * l, h * k}; break;
      case CrystalSystem::Monoclinic: key = {h * h, k * k, l * l, h * l, 0, 0}; break;
      case CrystalSystem::Orthorhombic: key = {h * h, k * k, l * l, 0, 0, 0}; break;
      case CrystalSystem::Tetragonal: key = {h * h + k * k, l * l, 0, 0, 0, 0}; break;
      case CrystalSystem::Trigonal: key = {h * h + k * k + h * k, l * l, 0, 0, 0, 0}; break;
      default: key = {h * h + k * k + l * l, 0, 0, 0, 0, 0}; break;
    }
    keys.insert(key);
  }
  return static_cast<int>(keys.size());
}

namespace {

// The least-squares design of one cycle: the derivative rows X[i][1..npar]
// (the zero shift first) and the residuals r[i] = Qobs - Qcalc of the
// accepted reflections, indexed from 1.
struct CycleDesign {
  std::vector<std::array<float, 8>> X;
  std::vector<double> r;
  float before = 0;  // the disagreement factor of the cell the cycle starts from
};

// The normal equations N·W = B of a cycle; N is inverted in place.
struct NormalEquations {
  float N[8][8] = {};
  double B[8] = {};
};

// Why the accepted reflections cannot start a cycle: the crystal system,
// their number, their distinct number, the wavelength; Refined when they can.
CellCycleResult CheckCycleInputs(const CellRefinementState& st, CellCycle& out) {
  const CrystalSystem sys = SystemOfCode(st.CrystalSystem);
  const int n = st.NAccepted;
  if (n >= 1 && sys == CrystalSystem::None) return CellCycleResult::NoCrystalSystem;
  const int npar = RefinedParameterCount(sys);
  out.needed = npar + 1;
  out.accepted = n;
  // At least one reflection more than parameters is demanded, which keeps the divisor n - npar of
  // the variance at 1 or higher. Repeated reflections could satisfy this without fixing the
  // parameters, hence the second test on the distinct ones.
  if (npar == 0 || n < npar + 1) return CellCycleResult::TooFewReflections;
  out.distinct = DistinctReflections(st);
  if (out.distinct <= npar) return CellCycleResult::TooFewDistinct;
  if (!(st.CellLambda > 0)) return CellCycleResult::NoWavelength;
  return CellCycleResult::Refined;
}

// The first pass, with the current cell and the zero shift z0: the design
// rows, the residuals and the disagreement factor before the cycle. A
// reflection the cell cannot place is named in out.
CellCycleResult BuildDesign(const CellRefinementState& st, CrystalSystem sys, int npar, float z0,
                            CycleDesign& d, CellCycle& out) {
  const int n = st.NAccepted;
  const float lambda = st.CellLambda;
  const double l2 = double(lambda) * lambda;
  d.X.assign(static_cast<std::size_t>(n) + 1, {});
  d.r.assign(static_cast<std::size_t>(n) + 1, 0.0);
  double sum1 = 0;
  for (int i = 1; i <= n; ++i) {
    const std::optional<Placed> p = PlaceReflection(st.QCoef, lambda, st.AccH[i], st.AccK[i],
                                                    st.AccL[i], st.Acc2Theta[i], z0);
    // An observed angle above 0 keeps Qobs from being 0 where the relative residual divides by it.
    if (!p || !(st.Acc2Theta[i] > 0)) {
      out.h = st.AccH[i];
      out.k = st.AccK[i];
      out.l = st.AccL[i];
      return CellCycleResult::UnplacedReflection;
    }
    d.r[i] = p->Qobs - p->Qcalc;
    sum1 += std::fabs(d.r[i]) / p->Qobs;
    const float s2 = static_cast<float>(std::sin(2.0 * p->thetaC + 2.0 * z0));
    const float s100 = static_cast<float>(100.0 * std::sin(2.0 * p->thetaC));
    // The derivative of sin²(theta + z) / lambda² with respect to z is sin(2 theta + 2 z) /
    // lambda².
    d.X[i][1] = static_cast<float>(s2 / l2);
    double g[8] = {};
    CellGradient(sys, st.RecipCell, st.AccH[i], st.AccK[i], st.AccL[i], g);
    // Chain rule: the derivative of Qcalc by q is sin(2 theta + 2 z0) / sin(2 theta), and that of
    // q by the parameter is g / 2. The factors 50 and 100 together make the one half. With no zero
    // shift the two sines cancel and the element is simply g / 2.
    for (int j = 2; j <= npar; ++j)
      d.X[i][j] = static_cast<float>(static_cast<float>(g[j]) * (double(s2) * 50.0) / s100);
  }
  // A sum of relative deviations in percent, not a mean: two reflections that are each off by 0.1
  // percent give 0.2. It therefore grows with the number of reflections and compares only within
  // one set.
  d.before = static_cast<float>(100.0 * sum1);
  return CellCycleResult::Refined;
}

// Sums the products of the design columns into N and those with the residuals into B, all
// reflections with equal weight. Products are formed in double and rounded to single, so the order
// of the summation can affect the last digits.
NormalEquations FormNormalEquations(const CycleDesign& d, int n, int npar) {
  NormalEquations e;
  for (int j = 1; j <= npar; ++j) {
    for (int k = 1; k <= npar; ++k) {
      float acc = 0;
      for (int i = 1; i <= n; ++i) acc = static_cast<float>(acc + double(d.X[i][j]) * d.X[i][k]);
      e.N[j][k] = acc;
    }
    for (int i = 1; i <= n; ++i) e.B[j] += static_cast<float>(double(d.X[i][j]) * d.r[i]);
  }
  return e;
}

// Inverts N in place and forms the shifts W = N⁻¹·B (W[1] the zero shift's).
CellCycleResult SolveShifts(NormalEquations& e, int npar, float (&W)[8]) {
  // Holds the matrix column by column from element 1; the largest case is 7 * 7 = 49 elements
  // besides the unused element 0. The unpacking after the inversion has to follow the same order.
  std::array<float, 50> P{};
  int m = 1;
  for (int j = 1; j <= npar; ++j)
    for (int k = 1; k <= npar; ++k) P[m++] = e.N[k][j];
  std::array<int, 8> L{}, M{};
  float det = 0;
  // Without this test, reflections that leave a parameter undetermined, such as a set with l = 0
  // throughout for a c* to be refined, would yield meaningless shifts.
  if (InvertMatrix(P, npar, det, L, M, kNormalPivotTolSingle) != InvertResult::Ok)
    return CellCycleResult::Singular;
  m = 1;
  for (int j = 1; j <= npar; ++j)
    for (int k = 1; k <= npar; ++k) e.N[k][j] = P[m++];
  for (int j = 1; j <= npar; ++j) {
    float acc = 0;
    for (int k = 1; k <= npar; ++k) acc = static_cast<float>(acc + e.N[j][k] * e.B[k]);
    W[j] = acc;
    if (!std::isfinite(W[j])) return CellCycleResult::NoFiniteShifts;
  }
  return CellCycleResult::Refined;
}

// The reciprocal cell rc moved by the cell shifts W[2..] of the system.
CellArray ShiftedCell(CrystalSystem sys, const CellArray& rc, const float (&W)[8]) {
  // Starts from the old cell, so the elements the system does not refine keep their values. The
  // slots of W follow CellGradient, one place behind the cell elements because of the zero shift.
  CellArray out = rc;
  auto add = [](float& v, float w) { v = static_cast<float>(double(v) + w); };
  switch (sys) {
    case CrystalSystem::Triclinic:
      for (int q = 1; q <= 6; ++q) add(out[q], W[q + 1]);
      break;
    case CrystalSystem::Monoclinic:
      add(out[1], W[2]);
      add(out[2], W[3]);
      add(out[3], W[4]);
      add(out[5], W[5]);
      break;
    case CrystalSystem::Orthorhombic:
      add(out[1], W[2]);
      add(out[2], W[3]);
      add(out[3], W[4]);
      break;
    case CrystalSystem::Tetragonal:
      add(out[1], W[2]);
      add(out[2], W[2]);
      add(out[3], W[3]);
      break;
    case CrystalSystem::Trigonal:
      add(out[1], W[2]);
      add(out[2], W[2]);
      add(out[3], W[3]);
      // Set anew in each cycle rather than carried over, so that rounding from earlier conversions
      // cannot move this fixed cosine.
      out[6] = 0.5f;
      break;
    default:
      add(out[1], W[2]);
      add(out[2], W[2]);
      add(out[3], W[2]);
      break;
  }
  return out;
}

// The second pass, with the new cell (QCoef qc) and zero shift z: the table
// of observed and calculated angles appended to text, the residuals of the
// reflections the new cell places put into r (the others keep the first
// pass's), and the disagreement factor after the cycle.
float CompareWithNewCell(const CellRefinementState& st, const CellArray& qc, float z,
                         std::vector<double>& r, std::string& text, std::string_view sep) {
  const float lambda = st.CellLambda;
  const double l2 = double(lambda) * lambda;
  text += std::string("  h   k   l   2th(Obs)    2th(Calc) ')") + kCrLf;
  double sum2 = 0;
  for (int i = 1; i <= st.NAccepted; ++i) {
    const std::optional<Placed> p =
        PlaceReflection(qc, lambda, st.AccH[i], st.AccK[i], st.AccL[i], st.Acc2Theta[i], z);
    // A reflection the new cell cannot place gets no row in the table and no share in the factor
    // after the cycle. Its residual from the first pass stays in r and still counts in the
    // variance.
    if (!p) continue;
    // The sine of the calculated theta with the zero shift already in it, so the printed angle can
    // be compared directly with the observed one.
    const double s = std::sqrt(double(p->Qcalc) * l2);
    if (!(s <= 1)) continue;
    const double t = std::sqrt(1 - s * s);
    const double calc = t == 0 ? 180.0 : 2 * std::atan(s / t) / kDegToRad;
    text += IntText(st.AccH[i]) + "  " + IntText(st.AccK[i]) + "  " + IntText(st.AccL[i]) + "    " +
            RoundedSingleText(st.Acc2Theta[i], 3, sep) + "    " + RoundedDoubleText(calc, 3, sep) +
            kCrLf;
    r[i] = p->Qobs - p->Qcalc;
    sum2 += std::fabs(r[i]) / p->Qobs;
  }
  return static_cast<float>(100.0 * sum2);
}

// The covariance s²·N⁻¹ (Ninv the inverted normal matrix) with
// s² = Σ r² / (n − npar); its diagonal is summed term by term as the
// e.s.d.s have always been. A negative or infinite variance names its
// parameter in out.
CellCycleResult CycleCovariance(const float (&Ninv)[8][8], const std::vector<double>& r, int n,
                                int npar, CellCovariance& C, CellCycle& out) {
  double rr = 0;
  for (int i = 1; i <= n; ++i) rr += double(r[i]) * r[i];
  // The variance of one observation. A sum of squares of 8e-10 from 6 reflections and 2 parameters
  // gives 8e-10 / 4 = 2e-10. RefineCellCycle passes the residuals after CompareWithNewCell has
  // updated them, so it describes the fit of the new cell.
  const double s2 = rr / (n - npar);
  for (int j = 1; j <= npar; ++j) {
    double S = 0;
    for (int i = 1; i <= n; ++i)
      S += static_cast<float>(double(Ninv[j][j]) / (n - npar) * double(r[i]) * r[i]);
    // The negated comparison catches a NaN as well as a negative value. Either would otherwise
    // reach the square roots of the report.
    if (!(S >= 0) || !std::isfinite(S)) {
      out.parameter = j;
      return CellCycleResult::NegativeVariance;
    }
    for (int k = 1; k <= npar; ++k) C[j][k] = j == k ? S : double(Ninv[j][k]) * s2;
  }
  return CellCycleResult::Refined;
}

}  // namespace

// Runs one Gauss-Newton cycle: design, normal equations, shifts, new cell, comparison, covariance.
// Each stage works on local values and st is written only after the last one has succeeded, so any
// refusal leaves the cell and zero shift of the previous cycle. Calling it again continues from
// the refined values.
CellCycle RefineCellCycle(CellRefinementState& st, std::string_view sep) {
  CellCycle out;
  // Stores the outcome of a stage and tells whether to stop, which lets each step below be checked
  // in one line.
  auto refused = [&](CellCycleResult why) {
    out.result = why;
    return why != CellCycleResult::Refined;
  };
  if (refused(CheckCycleInputs(st, out))) return out;
  const CrystalSystem sys = SystemOfCode(st.CrystalSystem);
  const int n = st.NAccepted;
  const int npar = RefinedParameterCount(sys);
  // The cycle starts from the zero shift refined so far.
  const float z0 = st.ZeroShift;

  CycleDesign d;
  if (refused(BuildDesign(st, sys, npar, z0, d, out))) return out;
  NormalEquations e = FormNormalEquations(d, n, npar);
  float W[8] = {};
  if (refused(SolveShifts(e, npar, W))) return out;
  const float z = static_cast<float>(double(z0) + W[1]);
  const CellArray rc = ShiftedCell(sys, st.RecipCell, W);
  CellArray qc{}, dc{};
  // Shifts can be finite and still lead out of the range of real cells, for example to a negative
  // a*. CheckCell finds this before the conversions take a square root.
  if (CheckCell(rc) != CellResult::Ok || ConvertCell(rc, qc, CellForm::QCoef) != CellResult::Ok ||
      ConvertCell(rc, dc, CellForm::OtherCell) != CellResult::Ok) {
    out.result = CellCycleResult::NoVolume;
    return out;
  }

  std::string text;
  const float after = CompareWithNewCell(st, qc, z, d.r, text, sep);
  CellCovariance C{};
  if (refused(CycleCovariance(e.N, d.r, n, npar, C, out))) return out;
  text += "Disagreement factor before refinement = " + RoundedSingleText(d.before, 3, sep) + kCrLf +
          "Disagreement factor after refinement = " + RoundedSingleText(after, 3, sep) + kCrLf;

  // The report has to come after these assignments, because RefinementReport takes the direct and
  // reciprocal cells from st.
  st.RecipCell = rc;
  st.QCoef = qc;
  st.DirectCell = dc;
  st.ZeroShift = z;
  const double alpha = AngleOfCosine(dc[4]);
  const double beta = AngleOfCosine(dc[5]);
  const double gamma = AngleOfCosine(dc[6]);
  text += RefinementReport(st, alpha, beta, gamma, C, z, sep);
  out.report = std::move(text);
  return out;
}

// Gives the text for each refusal. The numbers in it are filled by the stage that refused: needed,
// accepted and distinct by CheckCycleInputs, h k l by BuildDesign and parameter by
// CycleCovariance.
std::string CellCycleMessage(const CellCycle& c) {
  switch (c.result) {
    case CellCycleResult::Refined: return "";
    case CellCycleResult::NoCrystalSystem: return "Wrong definition of crystal system";
    case CellCycleResult::TooFewReflections:
      return "At least " + IntText(c.needed) +
             " accepted reflections are needed to refine the zero shift and the cell of this "
             "crystal system; " +
             IntText(c.accepted) + " are accepted.";
    case CellCycleResult::TooFewDistinct:
      return "The accepted reflections give only " + IntText(c.distinct) +
             " different observation" + (c.distinct == 1 ? "" : "s") +
             ": refining the zero shift and the cell of this crystal system needs at least " +
             IntText(c.needed) +
             " different reflections (a reflection accepted again, or one equivalent to it in "
             "this crystal system, counts once). The cell is unchanged.";
    case CellCycleResult::NoWavelength: return "No wavelength is set: the cell cannot be refined.";
    case CellCycleResult::UnplacedReflection:
      return "Reflection " + IntText(c.h) + " " + IntText(c.k) + " " + IntText(c.l) +
             " cannot be placed by the current cell at this wavelength: the cell is not "
             "refined.";
    case CellCycleResult::Singular:
      return "Singular matrix: the accepted reflections cannot determine every refined "
             "parameter (index more reflections, with other h, k and l). The cell is "
             "unchanged.";
    case CellCycleResult::NoFiniteShifts:
      return "The refinement gives no finite shifts: the cell is unchanged.";
    case CellCycleResult::NoVolume:
      return "The refinement leads to a cell without volume: the cell is unchanged.";
    case CellCycleResult::NegativeVariance:
      return "Negative value found for e.s.d. of parameter nr. " + IntText(c.parameter) +
             "\nThe refinement cycle is refused: the cell is unchanged.";
  }
  return "";
}

std::optional<std::string> RefineCell(CellRefinementState& st, Ui& ui, std::string_view sep) {
  CellCycle c = RefineCellCycle(st, sep);
  if (c.result == CellCycleResult::Refined) return std::move(c.report);
  CellError(ui, CellCycleMessage(c));
  return std::nullopt;
}

namespace {

// a, b, c, alpha, beta, gamma (degrees) and V, elements 1..7, of the
// reciprocal cell rc (a*, b*, c*, cos alpha*, cos beta*, cos gamma*), in
// double precision.
std::array<double, 8> DirectQuantities(const std::array<double, 7>& rc) {
  // The same relations as ConvertCell, but kept in double from start to end. PropagatedEsds
  // subtracts two results whose parameters differ by about 2e-6 of their size, and rounding to
  // single would spoil such a difference.
  const double as = rc[1], bs = rc[2], cs = rc[3], ca = rc[4], cb = rc[5], cg = rc[6];
  const double vr = as * bs * cs * std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
  const double sa = std::sqrt(1 - ca * ca), sb = std::sqrt(1 - cb * cb),
               sg = std::sqrt(1 - cg * cg);
  const double deg = 180.0 / 3.14159265358979323846;
  return {0,
          bs * cs * sa / vr,
          cs * as * sb / vr,
          as * bs * sg / vr,
          std::acos((cg * cb - ca) / (sg * sb)) * deg,
          std::acos((cg * ca - cb) / (sg * sa)) * deg,
          std::acos((ca * cb - cg) / (sb * sa)) * deg,
          1 / vr};
}

// The refined cell parameters p[2..npar] of the system, read from rc or
// written into it (the elements the system does not refine stay).
void ParamsOfRecip(CrystalSystem sys, const CellArray& rc, double p[8]) {
  // Maps cell elements to the parameter slots of CellGradient. It has to remain the inverse of
  // RecipOfParams below, or the numerical derivatives would belong to other rows of the
  // covariance.
  switch (sys) {
    case CrystalSystem::Triclinic:
      for (int q = 1; q <= 6; ++q) p[q + 1] = rc[q];
      break;
    case CrystalSystem::Monoclinic:
      p[2] = rc[1], p[3] = rc[2], p[4] = rc[3], p[5] = rc[5];
      break;
    case CrystalSystem::Orthorhombic:
      p[2] = rc[1], p[3] = rc[2], p[4] = rc[3];
      break;
    case CrystalSystem::Tetragonal:
    case CrystalSystem::Trigonal:
      p[2] = rc[1], p[3] = rc[3];
      break;
    default:
      p[2] = rc[1];
      break;
  }
}

std::array<double, 7> RecipOfParams(CrystalSystem sys, const CellArray& base, const double p[8]) {
  std::array<double, 7> rc{};
  for (int q = 1; q <= 6; ++q) rc[q] = base[q];
  switch (sys) {
    case CrystalSystem::Triclinic:
      for (int q = 1; q <= 6; ++q) rc[q] = p[q + 1];
      break;
    case CrystalSystem::Monoclinic:
      rc[1] = p[2], rc[2] = p[3], rc[3] = p[4], rc[5] = p[5];
      break;
    case CrystalSystem::Orthorhombic:
      rc[1] = p[2], rc[2] = p[3], rc[3] = p[4];
      break;
    case CrystalSystem::Tetragonal:
      // One parameter moves both lengths, so the derivative taken from it includes the effect of
      // a* and b* together.
      rc[1] = rc[2] = p[2], rc[3] = p[3];
      break;
    case CrystalSystem::Trigonal:
      rc[1] = rc[2] = p[2], rc[3] = p[3], rc[6] = 0.5;
      break;
    default:
      rc[1] = rc[2] = rc[3] = p[2];
      break;
  }
  return rc;
}

// The e.s.d.s of a, b, c, alpha, beta, gamma (degrees) and V (elements
// 1..7) through the whole covariance C of the cell parameters:
// sigma² = J·C·Jᵀ, J by central differences in double precision.
std::array<double, 8> PropagatedEsds(CrystalSystem sys, const CellArray& rc,
                                     const CellCovariance& C) {
  const int npar = RefinedParameterCount(sys);
  double p[8] = {};
  ParamsOfRecip(sys, rc, p);
  // Cosines (triclinic 5..7, the monoclinic cos beta*) step absolutely.
  auto isCosine = [&](int j) {
    return (sys == CrystalSystem::Triclinic && j >= 5) ||
           (sys == CrystalSystem::Monoclinic && j == 5);
  };
  double J[8][8] = {};
  for (int j = 2; j <= npar; ++j) {
    // Lengths step in proportion to their size: a* = 0.2 moves by 2e-7. A cosine can be 0, where a
    // proportional step would be 0 as well and the quotient undefined.
    const double h = 1e-6 * (isCosine(j) ? 1.0 : std::fabs(p[j]));
    double up[8], down[8];
    std::copy(p, p + 8, up);
    std::copy(p, p + 8, down);
    up[j] += h;
    down[j] -= h;
    const std::array<double, 8> fu = DirectQuantities(RecipOfParams(sys, rc, up));
    const std::array<double, 8> fd = DirectQuantities(RecipOfParams(sys, rc, down));
    for (int q = 1; q <= 7; ++q) J[q][j] = (fu[q] - fd[q]) / (2 * h);
  }
  std::array<double, 8> s{};
  for (int q = 1; q <= 7; ++q) {
    double v = 0;
    // Starts at 2, as the zero shift does not enter the cell quantities. The terms with j and k
    // different carry the correlations between parameters.
    for (int j = 2; j <= npar; ++j)
      for (int k = 2; k <= npar; ++k) v += J[q][j] * C[j][k] * J[q][k];
    // A quantity the system fixes, such as a right angle, is the same for both steps and so gets
    // an e.s.d. of 0. A variance that rounding makes negative, or that is not finite, is also
    // shown as 0.
    s[q] = v > 0 && std::isfinite(v) ? std::sqrt(v) : 0.0;
  }
  return s;
}

double TriclinicVolume(const CellArray& d) {
  const double ca = d[4], cb = d[5], cg = d[6];
  return double(d[1]) * d[2] * d[3] *
         std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
}

// The volume of the direct cell d of the system, in single precision.
float DirectCellVolume(CrystalSystem sys, const CellArray& d) {
  // Uses the short form where the system leaves one oblique angle: the square root is then the
  // sine of beta or gamma. A trigonal cell with a = 4 and c = 10 gives 160 * 0.8660 = 138.56.
  const double a = d[1], b = d[2], c = d[3];
  switch (sys) {
    case CrystalSystem::Triclinic: return static_cast<float>(TriclinicVolume(d));
    case CrystalSystem::Monoclinic:
      return static_cast<float>(a * b * c * std::sqrt(1 - double(d[5]) * d[5]));
    case CrystalSystem::Trigonal:
      return static_cast<float>(a * b * c * std::sqrt(1 - double(d[6]) * d[6]));
    default: return static_cast<float>(a * b * c);
  }
}

// The e.s.d.s of a, b, c, alpha, beta, gamma (elements 1..6) and of the
// volume V of the direct cell d, from the covariance C of the parameters
// refined on the reciprocal cell rc.
struct DirectEsds {
  float s[7] = {};
  float V = 0;
};

DirectEsds DirectCellEsds(CrystalSystem sys, const CellArray& d, const CellArray& rc, float V,
                          const CellCovariance& C) {
  DirectEsds e;
  const double a = d[1];
  if (sys == CrystalSystem::Cubic) {
    // One parameter: a = 1/a*, V = 1/a*³, so sigma(a) = a²·sigma(a*) and
    // sigma(V) = 3·V·a·sigma(a*).
    const double v1 = std::max(C[2][2], 0.0);
    e.s[1] = e.s[2] = e.s[3] = static_cast<float>(std::sqrt(a * a * a * a * v1));
    e.V = static_cast<float>(std::sqrt(9.0 * double(V) * a * double(V) * a * v1));
  } else if (sys != CrystalSystem::None) {
    const std::array<double, 8> p = PropagatedEsds(sys, rc, C);
    for (int q = 1; q <= 6; ++q) e.s[q] = static_cast<float>(p[q]);
    e.V = static_cast<float>(p[7]);
  }
  return e;
}

}  // namespace

// Formats the refined cell with its e.s.d.s. The angles come from the caller in double, while the
// lengths and the volume are taken from the cells in st, which must already be the refined ones
// belonging to C.
std::string RefinementReport(const CellRefinementState& st, double alpha, double beta, double gamma,
                             const CellCovariance& C, float z, std::string_view sep) {
  const CellArray& d = st.DirectCell;
  const CrystalSystem sys = SystemOfCode(st.CrystalSystem);
  const float V = DirectCellVolume(sys, d);
  const DirectEsds e = DirectCellEsds(sys, d, st.RecipCell, V, C);
  const double esdZero = std::sqrt(std::max(C[1][1], 0.0));
  // The shift is refined in radians of theta, and the report gives degrees of 2-theta: z = 0.001
  // becomes 0.002 / 0.0174533 = 0.1146. The e.s.d. is converted in the same way.
  const double zc = 2.0 * z / kDegToRad, szc = 2.0 * esdZero / kDegToRad;
  std::string t;
  t += std::string(kCrLf) + kCrLf + "Zero correction (2-theta) = " + RoundedSingleText(zc, 4, sep) +
       kCrLf;
  t += " Standard deviation = " + RoundedSingleText(szc, 6, sep) + kCrLf + kCrLf;
  t += std::string("Direct parameters and standard deviations ") + kCrLf;
  const char* names[] = {"", "   a   = ", "   b   = ", "   c   = ",
                         " alpha = ", " beta  = ", " gamma = "};
  const double val[] = {0, d[1], d[2], d[3], alpha, beta, gamma};
  for (int p = 1; p <= 6; ++p)
    t += names[p] + RoundedSingleText(val[p], 4, sep) + "   " + RoundedSingleText(e.s[p], 5, sep) +
         kCrLf;
  t += kCrLf;
  t += std::string("Cell volume and standard deviation") + kCrLf +
       "   V  = " + RoundedSingleText(V, 3, sep) + "   " + RoundedSingleText(e.V, 4, sep) + kCrLf +
       kCrLf;
  t += "For a new refinement cycle click again on the \"Refine\" button.";
  return t;
}

}  // namespace torvel
