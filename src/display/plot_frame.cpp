#include "display/plot_frame.h"

#include <cmath>

#include "shell/numtext.h"

namespace torvel {

double XTickStep(double width) {
  static constexpr double kRows[][2] = {{0.08, 0.04}, {0.2, 0.08}, {0.5, 0.2},  {1, 0.3},
                                        {2, 0.5},     {3, 1},      {8, 5},      {40, 10},
                                        {100, 30},    {300, 80},   {600, 160},  {1000, 300},
                                        {3000, 800}};
  double step = 0.02;
  for (const auto& r : kRows)
    if (width > r[0]) step = r[1];
  return step;
}

double YTickStep(double ySpan) {
  static constexpr double kRows[][2] = {
      {10, 5},          {50, 20},          {200, 70},          {800, 150},
      {2000, 500},      {5000, 1000},      {10000, 3000},      {30000, 6000},
      {60000, 15000},   {200000, 50000},   {500000, 100000},   {1000000, 200000},
      {3000000, 1000000}, {10000000, 2000000}};
  double step = 2;
  for (const auto& r : kRows)
    if (ySpan > r[0]) step = r[1];
  return step;
}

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

bool IsWhole(double t) { return std::fabs(t - std::trunc(t)) < 0.001; }

std::string YTickLabel(double t) {
  std::string s = IntText(static_cast<long long>(t));
  return t >= 0 ? " " + s : s;
}

double XLabelOffset(double t) {
  if (!IsWhole(t)) return 5;
  if (t < 100) return 3;
  if (t < 1000) return 4;
  return 5;
}

struct Frame {
  double fl, fb, fr, ft;  // frame
  double pl, pb, pr, pt;  // plot area
  double xLen, yLen;      // plot area extents used by the scales
  double dir;             // +1: y upward, -1: y downward (paper)
};

Frame FrameFor(FramePlace place, double x0, double y0) {
  switch (place) {
    case FramePlace::Screen: {
      Frame f{5, 5, 120, 95, 0, 0, 0, 0, 0, 0, 1};
      f.pl = f.fl + 15;
      f.pb = f.fb + 10;
      f.pr = f.fr - 5;
      f.pt = f.ft - 5;
      f.xLen = f.pr - f.pl;
      f.yLen = (f.pt - f.pb) - 0.05 * (f.pt - f.pb);
      return f;
    }
    case FramePlace::Paper: {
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
    if (next == t) break;  // the step no longer moves the value
    t = next;
  }
}

template <class T>
void LayoutTicks(FrameLayout& f, const Frame& fr, std::string_view sep) {
  const T xmin = static_cast<T>(f.xmin), xmax = static_cast<T>(f.xmax);
  const T xStep = static_cast<T>(XTickStep(f.width));
  f.xStep = xStep;
  if (std::isfinite(f.xmin) && std::isfinite(f.xmax)) {
    // Counting up from 0 to a window far from 0 would take very long: start
    // just below the window then.
    T first = 0;
    if (xmin > 0 && xmin / xStep > T(1e6)) first = std::floor(xmin / xStep - 1) * xStep;
    const T xs = static_cast<T>(f.xScale), pl = static_cast<T>(fr.pl);
    RunTicks<T>(first, xStep, [&](T t) { return t > xmax; }, [&](T t) {
      if (t < xmin) return;
      FrameTick k;
      k.value = t;
      k.pos = static_cast<double>(pl + xs * (t - xmin));
      k.label = XTickLabel(t, sep);
      k.labelX = k.pos - XLabelOffset(t);
      k.labelY = fr.pb - 2 * fr.dir;
      f.xTicks.push_back(std::move(k));
    });
  }

  const T yStep = static_cast<T>(YTickStep(f.ySpan));
  f.yStep = yStep;
  if (!std::isfinite(f.ymin) || !std::isfinite(f.ymax)) return;
  const T ymin = static_cast<T>(f.ymin), ymax = static_cast<T>(f.ymax);
  const T ySpan = static_cast<T>(f.ySpan);
  const T ys = static_cast<T>(f.yScale);
  T t0 = f.ymin < 0 ? std::trunc(static_cast<T>(1.05) * ymin - yStep) : -yStep;
  auto addY = [&](T t, double base) {
    FrameTick k;
    k.value = t;
    k.pos = base + fr.dir * static_cast<double>(ys * t);
    k.label = YTickLabel(t);
    k.labelX = fr.pl - YLabelOffset(t);
    k.labelY = k.pos + fr.dir;
    f.yTicks.push_back(std::move(k));
  };
  if (f.negY) {
    RunTicks<T>(t0 + yStep, yStep, [&](T t) { return t > ymax; }, [&](T t) {
      if (t > ymin && t < ymax) addY(t, f.yZero);
    });
  } else {
    // Only values from 0 up are drawn: skip a long run below 0.
    if (t0 < 0 && -t0 / yStep > T(1e6)) t0 += std::floor(-t0 / yStep - 1) * yStep;
    RunTicks<T>(t0 + yStep, yStep, [&](T t) { return t > ySpan; }, [&](T t) {
      if (t >= 0 && t <= ySpan) addY(t, fr.pb);
    });
  }
}

}  // namespace

std::string XTickLabel(double t, std::string_view sep) {
  if (IsWhole(t)) {
    long long n = std::llround(t);
    return n == 0 ? std::string() : IntText(n);
  }
  long long n = std::llround(t * 1000);
  bool neg = n < 0;
  if (neg) n = -n;
  long long ip = n / 1000, fp = n % 1000;
  std::string s = neg ? "-" : "";
  if (ip != 0) s += std::to_string(ip);
  s += sep;
  if (fp != 0) {
    std::string d = std::to_string(fp);
    d.insert(0, 3 - d.size(), '0');
    while (!d.empty() && d.back() == '0') d.pop_back();
    s += d;
  }
  return s;
}

FrameLayout LayoutFrame(double xmin, double xmax, double ymin, double ymax, FramePlace place,
                        std::string_view sep, double x0, double y0) {
  FrameLayout f;
  f.place = place;
  f.xmin = xmin;
  f.xmax = xmax;
  f.ymin = ymin;
  f.ymax = ymax;
  const bool small = place == FramePlace::Small;
  if (small) {
    f.xmin = static_cast<float>(xmin);
    f.xmax = static_cast<float>(xmax);
    f.ymin = static_cast<float>(ymin);
    f.ymax = static_cast<float>(ymax);
    f.width = static_cast<float>(f.xmax - f.xmin);
    f.ySpan = f.ymax;
  } else {
    f.width = xmax - xmin;
    f.ySpan = ymax;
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
  for (int i = 0; i < 4; ++i) {
    f.border[i][0] = bx[i][0];
    f.border[i][1] = bx[i][1];
    f.border[i][2] = bx[i + 1][0];
    f.border[i][3] = bx[i + 1][1];
  }

  if (f.width == 0) {
    f.refusal = FrameLayout::ZeroWidth;
    return f;
  }
  f.xScale = small ? static_cast<double>(static_cast<float>(fr.xLen) / static_cast<float>(f.width))
                   : fr.xLen / f.width;
  if (f.ySpan == 0) {
    f.refusal = FrameLayout::ZeroSpan;
    return f;
  }
  f.yScale = small ? static_cast<double>(static_cast<float>(fr.yLen) / static_cast<float>(f.ySpan))
                   : fr.yLen / f.ySpan;
  if (f.negY) {
    f.yZero = fr.pb - fr.dir * f.yScale * ymin;
    f.zeroLabelX = fr.pl - 2;
    f.zeroLabelY = f.yZero + 2 * fr.dir;
  }
  if (small)
    LayoutTicks<float>(f, fr, sep);
  else
    LayoutTicks<double>(f, fr, sep);
  return f;
}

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
    pic.setCurrent(k.labelX, k.labelY);
    pic.print(k.label);
  }
  for (const auto& k : f.yTicks) {
    pic.line(f.plotLeft - 1, k.pos, f.plotLeft + 1, k.pos);
    pic.setCurrent(k.labelX, k.labelY);
    pic.print(k.label);
  }
}

void ApplyFrameCells(ProfileStore& store, const FrameLayout& f) {
  PlotGeometry& g = store.Plot;
  store.Buf[store.CurBuf].NegY = f.negY ? 1 : 0;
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
  if (f.refusal != FrameLayout::ZeroWidth) g.XScale = f.xScale;
  if (f.refusal == FrameLayout::None) {
    g.YScale = f.yScale;
    if (f.negY) g.YZero = f.yZero;
  }
}

void DrawPlotFrame(ProfileStore& store, Ui& ui, Canvas& pic, double xmin, double xmax,
                   double ymin, double ymax) {
  FrameLayout f = LayoutFrame(xmin, xmax, ymin, ymax, FramePlace::Screen, ui.decimalSeparator());
  ApplyFrameCells(store, f);
  DrawFrameLayout(f, pic);
  if (f.refusal != FrameLayout::None)
    ui.message(kNullWindowMessage, "Error", MsgButtons::Ok, MsgIcon::Critical);
}

void SetPlotScale(ProfileStore& store, double xmin, double xmax, double ymin, double ymax) {
  const Frame fr = FrameFor(FramePlace::Screen, 0, 0);
  PlotGeometry& g = store.Plot;
  const bool negY = ymin < 0;
  const double width = xmax - xmin;
  const double ySpan = negY ? ymax - ymin : ymax;
  store.Buf[store.CurBuf].NegY = negY ? 1 : 0;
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

void DrawAxes(Ui& ui, Canvas& pic, float xmin, float xmax, float ymin, float ymax,
              SmallFrameScales& scales, std::string_view nullMessage) {
  FrameLayout f = LayoutFrame(xmin, xmax, ymin, ymax, FramePlace::Small, ui.decimalSeparator());
  if (f.refusal != FrameLayout::ZeroWidth) scales.XScale = static_cast<float>(f.xScale);
  if (f.refusal == FrameLayout::None) scales.YScale = static_cast<float>(f.yScale);
  DrawFrameLayout(f, pic);
  if (f.refusal != FrameLayout::None)
    ui.message(nullMessage, "Error", MsgButtons::Ok, MsgIcon::Critical);
}

void DrawAxisCaptions(Canvas& pic, bool channels) {
  if (!channels) {
    pic.setFont("symbol", 12);
    pic.setCurrent(103, 10);
    pic.print("2q");
    pic.setFont("MS Sans Serif", 8);
  } else {
    pic.setCurrent(101, 9);
    pic.print("Channel");
  }
  pic.setCurrent(6, 94);
  pic.print("Intensity");
  pic.print("        (counts)");
}

double PlotBase(const ProfileStore& store) {
  const PlotGeometry& g = store.Plot;
  return store.Buf[store.CurBuf].NegY == 1 ? g.YZero.v : g.PlotBottom.v;
}

}  // namespace torvel
