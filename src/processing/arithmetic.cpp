#include "processing/arithmetic.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "display/plot_frame.h"
#include "shell/number_box.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

bool AskWarning(Ui& ui, std::string_view text) {
  return ui.message(text, "Warning", MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

// Asks for K until it is one number; empty (Cancel) gives nothing.
std::optional<double> AskK(Ui& ui, ArithOp op) {
  return AskNumber(ui, kGiveKPrompt, ArithCaption(op), "");
}

// Whether a result can be held as an intensity (a single-precision value).
bool InSingleRange(double v) { return std::fabs(v) <= static_cast<double>(FLT_MAX); }

void Track(ProfileStore& s, double v) {
  if (v > s.OpYMax.v) s.OpYMax = Cell(v);
  if (v < s.OpYMin.v) s.OpYMin = Cell(v);
}

ArithOutcome Refuse(Ui& ui, std::string_view text) {
  ui.message(text, "Error", MsgButtons::Ok, MsgIcon::Exclamation);
  return ArithOutcome::Abandoned;
}

}  // namespace

std::string_view ArithCaption(ArithOp op) {
  switch (op) {
    case ArithOp::AddK: return "Y=Y+K";
    case ArithOp::ProdK: return "Y=Y*K";
    case ArithOp::LogY: return "Y = ln Y";
    case ArithOp::ExpY: return "Y=EXP(Y)";
    case ArithOp::SumX: return "X=X+K";
  }
  return "";
}

void ArithLoad(ProfileStore& s, ArithView& v) {
  v = ArithView{};
  v.twoProfileOpsEnabled = false;
  s.KeepTemp = False;
  if (s.NSelected == 1) {
    v.singleOpsEnabled = true;
  } else if (s.NSelected == 2) {
    v.singleOpsEnabled = false;
    v.twoProfileOpsEnabled = true;
    v.y1Chosen = v.y2Chosen = false;
  }
}

int ArithChooseY(ProfileStore& s, ArithView& v, int which) {
  v.singleOpsEnabled = true;
  v.y1Chosen = which == 1;
  v.y2Chosen = which == 2;
  int seen = 0;
  for (int b = 1; b <= NBuffers; ++b) {
    if (s.Buf[b].BufSelected != 1) continue;
    if (++seen == which) {
      s.CurBuf = static_cast<std::int16_t>(b);
      break;
    }
  }
  s.KeepTemp = True;
  return s.CurBuf;
}

ArithScan ShiftOrScaleY(ProfileStore& s, const ProfileBuffer& p, int n, ArithOp op, double k) {
  n = PointCount(n);
  bool negative = false, overflow = false;
  for (int i = 1; i <= n; ++i) {
    const double y = p.YTemp[i].v;
    const double v = op == ArithOp::AddK ? y + k : k * y;
    s.TmpY[i] = Cell(v);
    Track(s, v);
    if (v < 0) negative = true;
    if (!InSingleRange(v)) overflow = true;
  }
  if (overflow) return ArithScan::Overflow;
  return negative ? ArithScan::NegativeY : ArithScan::Fine;
}

ArithScan ShiftX(ProfileStore& s, const ProfileBuffer& p, int n, double k) {
  n = PointCount(n);
  s.OpXMax = Cell(-1000000);
  int kept = 0;
  bool overflow = false;
  for (int i = 1; i <= n; ++i) {
    const double v = p.XTemp[i].v + k;
    s.TmpX[i] = Cell(v);
    if (v > s.OpXMax.v) s.OpXMax = Cell(v);
    if (v >= 0) ++kept;
    if (!InSingleRange(v)) overflow = true;
  }
  // Beyond single range, unless nothing would be kept anyway.
  if (overflow && kept > 0) return ArithScan::Overflow;
  if (kept == n) return ArithScan::Fine;
  return kept == 0 ? ArithScan::AllXNegative : ArithScan::NegativeX;
}

namespace {

// Y+K and Y*K: refused beyond the single range, asked about negative
// intensities.
ArithOutcome ApplyShiftOrScaleY(ProfileStore& s, Ui& ui, ProfileBuffer& p, int n, ArithOp op,
                                double k) {
  const ArithScan found = ShiftOrScaleY(s, p, n, op, k);
  if (found == ArithScan::Overflow)
    return Refuse(ui, op == ArithOp::AddK ? kSumOverflowText : kProdOverflowText);
  if (found == ArithScan::NegativeY && !AskWarning(ui, kNegativeYText))
    return ArithOutcome::Abandoned;
  for (int i = 1; i <= n; ++i) p.YTemp[i] = s.TmpY[i];
  if (s.OpYMax.v > p.YMaxTemp.v) p.YMaxTemp = s.OpYMax;
  p.YMinTemp = s.OpYMin;
  return ArithOutcome::Done;
}

// EXP(Y): asked once about an intensity outside -10..10, refused beyond
// the single range.
ArithOutcome ApplyExpY(ProfileStore& s, Ui& ui, ProfileBuffer& p, int n) {
  bool asked = false, overflow = false;
  for (int i = 1; i <= n; ++i) {
    const double y = p.YTemp[i].v;
    if (!asked && !(y > -10 && y < 10)) {
      asked = true;
      if (!AskWarning(ui, kExpDangerText)) return ArithOutcome::Abandoned;
    }
    const double v = std::exp(y);
    if (!InSingleRange(v)) overflow = true;
    s.TmpY[i] = Cell(v);
    Track(s, v);
  }
  // Beyond the range of the numbers the profile can hold.
  if (overflow) return Refuse(ui, kExpOverflowText);
  for (int i = 1; i <= n; ++i) p.YTemp[i] = s.TmpY[i];
  p.YMaxTemp = s.OpYMax;
  p.YMinTemp = s.OpYMin;
  return ArithOutcome::Done;
}

// ln Y: refused at an intensity not above 0, asked about one below 0.001.
ArithOutcome ApplyLogY(ProfileStore& s, Ui& ui, ProfileBuffer& p, int n) {
  for (int i = 1; i <= n; ++i) {
    const double y = p.YTemp[i].v;
    if (!(y > 0)) {
      ui.message(kLnErrorText, "Error", MsgButtons::Ok, MsgIcon::Exclamation);
      return ArithOutcome::Abandoned;
    }
    if (y < 0.001 && !AskWarning(ui, kLnUnderflowText)) return ArithOutcome::Abandoned;
    const double v = std::log(y);
    s.TmpY[i] = Cell(v);
    Track(s, v);
  }
  // The new top comes from the old one, which must be above 0.
  const double top = 1.2 * p.YMaxTemp.v;
  if (!(top > 0)) return Refuse(ui, kLnWindowText);
  for (int i = 1; i <= n; ++i) p.YTemp[i] = s.TmpY[i];
  p.YMaxTemp = Cell(std::log(top));
  p.YMinTemp = s.OpYMin;
  return ArithOutcome::Done;
}

// X+K: refused beyond the single range or when no point would stay; asked
// before the points that fall below 0 are dropped.
ArithOutcome ApplySumX(ProfileStore& s, Ui& ui, ProfileBuffer& p, int n, double k) {
  const ArithScan found = ShiftX(s, p, n, k);
  if (found == ArithScan::Overflow) return Refuse(ui, kShiftOverflowText);
  if (found == ArithScan::Fine) {
    for (int i = 1; i <= n; ++i) p.XTemp[i] = s.TmpX[i];
    p.XMinTemp = s.TmpX[1];
    p.XMaxTemp = s.OpXMax;
    return ArithOutcome::Done;
  }
  // Nothing would be left of the profile.
  if (found == ArithScan::AllXNegative) return Refuse(ui, kAllXLostText);
  if (!AskWarning(ui, kNegativeXText)) return ArithOutcome::Abandoned;
  int m = 0;
  for (int i = 1; i <= n; ++i) {
    if (s.TmpX[i].v < 0) continue;
    ++m;
    p.XTemp[m] = s.TmpX[i];
    p.YTemp[m] = p.YTemp[i];
    if (m == 1) p.XMinTemp = s.TmpX[i];
  }
  p.XMaxTemp = s.OpXMax;
  p.NPtsTemp = static_cast<std::int16_t>(m);
  return ArithOutcome::Done;
}

}  // namespace

void RedrawAfterArithSingle(ProfileStore& s, int b, const std::function<void()>& redrawMultiprofile,
                            const std::function<void(int)>& redrawDisplay) {
  if (s.KeepTemp == False) {
    redrawDisplay(b);
    return;
  }
  redrawMultiprofile();
  s.KeepTemp = False;
}

ArithOutcome ArithSingle(ProfileStore& s, Ui& ui, int b, ArithOp op) {
  if (!IsBuffer(b) || PointCount(s.Buf[b].NPtsTemp) < 1) {
    ui.message(kNoPointsText, "Message", MsgButtons::Ok, MsgIcon::Information);
    return ArithOutcome::Abandoned;
  }
  ProfileBuffer& p = s.Buf[b];
  const int n = PointCount(p.NPtsTemp);

  double k = 0;
  if (op == ArithOp::AddK || op == ArithOp::ProdK || op == ArithOp::SumX) {
    const std::optional<double> given = AskK(ui, op);
    if (!given) return ArithOutcome::KeptOpen;
    k = *given;
  }
  s.OpYMax = Cell(-1000000);
  s.OpYMin = Cell(1000000);

  switch (op) {
    case ArithOp::AddK:
    case ArithOp::ProdK: return ApplyShiftOrScaleY(s, ui, p, n, op, k);
    case ArithOp::ExpY: return ApplyExpY(s, ui, p, n);
    case ArithOp::LogY: return ApplyLogY(s, ui, p, n);
    case ArithOp::SumX: return ApplySumX(s, ui, p, n, k);
  }
  return ArithOutcome::KeptOpen;
}

// ---- Sum and difference ----

std::string_view TwoOpLegend(TwoOp op) {
  return op == TwoOp::Sum ? "Y = Y1 + Y2,  no buffer yet" : "Y = Y1 - Y2,  no buffer yet";
}

std::string_view TwoOpTitle(TwoOp op) { return op == TwoOp::Sum ? "Y = Y1 + Y2" : "Y = Y1 - Y2"; }

namespace {

// The points of a combination as they are found, in order.
struct CombinedPoints {
  std::vector<float> x, y;
  void put(float xv, float yv) {
    x.push_back(xv);
    y.push_back(yv);
  }
};

// A working profile as the combination reads it: its own abscissae and
// count, a shifted or shortened profile as it is now.
struct WorkingProfile {
  const ProfileBuffer& p;
  int n;
  float X(int i) const { return p.XTemp[i].f(); }
  float Y(int i) const { return p.YTemp[i].f(); }
};

// Identical grids: each of the ends and the step within 0.001, and the
// same number of points.
bool IdenticalGrids(const WorkingProfile& a, const WorkingProfile& b) {
  return std::fabs(a.X(1) - b.X(1)) <= 0.001f && std::fabs(a.X(a.n) - b.X(b.n)) <= 0.001f &&
         std::fabs(a.p.XStep - b.p.XStep) <= 0.001f && a.n == b.n;
}

// Grids in register: steps within stepTol, and the lower start catches up
// with the other; once both have moved without meeting, they are not.
bool GridsInRegister(const WorkingProfile& a, const WorkingProfile& b, float stepTol) {
  const float step1 = a.p.XStep, step2 = b.p.XStep;
  if (!(step1 > 0 && step2 > 0 && std::fabs(step1 - step2) <= stepTol)) return false;
  float x1 = a.X(1), x2 = b.X(1);
  long c1 = 0, c2 = 0;
  for (;;) {
    if (std::fabs(x1 - x2) < 0.0001f) return true;
    if ((c1 > 0 && c2 > 0) || c1 > a.n || c2 > b.n) return false;
    if (x1 < x2) {
      x1 += step1;
      ++c1;
    } else if (x2 < x1) {
      x2 += step2;
      ++c2;
    } else {
      return true;
    }
  }
}

void CombinePointByPoint(const WorkingProfile& a, const WorkingProfile& b, float sign,
                         CombinedPoints& out) {
  for (int i = 1; i <= a.n; ++i) out.put(a.X(i), a.Y(i) + sign * b.Y(i));
}

// Abscissae in register pair when they agree within 0.0001.
void CombineAligned(const WorkingProfile& a, const WorkingProfile& b, float sign,
                    CombinedPoints& out) {
  int i = 1, j = 1;
  while (i <= a.n && j <= b.n) {
    const float xa = a.X(i), xb = b.X(j);
    if (std::fabs(xa - xb) < 0.0001f) {
      out.put(xa, a.Y(i) + sign * b.Y(j));
      ++i;
      ++j;
    } else if (xa < xb) {
      ++i;
    } else {
      ++j;
    }
  }
}

// Each x of the first profile takes the first interval X2(j)..X2(j+1) of
// the second that holds it; an x that none holds is left out. For
// ascending abscissae that is the first j with X2(j+1) >= x, when
// X2(j) <= x too: found by bisection instead of a walk from the start.
void CombineInterpolated(const WorkingProfile& a, const WorkingProfile& b, float sign,
                         CombinedPoints& out) {
  const int n2 = b.n;
  bool ascending = true;
  for (int j = 2; j <= n2 && ascending; ++j) ascending = b.X(j - 1) <= b.X(j);
  auto firstInterval = [&](float x) {
    if (ascending) {
      int lo = 1, hi = n2;  // the first j in 1..n2-1 with X2(j+1) >= x, or n2
      while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (b.X(mid + 1) >= x)
          hi = mid;
        else
          lo = mid + 1;
      }
      return lo < n2 && b.X(lo) <= x ? lo : 0;
    }
    for (int j = 1; j <= n2 - 1; ++j)
      if (b.X(j) <= x && x <= b.X(j + 1)) return j;
    return 0;
  };
  for (int i = 1; i <= a.n; ++i) {
    const float x = a.X(i);
    const int j = firstInterval(x);
    if (j == 0) continue;
    const float xa = b.X(j), xb = b.X(j + 1);
    const float w = xb - xa;
    // A zero-width interval holds the value of Y2 there.
    const float y2 = w == 0 ? b.Y(j) : b.Y(j) + (x - xa) * (b.Y(j + 1) - b.Y(j)) / w;
    out.put(x, a.Y(i) + sign * y2);
  }
}

// The result record: the common range, the first profile's step, the
// points and their extremes. A difference whose top stays below a fifth of
// the first profile's top takes that top as its ResYMax.
void FillArithResult(ArithResultData& r, const CombinedPoints& c, const WorkingProfile& a,
                     const WorkingProfile& b, bool sum) {
  r.ResXStart = std::max(a.X(1), b.X(1));
  r.ResXEnd = std::min(a.X(a.n), b.X(b.n));
  r.ResXStep = a.p.XStep;
  r.ResYMin = 100000;
  r.ResYMax = -100000;
  const int m = static_cast<int>(c.x.size());
  for (int i = 1; i <= m; ++i) {
    r.ResX[i] = c.x[i - 1];
    r.ResY[i] = c.y[i - 1];
    if (c.y[i - 1] < r.ResYMin) r.ResYMin = c.y[i - 1];
    if (c.y[i - 1] > r.ResYMax) r.ResYMax = c.y[i - 1];
  }
  if (!sum) {
    const float top = a.p.YMaxTemp.f();
    if (r.ResYMax < 0.2f * top) r.ResYMax = top;
  }
  r.ResNPts = static_cast<float>(m);
}

}  // namespace

CombineResult CombineProfiles(const ProfileBuffer& p1, const ProfileBuffer& p2, TwoOp op,
                              ArithResultData& r, CombineMethod& method) {
  const bool sum = op == TwoOp::Sum;
  method = CombineMethod::None;
  const WorkingProfile a{p1, PointCount(p1.NPtsTemp)}, b{p2, PointCount(p2.NPtsTemp)};
  if (a.n < 1 || b.n < 1) return CombineResult::NoCommonPoints;
  const float sign = sum ? 1.0f : -1.0f;
  const float stepTol = sum ? 0.00001f : 0.0001f;

  CombinedPoints c;
  c.x.reserve(a.n);
  c.y.reserve(a.n);
  CombineMethod found = CombineMethod::Interpolated;
  if (IdenticalGrids(a, b)) {
    found = CombineMethod::PointByPoint;
    CombinePointByPoint(a, b, sign, c);
  } else if (GridsInRegister(a, b, stepTol)) {
    found = CombineMethod::Aligned;
    CombineAligned(a, b, sign, c);
  } else {
    CombineInterpolated(a, b, sign, c);
  }
  if (c.x.empty()) return CombineResult::NoCommonPoints;
  // A single-precision sum that left the range is no longer finite.
  if (std::any_of(c.y.begin(), c.y.end(), [](float v) { return !std::isfinite(v); }))
    return CombineResult::Overflow;
  FillArithResult(r, c, a, b, sum);
  method = found;
  return CombineResult::Combined;
}

TwoProfileOutcome CombineTwoProfiles(ProfileStore& s, Ui& ui, TwoOp op) {
  TwoProfileOutcome out;
  const bool sum = op == TwoOp::Sum;
  int y[3] = {0, 0, 0};
  int found = 0;
  for (int b = 1; b <= NBuffers && found < 2; ++b)
    if (s.Buf[b].BufSelected == 1) y[++found] = b;
  out.y1 = y[1];
  out.y2 = y[2];
  auto noPoints = [&] {
    ui.message(kNoCommonPointsText, "Message", MsgButtons::Ok, MsgIcon::Information);
    return out;
  };
  if (found < 2) return noPoints();
  const ProfileBuffer& p1 = s.Buf[y[1]];
  const ProfileBuffer& p2 = s.Buf[y[2]];
  if (p1.Is(FileFormat::IcddCard) || p2.Is(FileFormat::IcddCard)) {
    ui.message(sum ? "PDF files cannot be summed!" : "PDF files cannot be subtracted!", "Message",
               MsgButtons::Ok, MsgIcon::None);
    return out;
  }
  switch (CombineProfiles(p1, p2, op, s.ArithResult, out.method)) {
    case CombineResult::Combined: out.ok = true; return out;
    case CombineResult::NoCommonPoints: return noPoints();
    case CombineResult::Overflow:
      ui.message(sum ? kTwoSumOverflowText : kTwoDifferenceOverflowText, "Error", MsgButtons::Ok,
                 MsgIcon::Exclamation);
      return out;
  }
  return out;
}

ResultFigure ShowArithResult(ProfileStore& s, Ui& ui, Canvas& pic, Canvas& legend, int y1,
                             TwoOp op, double xmin, double xmax) {
  s.CurBuf = static_cast<std::int16_t>(y1);
  return DrawArithResult(s, ui, pic, legend, y1, op, xmin, xmax);
}

ResultFigure DrawArithResult(ProfileStore& s, Ui& ui, Canvas& pic, Canvas& legend, int y1,
                             TwoOp op, double xmin, double xmax) {
  ResultFigure f;
  const ArithResultData& r = s.ArithResult;
  const double ymin = r.ResYMin, ymax = r.ResYMax;
  if (DrawPlotFrame(s, ui.decimalSeparator(), pic, y1, xmin, xmax, ymin, ymax) !=
      FrameStatus::Drawn)
    TellNullWindow(ui, kNullWindowMessage);
  const double span = ymin < 0 ? ymax - ymin : ymax;
  const int n = PointCount(static_cast<int>(RoundHalfEven(r.ResNPts)));
  f.fig = s.Plot;
  f.fig.PlotXMin = Cell(xmin);
  f.fig.PlotXMax = Cell(xmax);
  f.negY = IsBuffer(y1) ? s.Buf[y1].NegY : std::int16_t{0};
  // A refused frame leaves scales that do not belong to this figure.
  f.valid = xmax != xmin && span != 0 && std::isfinite(s.Plot.XScale.v) &&
            std::isfinite(s.Plot.YScale.v) && s.Plot.XScale.v != 0 && s.Plot.YScale.v != 0;
  if (f.valid) {
    const PlotGeometry& g = s.Plot;
    const double base = f.negY == 1 ? g.YZero.v : g.PlotBottom.v;
    for (int i = 2; i <= n; ++i) {
      const float xa = r.ResX[i - 1], xb = r.ResX[i];
      if (xa < r.ResXStart || xa > r.ResXEnd || xb < r.ResXStart || xb > r.ResXEnd) continue;
      const double ya = base + g.YScale.v * r.ResY[i - 1];
      const double yb = base + g.YScale.v * r.ResY[i];
      if (ya > g.PlotTop.v || yb > g.PlotTop.v) continue;
      pic.line(g.PlotLeft.v + g.XScale.v * (xa - xmin), ya, g.PlotLeft.v + g.XScale.v * (xb - xmin),
               yb);
    }
  }
  const float step = n >= 2 ? r.ResX[2] - r.ResX[1] : 0.0f;
  DrawAxisCaptions(pic, !(step <= 0.97f));
  legend.line(1, 3, 16, 3);
  legend.setCurrent(18, 2);
  legend.print(TwoOpLegend(op));
  return f;
}

ResultReadout ResultMouseMove(const ProfileStore& s, const ResultFigure& f, int b,
                              std::string_view sep, double X, double Y) {
  ResultReadout out;
  if (!f.valid) return out;
  const PlotGeometry& g = f.fig;
  X = std::clamp(X, g.PlotLeft.v, g.PlotRight.v);
  Y = std::clamp(Y, g.PlotBottom.v, g.PlotTop.v);
  const float x = static_cast<float>(g.PlotXMin.v + (X - g.PlotLeft.v) / g.XScale.v);
  std::string xText = RoundedSingleText(x, 3, sep);
  const double base = f.negY == 1 ? g.YZero.v : g.PlotBottom.v;
  const double y = (Y - base) / g.YScale.v;
  const ArithResultData& r = s.ArithResult;
  const int n = PointCount(static_cast<int>(RoundHalfEven(r.ResNPts)));
  const float step = n >= 2 ? r.ResX[2] - r.ResX[1] : 0.0f;
  const bool channel = step > 0.98f;
  const ProfileBuffer* p = IsBuffer(b) ? &s.Buf[b] : nullptr;
  float t = 0;
  if (channel && p && IsCalibrated(*p)) {
    double sum = p->CalCoef[1];
    for (int k = 2; k <= CalCoefs; ++k)
      if (p->CalCoef[k] != 0) sum += p->CalCoef[k] * std::pow(static_cast<double>(x), k - 1);
    t = static_cast<float>(sum);
    xText = RoundedSingleText(t, 4, sep);
  }
  const float h = (channel ? t : x) / 2;
  const float sn = static_cast<float>(std::sin(h * 0.017453292));
  const float lambda = p ? p->Lambda : 0.0f;
  const float d = sn == 0 ? 0.0f : lambda / (2 * sn);
  out.xPosReadout = "X-pos = " + xText;
  out.intensityReadout = RoundedSingleText(y, 2, sep);
  out.dReadout = "d = " + RoundedSingleText(d, 4, sep);
  return out;
}

void ClearArithResult(ArithResultData& r) {
  if (r.ResNPts > MaxPoints) r.ResNPts = MaxPoints;
  const int n = PointCount(static_cast<int>(RoundHalfEven(r.ResNPts)));
  for (int i = 1; i <= n; ++i) r.ResY[i] = r.ResX[i] = 0;
  r.ResXStart = 0;
  r.ResXEnd = 1;
  r.ResYMin = 0;
  r.ResYMax = 1;
  r.ResNPts = 0;
  r.ResXStep = 0;
}

// ---- Store ----

namespace {

// What a stored result takes from the buffer it was computed from: the
// file format and the header lines of the formats that write them back.
struct CarriedFromSource {
  FileFormat format = FileFormat::None;
  std::int16_t uxdCount = 0;
  Table<std::string, UdfHeaderLines> udf{};
  Table<std::string, UxdHeaderLines> uxd{};
};

CarriedFromSource CarriedFrom(const ProfileStore& s, int source) {
  CarriedFromSource c;
  if (!IsBuffer(source)) return c;
  const ProfileBuffer& src = s.Buf[source];
  c.format = src.Format();
  c.udf = src.UdfHeader;
  c.uxd = src.UxdHeader;
  c.uxdCount = src.UxdNHeader;
  return c;
}

// An occupied target emptied before it takes the result: ranges, counts,
// points, title, format, and the old profile's peak list and calibration,
// which do not belong to the result.
void EmptyForResult(ProfileBuffer& p) {
  SetStartRanges(p);
  p.NPtsPerm = 0;
  p.NPtsTemp = 0;
  p.XStep = 0;
  p.Lambda = 0;
  p.Title = EmptyTitleText;
  p.SetFormat(FileFormat::None);
  for (int i = 1; i <= MaxPoints; ++i) p.YPerm[i] = p.XPerm[i] = p.YTemp[i] = p.XTemp[i] = 0;
  for (int k = 1; k <= CalCoefs; ++k) p.CalCoef[k] = 0;
  for (int k = 1; k <= MaxPeaks; ++k) p.PeakPos[k] = p.PeakInt[k] = p.PeakChan[k] = p.PeakD[k] = "";
  p.NPeaks = 0;
  p.PeakListText.clear();
}

// The n points of the result r as the target's permanent and working
// profile, with its ranges, wavelength and step, and what the source
// carries.
void PutResult(ProfileBuffer& p, const ArithResultData& r, int n, const CarriedFromSource& c) {
  p.XMinPerm = Cell(r.ResXStart);
  p.XMaxPerm = Cell(r.ResXEnd);
  p.YMinPerm = Cell(r.ResYMin);
  p.YMaxPerm = Cell(r.ResYMax);
  p.Lambda = r.ResLambda;
  p.NPtsPerm = p.NPtsTemp = static_cast<std::int16_t>(n);
  p.XMinTemp = p.XMinPerm;
  p.XMaxTemp = p.XMaxPerm;
  p.XStart = p.XMinPerm.f();
  p.XEnd = p.XMaxPerm.f();
  p.YMinTemp = p.YMinPerm;
  p.YMaxTemp = p.YMaxPerm;
  p.XStep = r.ResXStep;
  p.SetFormat(c.format);
  for (int i = 1; i <= n; ++i) {
    p.YPerm[i] = p.YTemp[i] = Cell(r.ResY[i]);
    p.XPerm[i] = p.XTemp[i] = Cell(r.ResX[i]);
  }
  if (c.format == FileFormat::Philips)
    for (int k = 1; k <= UdfHeaderLines; ++k) p.UdfHeader[k] = c.udf[k];
  if (c.format == FileFormat::SiemensBruker) {
    p.UxdNHeader = c.uxdCount;
    const int m = std::clamp<int>(c.uxdCount, 0, UxdHeaderLines);
    for (int k = 1; k <= m; ++k) p.UxdHeader[k] = c.uxd[k];
  }
}

}  // namespace

void BeginResultStore(ProfileStore& s, int b) { s.SourceBuf = static_cast<std::int16_t>(b); }

bool StoreResultInBuffer(ProfileStore& s, Ui& ui, std::string_view title) {
  const int target = s.CurBuf, source = s.SourceBuf;
  const ArithResultData& r = s.ArithResult;
  const int n = PointCount(static_cast<int>(RoundHalfEven(r.ResNPts)));
  if (!IsBuffer(target)) {
    s.CurBuf = static_cast<std::int16_t>(source);
    return false;
  }
  if (n < 1) {
    ui.message(kNoResultText, "Message", MsgButtons::Ok, MsgIcon::Information);
    s.CurBuf = static_cast<std::int16_t>(source);
    return false;
  }
  ProfileBuffer& p = s.Buf[target];
  if (!p.IsEmpty()) {
    if (ui.message(kOccupiedText, "Message", MsgButtons::YesNo, MsgIcon::Information) !=
        MsgAnswer::Yes) {
      s.CurBuf = static_cast<std::int16_t>(source);
      return false;
    }
  }
  // Read before the target is emptied: the source may be the target itself.
  const CarriedFromSource carried = CarriedFrom(s, source);
  if (!p.IsEmpty()) EmptyForResult(p);
  PutResult(p, r, n, carried);
  // A stored result is never listed as empty, even when the title window
  // is closed without its OK.
  p.Title = FixedTitle(title);
  s.TitleFromSelect = True;
  ContentChanged(s, target);
  return true;
}

}  // namespace torvel
