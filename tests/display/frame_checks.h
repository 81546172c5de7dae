#pragma once
// Checks that a laid-out frame's labels keep clear of the ticks, the axis,
// the frame and each other, measured in the face of the canvas that drew it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/canvas.h"
#include "display/plot_frame.h"

namespace torvel::test {

struct Box {
  double l, r, lo, hi;
  std::string text;
};

inline Box LabelBox(const Canvas& m, const FrameLayout& f, double x, double top,
                    const std::string& text) {
  const double w = m.textWidth(text), a = m.textAscent();
  if (f.place == FramePlace::Paper) return {x, x + w, top, top + a, text};
  return {x, x + w, top - a, top, text};
}

inline void ExpectLabelsClear(const FrameLayout& f, const Canvas& m) {
  const double eps = 1e-9;
  std::vector<Box> boxes;
  if (f.negY) boxes.push_back(LabelBox(m, f, f.zeroLabelX, f.zeroLabelY, "0"));
  for (const FrameTick& k : f.yTicks) {
    if (k.label.empty()) continue;
    Box b = LabelBox(m, f, k.labelX, k.labelY, k.label);
    // Right of the frame and clear of the tick (which reaches PlotLeft - 1).
    EXPECT_GE(b.l, f.frameLeft + kLabelGap - eps) << k.label;
    EXPECT_LE(b.r, f.plotLeft - 1 - kLabelGap + eps) << k.label;
    boxes.push_back(b);
  }
  for (const FrameTick& k : f.xTicks) {
    if (k.label.empty()) continue;
    Box b = LabelBox(m, f, k.labelX, k.labelY, k.label);
    EXPECT_GE(b.l, f.frameLeft + kLabelGap - eps) << k.label;
    EXPECT_LE(b.r, f.frameRight - kLabelGap + eps) << k.label;
    EXPECT_LE(b.l, k.pos + eps) << k.label << " reaches its tick";
    // Below the tick ends.
    if (f.place == FramePlace::Paper)
      EXPECT_GE(b.lo, f.plotBottom + 1) << k.label;
    else
      EXPECT_LE(b.hi, f.plotBottom - 1) << k.label;
    boxes.push_back(b);
  }
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      const bool touch = a.l < b.r + kLabelGap - eps && b.l < a.r + kLabelGap - eps &&
                         a.lo < b.hi - eps && b.lo < a.hi - eps;
      EXPECT_FALSE(touch) << "\"" << a.text << "\" touches \"" << b.text << "\"";
    }
}

}  // namespace torvel::test
