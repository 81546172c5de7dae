/*
 * Computes and draws the axes of a plot: frame, scales, ticks and labels. LayoutFrame works
 * everything out without drawing: it takes the fixed geometry of the chosen place, derives the
 * scales, lays out the ticks in single or double precision and, given a canvas, fits the labels to
 * measured text. DrawFrameLayout then paints that result, and ApplyFrameCells copies it to the
 * store for later plotting. A window of zero width or zero span is refused: the layout then has a
 * border but no ticks. SetPlotScale stores the screen geometry and scales without drawing.
 */
#include "display/plot_frame.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "shell/numtext.h"

namespace torvel {

// Rounds a tenth of the span up to 1, 2 or 5 times a power of ten, so a span gets at most about 10
// intervals. For 30000 the tenth is 3000, the power 1000 and the step 5000. A span that is zero,
// negative or not finite comes back unchanged, since it has no usable logarithm.
double NiceStep(double span) {
  if (!(span > 0) || !std::isfinite(span)) return span;
  const double raw = span / 10;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  // The small tolerance keeps a tenth that rounding left a hair above 1, 2 or 5 from jumping to
  // the next step.
  for (double m : {1.0, 2.0, 5.0})
    if (m * p >= raw * (1 - 1e-12)) return m * p;
  // Reached when even 5 is too small: a span of 70000 has the tenth 7000, so the step is 10000.
  return 10 * p;
}

double XTickStep(double width) {
  static constexpr double kRows[][2] = {{0.08, 0.04}, {0.2, 0.08}, {0.5, 0.2},  {1, 0.3},
                                        {2, 0.5},     {3, 1},      {8, 5},      {40, 10},
                                        {100, 30},    {300, 80},   {600, 160},  {1000, 300},
                                        {3000, 800}};
  // Beyond the table, whose last step gives 10 intervals at 8000.
  if (width > 8000) return NiceStep(width);
  double step = 0.02;
  // The last row whose limit is exceeded wins, so the rows must stay in ascending order. The limit
  // itself does not count: a width of 100 still takes the step 10 of the row for 40, and 101 takes
  // 30.
  for (const auto& r : kRows)
    if (width > r[0]) step = r[1];
  return step;
}

// Works like XTickStep: a span of 10000 gives the step 1000, and 10001 gives 3000.
double YTickStep(double ySpan) {
  static constexpr double kRows[][2] = {
      {10, 5},          {50, 20},          {200, 70},          {800, 150},
      {2000, 500},      {5000, 1000},      {10000, 3000},      {30000, 6000},
      {60000, 15000},   {200000, 50000},   {500000, 100000},   {1000000, 200000},
      {3000000, 1000000}, {10000000, 2000000}};
  // Beyond the table, whose last step gives 10 intervals at 2e7.
  if (ySpan > 2e7) return NiceStep(ySpan);
  double step = 2;
  for (const auto& r : kRows)
    if (ySpan > r[0]) step = r[1];
  return step;
}

// The distance from the axis to a label's left edge grows with the label's length. A minus sign
// counts like one more digit, so -5 and 50 both give 8.
double YLabelOffset(double t) {
  if (t > -1 && t < 10) return 6;
  if ((t >= 10 && t < 100) || (t > -10 && t <= -1)) return 8;
  if ((t >= 100 && t < 1000) || (t > -100 && t <= -10)) return 9;
  if ((t >= 1000 && t < 10000) || (t > -1000 && t <= -100)) return 10;
  if ((t >= 10000 && t < 100000) || (t > -10000 && t <= -1000)) return 11;
  if ((t >= 100000 && t < 1000000) || (t > -100000 && t <= -10000)) return 12;
  if ((t >= 1000000 && t < 10000000) || (t > -1000000 && t <= -100000)) return 13;
  return 14;
}

namespace {

// The test is one-sided because trunc drops the fraction: 3.0004 passes, 2.9996 does not.
bool IsWhole(double t) { return std::fabs(t - std::trunc(t)) < 0.001; }

// A y label: the whole number, a blank in front when it is not negative;
// from 1e15 on, the exponent form the program writes doubles in.
std::string YTickLabel(double t, std::string_view sep) {
  // Below 1e15 the value fits a long long; the cast drops any fraction.
  std::string s = std::fabs(t) < 1e15 ? IntText(static_cast<long long>(t)) : DoubleText(t, sep);
  return t >= 0 ? " " + s : s;
}

// t in the exponent form ("1.5E+13"), with at most 15 significant digits.
std::string ExponentText(double t, std::string_view sep) {
  std::array<char, 64> buf{};
  // Precision 14 after the leading digit makes 15 significant digits. 1.5e13 comes out as
  // "1.50000000000000e+13" and leaves as "1.5E+13"; the sign is added later because fabs removed
  // it.
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(t),
                                 std::chars_format::scientific, 14);
  const std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  const std::size_t e = sci.find('e');
  std::string mant(sci.substr(0, e));
  if (mant.find('.') != std::string::npos) {
    while (mant.back() == '0') mant.pop_back();
    if (mant.back() == '.') mant.pop_back();
  }
  const std::size_t point = mant.find('.');
  // The separator goes in after the zeros are trimmed, since the trimming looks for ".".
  if (point != std::string::npos) mant.replace(point, 1, sep);
  int exp = 0;
  std::string_view es = sci.substr(e + 1);
  // from_chars does not accept a leading plus sign.
  if (!es.empty() && es.front() == '+') es.remove_prefix(1);
  std::from_chars(es.data(), es.data() + es.size(), exp);
  std::string out = t < 0 ? "-" : "";
  out += mant;
  out += exp < 0 ? "E-" : "E+";
  const int a = exp < 0 ? -exp : exp;
  // The exponent has at least two digits: 500000 becomes "5E+05".
  if (a < 10) out += '0';
  out += std::to_string(a);
  return out;
}

double XLabelOffset(double t) {
  if (!IsWhole(t)) return 5;
  if (t < 100) return 3;
  if (t < 1000) return 4;
  return 5;
}

// Geometry of one place in canvas units. With dir -1 the y values grow downward, so pb is larger
// than pt there.
struct Frame {
  double fl, fb, fr, ft;  // frame
  double pl, pb, pr, pt;  // plot area
  double xLen, yLen;      // plot area extents used by the scales
  double dir;             // +1: y upward, -1: y downward (paper)
};

// Only Paper uses x0 and y0; the other places are fixed. Each yLen keeps back 5% of the plot
// height, so the largest value stays below the top edge.
Frame FrameFor(FramePlace place, double x0, double y0) {
  switch (place) {
    case FramePlace::Screen: {
      Frame f{5, 5, 120, 95, 0, 0, 0, 0, 0, 0, 1};
      f.pl = f.fl + 15;
      f.pb = f.fb + 10;
      f.pr = f.fr - 5;
      f.pt = f.ft - 5;
      f.xLen = f.pr - f.pl;
      // The plot area runs from 20 to 115 and from 15 to 90, so xLen is 95 and yLen is 75 - 3.75 =
      // 71.25.
      f.yLen = (f.pt - f.pb) - 0.05 * (f.pt - f.pb);
      return f;
    }
    case FramePlace::Paper: {
      // With y downward, fb = y0 is the upper edge of the frame on the page and ft the lower one.
      Frame f{x0, y0, x0 + 115, y0 + 90, 0, 0, 0, 0, 0, 0, -1};
      f.pl = x0 + 15;
      f.pb = y0 + 80;
      f.pr = f.fr - 5;
      f.pt = y0 + 5;
      f.xLen = f.pr - f.pl;
      f.yLen = (f.pb - f.pt) - 0.05 * (f.pb - f.pt);
      return f;
    }
    case FramePlace::Small:
    default: {
      Frame f{3, 2, 115, 43, 13, 10, 112, 40, 99, 0, 1};
      f.yLen = 30 - 0.05 * 30;
      return f;
    }
  }
}

// Tick values from `first` by repeated addition of `step` (in T precision),
// calling take(t) for each until stop(t).
template <class T, class Stop, class Take>
void RunTicks(T first, T step, Stop stop, Take take) {
  T t = first;
  while (!stop(t)) {
    take(t);
    T next = t + step;
    // In single precision 16777216 + 1 is again 16777216, and without this test the loop would not
    // end.
    if (next == t) break;  // the step no longer moves the value
    t = next;
  }
}

// Beyond the step tables: the multiples i x step from the index `first`
// on, each computed afresh so that no rounding accumulates.
template <class T, class Stop, class Take>
void RunMultiples(T first, T step, Stop stop, Take take) {
  // The cap ends the loop even when the index is so large that adding n no longer changes it.
  for (int n = 0; n < 1000; ++n) {
    const T t = (first + static_cast<T>(n)) * step;
    if (stop(t)) break;
    take(t);
  }
}

// T is float for the small frame and double otherwise, so tick values carry that precision. The
// scales, and yZero when there are negative values, must already be set in f.
template <class T>
void LayoutTicks(FrameLayout& f, const Frame& fr, std::string_view sep) {
  const T xmin = static_cast<T>(f.xmin), xmax = static_cast<T>(f.xmax);
  const T xStep = static_cast<T>(XTickStep(f.width));
  f.xStep = xStep;
  // An infinite end would keep the tick loops from stopping.
  if (std::isfinite(f.xmin) && std::isfinite(f.xmax)) {
    // Counting up from 0 to a window far from 0 would take very long: start
    // just below the window then.
    T first = 0;
    // For a start of 1e7 and a step of 5 the ratio is 2e6, so counting starts at 9999995. It is
    // still a multiple of the step, so the ticks fall where counting from 0 would put them.
    if (xmin > 0 && xmin / xStep > T(1e6)) first = std::floor(xmin / xStep - 1) * xStep;
    const T xs = static_cast<T>(f.xScale), pl = static_cast<T>(fr.pl);
    auto stop = [&](T t) { return t > xmax; };
    auto take = [&](T t) {
      // Counting starts at 0 rather than at xmin so that ticks fall on multiples of the step. For
      // the same reason a window reaching below 0 has no ticks left of 0.
      if (t < xmin) return;
      FrameTick k;
      k.value = t;
      // On the screen with a window from 10 to 105 the scale is 1, so the tick 50 stands at 20 +
      // 40 = 60.
      k.pos = static_cast<double>(pl + xs * (t - xmin));
      k.label = XTickLabel(t, sep);
      k.labelX = k.pos - XLabelOffset(t);
      k.labelY = fr.pb - 2 * fr.dir;
      f.xTicks.push_back(std::move(k));
    };
    if (f.width > 8000)
      RunMultiples<T>(std::max(T(0), std::floor(xmin / xStep)), xStep, stop, take);
    else
      RunTicks<T>(first, xStep, stop, take);
  }

  const T yStep = static_cast<T>(YTickStep(f.ySpan));
  f.yStep = yStep;
  if (!std::isfinite(f.ymin) || !std::isfinite(f.ymax) || !std::isfinite(f.ySpan)) return;
  const T ymin = static_cast<T>(f.ymin), ymax = static_cast<T>(f.ymax);
  const T ySpan = static_cast<T>(f.ySpan);
  const T ys = static_cast<T>(f.yScale);
  // The loops below start at t0 + yStep: 0 when nothing is negative, otherwise a whole number near
  // 1.05 times ymin. For -100 to 900 the step is 150 and t0 is -255, so the run is -105, 45, 195
  // and so on; -105 lies outside the window and is dropped.
  T t0 = f.ymin < 0 ? std::trunc(static_cast<T>(1.05) * ymin - yStep) : -yStep;
  auto addY = [&](T t, double base) {
    FrameTick k;
    k.value = t;
    // base is the y of the value 0: yZero when the window has negative values, else the bottom of
    // the plot area.
    k.pos = base + fr.dir * static_cast<double>(ys * t);
    k.label = YTickLabel(t, sep);
    k.labelX = fr.pl - YLabelOffset(t);
    k.labelY = k.pos + fr.dir;
    f.yTicks.push_back(std::move(k));
  };
  if (f.ySpan > 2e7) {
    // Beyond the table the ticks below zero lie on multiples of the step
    // too, so that their labels stay short.
    if (f.negY)
      RunMultiples<T>(std::floor(ymin / yStep), yStep, [&](T t) { return t > ymax; },
                      [&](T t) {
                        // Both ends are excluded here, so no tick falls on the edge of the window;
                        // without negative values both 0 and the top are allowed.
                        if (t > ymin && t < ymax) addY(t, f.yZero);
                      });
    else
      RunMultiples<T>(0, yStep, [&](T t) { return t > ySpan; }, [&](T t) { addY(t, fr.pb); });
  } else if (f.negY) {
    RunTicks<T>(t0 + yStep, yStep, [&](T t) { return t > ymax; }, [&](T t) {
      if (t > ymin && t < ymax) addY(t, f.yZero);
    });
  } else {
    // Only values from 0 up are drawn: skip a long run below 0.
    if (t0 < 0 && -t0 / yStep > T(1e6)) t0 += std::floor(-t0 / yStep - 1) * yStep;
    // The skip above adds whole steps and stays below 0, so the ticks that remain are those a full
    // run would reach.
    RunTicks<T>(t0 + yStep, yStep, [&](T t) { return t > ySpan; }, [&](T t) {
      if (t >= 0 && t <= ySpan) addY(t, fr.pb);
    });
  }
}

// A label's extent: across from its left edge by its width, up or down
// from its top to the baseline (what digits fill).
struct LabelBox {
  // lo is less than hi in both y directions, so Touch need not know which way y points.
  double l = 0, r = 0, lo = 0, hi = 0;
};

// The gap counts sideways only. The comparisons are strict, so labels exactly one gap apart, or
// rows that just meet, do not touch.
bool Touch(const LabelBox& a, const LabelBox& b, double gap) {
  return a.l < b.r + gap && b.l < a.r + gap && a.lo < b.hi && b.lo < a.hi;
}

// Places the labels by the measured text of the canvas's current face: y
// labels end clear of their ticks (never nearer the axis than the offset
// table puts them) and right of the frame, shortened to the exponent form
// when the whole number does not fit; the red "0" likewise; x labels stay
// at their offsets inside the frame and step right past a y label they
// would touch. A label that cannot be placed without touching a tick or
// another label is left out; its tick stays.
void PlaceLabels(FrameLayout& f, const Canvas& m, std::string_view sep) {
  const double gap = kLabelGap;
  const bool down = f.place == FramePlace::Paper;
  const double ascent = m.textAscent();
  // With an ascent of 3, a label printed at y = 20 covers 17 to 20 where y points up and 20 to 23
  // on paper.
  auto boxAt = [&](double x, double top, double w) {
    LabelBox b{x, x + w, top - ascent, top};
    if (down) b = {x, x + w, top, top + ascent};
    return b;
  };
  std::vector<LabelBox> placed;
  auto free = [&](const LabelBox& b) {
    return std::none_of(placed.begin(), placed.end(),
                        [&](const LabelBox& p) { return Touch(b, p, gap); });
  };
  // Ticks reach one unit left of the axis, so labels must end a gap before that.
  const double yRight = f.plotLeft - 1 - gap;
  const double leftEdge = f.frameLeft + gap;
  const double rightEdge = f.frameRight - gap;

  if (f.negY) {
    const double w = m.textWidth("0");
    f.zeroLabelX = std::min(f.zeroLabelX, yRight - w);
    // The zero label goes in first and unchecked, so the other labels have to give way to it.
    placed.push_back(boxAt(f.zeroLabelX, f.zeroLabelY, w));
  }
  for (FrameTick& k : f.yTicks) {
    // Forms are tried from the preferred one down: " 1500000", "1500000", " 1.5E+06", "1.5E+06". A
    // negative label has no blank to drop, so it has just its whole number and the exponent form.
    std::vector<std::string> forms{k.label};
    const std::string e = ExponentText(k.value, sep);
    if (!k.label.empty() && k.label.front() == ' ') {
      forms.push_back(k.label.substr(1));
      forms.push_back(" " + e);
    }
    forms.push_back(e);
    const double table = k.labelX;
    bool shown = false;
    for (const std::string& text : forms) {
      const double w = m.textWidth(text);
      // The table's offset is a limit: a wide label moves left from it, and a narrow one does not
      // move nearer the axis.
      const double x = std::min(table, yRight - w);
      if (x < leftEdge) continue;
      const LabelBox b = boxAt(x, k.labelY, w);
      if (!free(b)) continue;
      k.label = text;
      k.labelX = x;
      placed.push_back(b);
      shown = true;
      break;
    }
    if (!shown) k.label.clear();
  }
  for (FrameTick& k : f.xTicks) {
    if (k.label.empty()) continue;
    const double w = m.textWidth(k.label);
    // When a label is wider than the frame the left edge wins here, and the test further down
    // removes it.
    double x = std::max(std::min(k.labelX, rightEdge - w), leftEdge);
    LabelBox b = boxAt(x, k.labelY, w);
    // A pass moves the label past every placed label it touches and never back, so one pass more
    // than there are placed labels is enough.
    for (std::size_t n = 0; n <= placed.size() && !free(b); ++n) {
      double right = x;
      for (const LabelBox& p : placed)
        if (Touch(b, p, gap)) right = std::max(right, p.r + gap);
      x = right;
      b = boxAt(x, k.labelY, w);
    }
    // A label pushed beyond its own tick would seem to belong to the next one, so it is dropped
    // like one that does not fit.
    if (!free(b) || x > k.pos || x + w > rightEdge) {
      k.label.clear();
      continue;
    }
    k.labelX = x;
    placed.push_back(b);
  }
}

}  // namespace

std::string XTickLabel(double t, std::string_view sep) {
  if (std::fabs(t) >= 1e15) return DoubleText(t, sep);
  if (IsWhole(t)) {
    long long n = std::llround(t);
    // The tick at 0 gets an empty label.
    return n == 0 ? std::string() : IntText(n);
  }
  // Below 1e15 the product stays under 1e18 and fits a long long.
  long long n = std::llround(t * 1000);
  bool neg = n < 0;
  if (neg) n = -n;
  long long ip = n / 1000, fp = n % 1000;
  std::string s = neg ? "-" : "";
  if (ip != 0) s += std::to_string(ip);
  s += sep;
  if (fp != 0) {
    std::string d = std::to_string(fp);
    // The padding restores zeros lost in the integer: 0.05 gives 50, then "050", then ".05". No 0
    // is written before the separator, so -0.25 becomes "-.25".
    d.insert(0, 3 - d.size(), '0');
    while (!d.empty() && d.back() == '0') d.pop_back();
    s += d;
  }
  return s;
}

FrameLayout LayoutFrame(double xmin, double xmax, double ymin, double ymax, FramePlace place,
                        std::string_view sep, double x0, double y0, const Canvas* metrics) {
  FrameLayout f;
  f.place = place;
  f.xmin = xmin;
  f.xmax = xmax;
  f.ymin = ymin;
  f.ymax = ymax;
  const bool small = place == FramePlace::Small;
  if (small) {
    // The small frame works in single precision from the start, so its width, scales and ticks
    // agree with one another.
    f.xmin = static_cast<float>(xmin);
    f.xmax = static_cast<float>(xmax);
    f.ymin = static_cast<float>(ymin);
    f.ymax = static_cast<float>(ymax);
    f.width = static_cast<float>(f.xmax - f.xmin);
    // The small frame measures y from 0 even when ymin is negative, and negY stays false for it.
    f.ySpan = f.ymax;
  } else {
    f.width = xmax - xmin;
    f.ySpan = ymax;
    // A ymin of 0 or more is not used for the span: the axis then starts at 0, not at ymin.
    if (ymin < 0) {
      f.negY = true;
      f.ySpan = ymax - ymin;
    }
  }

  const Frame fr = FrameFor(place, x0, y0);
  f.frameLeft = fr.fl;
  f.frameBottom = fr.fb;
  f.frameRight = fr.fr;
  f.frameTop = fr.ft;
  f.plotLeft = fr.pl;
  f.plotBottom = fr.pb;
  f.plotRight = fr.pr;
  f.plotTop = fr.pt;
  const double bx[5][2] = {{fr.fl, fr.fb}, {fr.fl, fr.ft}, {fr.fr, fr.ft}, {fr.fr, fr.fb},
                           {fr.fl, fr.fb}};
  // The fifth corner repeats the first, so side i always runs from corner i to corner i + 1.
  for (int i = 0; i < 4; ++i) {
    f.border[i][0] = bx[i][0];
    f.border[i][1] = bx[i][1];
    f.border[i][2] = bx[i + 1][0];
    f.border[i][3] = bx[i + 1][1];
  }

  // Tested before the division. The frame geometry is already filled in, so a refused layout can
  // still show its border.
  if (f.width == 0) {
    f.refusal = FrameLayout::ZeroWidth;
    return f;
  }
  f.xScale = small ? static_cast<double>(static_cast<float>(fr.xLen) / static_cast<float>(f.width))
                   : fr.xLen / f.width;
  // xScale is valid at this point, which is why callers keep it when only the span is zero.
  if (f.ySpan == 0) {
    f.refusal = FrameLayout::ZeroSpan;
    return f;
  }
  f.yScale = small ? static_cast<double>(static_cast<float>(fr.yLen) / static_cast<float>(f.ySpan))
                   : fr.yLen / f.ySpan;
  if (f.negY) {
    // For -100 to 900 on the screen the scale is 71.25 / 1000 = 0.07125, so zero lies at 15 +
    // 7.125 = 22.125.
    f.yZero = fr.pb - fr.dir * f.yScale * ymin;
    f.zeroLabelX = fr.pl - 2;
    f.zeroLabelY = f.yZero + 2 * fr.dir;
  }
  if (small)
    LayoutTicks<float>(f, fr, sep);
  else
    LayoutTicks<double>(f, fr, sep);
  // Without a canvas the labels stay at the offsets of the tables, whatever their measured width.
  if (metrics != nullptr) PlaceLabels(f, *metrics, sep);
  return f;
}

// Expects a layout made for this canvas's units; after drawing a zero line the fore colour is
// black, not what it was before.
void DrawFrameLayout(const FrameLayout& f, Canvas& pic) {
  for (const auto& b : f.border) pic.line(b[0], b[1], b[2], b[3]);
  if (f.refusal != FrameLayout::None) return;
  pic.line(f.plotLeft, f.plotBottom, f.plotRight, f.plotBottom);
  pic.line(f.plotLeft, f.plotBottom, f.plotLeft, f.plotTop);
  if (f.negY) {
    pic.line(f.plotLeft, f.yZero, f.plotRight, f.yZero, kRed);
    pic.setForeColor(kRed);
    pic.setCurrent(f.zeroLabelX, f.zeroLabelY);
    pic.print("0");
    pic.setForeColor(kBlack);
  }
  for (const auto& k : f.xTicks) {
    pic.line(k.pos, f.plotBottom - 1, k.pos, f.plotBottom + 1);
    // The position must be set after the tick is drawn, because line may move it.
    pic.setCurrent(k.labelX, k.labelY);
    pic.print(k.label);
  }
  for (const auto& k : f.yTicks) {
    pic.line(f.plotLeft - 1, k.pos, f.plotLeft + 1, k.pos);
    if (k.label.empty()) continue;
    pic.setCurrent(k.labelX, k.labelY);
    pic.print(k.label);
  }
}

void ApplyFrameCells(PlotGeometry& g, std::int16_t& negY, const FrameLayout& f) {
  negY = f.negY ? 1 : 0;
  // A paper layout leaves these two cells as they are.
  if (f.place != FramePlace::Paper) {
    g.FrameLeft = f.frameLeft;
    g.FrameBottom = f.frameBottom;
  }
  g.FrameRight = f.frameRight;
  g.FrameTop = f.frameTop;
  g.PlotLeft = f.plotLeft;
  g.PlotBottom = f.plotBottom;
  g.PlotRight = f.plotRight;
  g.PlotTop = f.plotTop;
  // Scales that a refusal left uncomputed are not copied, so the store keeps its previous ones.
  if (f.refusal != FrameLayout::ZeroWidth) g.XScale = f.xScale;
  if (f.refusal == FrameLayout::None) {
    g.YScale = f.yScale;
    if (f.negY) g.YZero = f.yZero;
  }
}

void TellNullWindow(Ui& ui, std::string_view text) {
  ui.message(text, "Error", MsgButtons::Ok, MsgIcon::Critical);
}

FrameStatus DrawPlotFrame(ProfileStore& store, std::string_view sep, Canvas& pic, int b,
                          double xmin, double xmax, double ymin, double ymax) {
  // Labels are measured in the face the canvas has now, so the font must be set before this call.
  // The cells are stored even for a refused window.
  FrameLayout f = LayoutFrame(xmin, xmax, ymin, ymax, FramePlace::Screen, sep, 0, 0, &pic);
  ApplyFrameCells(store.Plot, store.Buf[b].NegY, f);
  DrawFrameLayout(f, pic);
  return f.refusal == FrameLayout::None ? FrameStatus::Drawn : FrameStatus::NullWindow;
}

// Repeats the screen arithmetic of LayoutFrame without ticks or drawing, so a change to the scales
// there must be made here too.
void SetPlotScale(ProfileStore& store, int b, double xmin, double xmax, double ymin,
                  double ymax) {
  const Frame fr = FrameFor(FramePlace::Screen, 0, 0);
  PlotGeometry& g = store.Plot;
  const bool negY = ymin < 0;
  const double width = xmax - xmin;
  const double ySpan = negY ? ymax - ymin : ymax;
  store.Buf[b].NegY = negY ? 1 : 0;
  g.FrameLeft = fr.fl;
  g.FrameBottom = fr.fb;
  g.FrameRight = fr.fr;
  g.FrameTop = fr.ft;
  g.PlotLeft = fr.pl;
  g.PlotBottom = fr.pb;
  g.PlotRight = fr.pr;
  g.PlotTop = fr.pt;
  // A zero extent keeps that axis's previous scale.
  if (width != 0) g.XScale = fr.xLen / width;
  if (ySpan != 0) {
    g.YScale = fr.yLen / ySpan;
    if (negY) g.YZero = fr.pb - g.YScale * ymin;
  }
}

FrameStatus DrawAxes(std::string_view sep, Canvas& pic, float xmin, float xmax, float ymin,
                     float ymax, SmallFrameScales& scales) {
  FrameLayout f = LayoutFrame(xmin, xmax, ymin, ymax, FramePlace::Small, sep, 0, 0, &pic);
  // Like the store's cells, a scale that could not be computed keeps its old value.
  if (f.refusal != FrameLayout::ZeroWidth) scales.XScale = static_cast<float>(f.xScale);
  if (f.refusal == FrameLayout::None) scales.YScale = static_cast<float>(f.yScale);
  DrawFrameLayout(f, pic);
  return f.refusal == FrameLayout::None ? FrameStatus::Drawn : FrameStatus::NullWindow;
}

void DrawAxisCaptions(Canvas& pic, bool channels) {
  if (!channels) {
    pic.setFont("symbol", 12);
    pic.setCurrent(103, 10);
    // In the symbol face "q" is the Greek theta, so this shows 2-theta.
    pic.print("2q");
    // Puts back the normal face, which the intensity caption below needs.
    pic.setFont("MS Sans Serif", 8);
  } else {
    pic.setCurrent(101, 9);
    pic.print("Channel");
  }
  pic.setCurrent(6, 94);
  pic.print("Intensity");
  // The print before ended its line and moved to the left edge of the scale, so the blanks indent
  // this second line.
  pic.print("        (counts)");
}

// The y at which the value 0 is drawn; negY must be the flag stored along with these cells.
double PlotBase(const PlotGeometry& g, std::int16_t negY) {
  return negY == 1 ? g.YZero.v : g.PlotBottom.v;
}

}  // namespace torvel
