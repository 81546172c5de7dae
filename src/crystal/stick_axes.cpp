/*
 * The axes of a small figure are drawn here, and data values are converted to figure positions and
 * back. DrawAxes comes first: it stores the axis origin and the scales of one figure slot in the
 * caller's StickAxes, and the tick routines and both conversions read them from there. Scales are
 * kept per slot, while the origin and the latest ranges are shared by all slots.
 */
#include "crystal/stick_axes.h"

#include <cmath>
#include <string>

#include "display/plot_frame.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

// No figure is wider than a few hundred ticks; the cap keeps a window far
// from 0 (a shift typed as 1e9) from counting for ever.
constexpr int kMaxTicks = 1000;

std::string YLabel(float t, std::string_view sep) {
  std::string s = SingleText(t, sep);
  return t >= 0 ? " " + s : s;
}

void XTicks(const StickAxes& a, Ui& ui, Canvas& pic, float xmin, float xmax, int k) {
  const float s = static_cast<float>(XTickStep(a.FigXRange));
  const std::string sep = ui.decimalSeparator();
  // Ticks lie on multiples of s counted from 0 by repeated addition; a
  // window far above 0 starts the count just below it instead.
  float t = 0;
  // With s = 10 and xmin = 200000 the count starts at 199990 instead of taking 20000 steps from 0.
  if (xmin > 0 && xmin / s > 1e4f) t = std::floor(xmin / s - 1) * s;
  int drawn = 0;
  // n also counts the steps below xmin, which draw nothing, so the loop is bounded even when no
  // tick is reached.
  for (int n = 0; n < 100 * kMaxTicks && drawn < kMaxTicks && !(t > xmax); ++n) {
    if (t >= xmin) {
      ++drawn;
      const float x = (t - xmin) * a.FigXScale[k] + a.FigAxisLeft;
      pic.line(x, a.FigAxisBottom - 1, x, a.FigAxisBottom + 1);
      const bool whole = std::fabs(t - std::trunc(t)) < 0.001f;
      float d = 5.0f;
      if (whole) d = t >= 1000 ? 5.0f : t >= 100 ? 4.0f : 3.0f;
      pic.setCurrent(x - d, a.FigAxisBottom - 2);
      pic.print(XTickLabel(t, sep));
    }
    const float next = t + s;
    // Far from 0 a step can be lost in float rounding: at 1e9 neighbouring floats are 64 apart, so
    // adding 10 changes nothing and the count would stand still.
    if (next == t) break;
    t = next;
  }
}

void YTicks(const StickAxes& a, Ui& ui, Canvas& pic, float ymin, float ymax, int k,
            int negY) {
  const float u = static_cast<float>(YTickStep(a.FigYTop));
  const std::string sep = ui.decimalSeparator();
  // The loop adds u before it draws, so starting at -u makes 0 the first tick.
  float t = -u;
  if (ymin < 0) t = static_cast<float>(std::trunc(1.05 * ymin - u));
  for (int n = 0, drawn = 0; n < 100 * kMaxTicks && drawn < kMaxTicks; ++n) {
    const float next = t + u;
    if (next == t) break;
    t = next;
    if (t > ymax) return;
    const bool draw = negY == 1 ? (ymin < t && t < ymax) : t >= 0;
    if (!draw) continue;
    ++drawn;
    const float y = a.FigAxisBottom + t * a.FigYScale[k];
    pic.line(a.FigAxisLeft - 1, y, a.FigAxisLeft + 1, y);
    pic.setCurrent(a.FigAxisLeft - static_cast<float>(YLabelOffset(t)), y + 1);
    pic.print(YLabel(t, sep));
  }
}

}  // namespace

bool DrawAxes(StickAxes& a, Ui& ui, Canvas& pic, float xmin, float xmax, float ymin,
              float ymax, int figIndex, int negY) {
  // An index outside 0..2 is clamped to the nearest slot, which keeps the scale arrays within
  // bounds.
  const int k = figIndex < 0 ? 0 : figIndex > 2 ? 2 : figIndex;
  a.FigXRange = xmax - xmin;
  a.FigYTop = ymax;
  a.FigFrameLeft = 3;
  a.FigFrameBottom = 2;
  a.FigFrameRight = 115;
  a.FigFrameTop = 43;
  pic.line(3, 2, 3, 43);
  pic.line(3, 43, 115, 43);
  pic.line(115, 43, 115, 2);
  pic.line(115, 2, 3, 2);
  a.FigAxisLeft = a.FigFrameLeft + 10;
  a.FigAxisBottom = a.FigFrameBottom + 8;
  a.FigAxisRight = a.FigFrameRight - 3;
  a.FigAxisTop = a.FigFrameTop - 3;
  a.FigAxisWidth = a.FigAxisRight - a.FigAxisLeft;
  a.FigAxisHeight = a.FigAxisTop - a.FigAxisBottom;
  const float xs = a.FigAxisWidth / a.FigXRange;
  // The quotient is stored only after this test, so a refused window leaves the slot's earlier x
  // scale in place.
  if (a.FigXRange == 0 || !std::isfinite(xs)) return false;
  a.FigXScale[k] = xs;
  if (a.FigYTop == 0) return false;
  // The top 5% of the axis height stays free: the height is 30, so ymax = 100 gives 0.285 per unit
  // and a full stick ends at 38.5, below the axis top at 40.
  a.FigYScale[k] = static_cast<float>(
      (static_cast<double>(a.FigAxisHeight) - 0.05 * a.FigAxisHeight) / a.FigYTop);
  pic.line(13, 10, 112, 10);
  pic.line(13, 10, 13, 40);
  XTicks(a, ui, pic, xmin, xmax, k);
  YTicks(a, ui, pic, ymin, ymax, k, negY);
  return true;
}

void TellNullWindow(Ui& ui) { TellNullWindow(ui, kStickNullMessage); }

float StickX(const StickAxes& a, int k, float xmin, float p) {
  return a.FigAxisLeft + a.FigXScale[k] * (p - xmin);
}

float StickValue(const StickAxes& a, int k, float xmin, float x) {
  // The slot's scale starts at 0, so the division needs an earlier DrawAxes call that stored one.
  return (x - a.FigAxisLeft) / a.FigXScale[k] + xmin;
}

}  // namespace torvel
