#include "crystal/stick_axes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/recording_canvas.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::ScriptedUi;

// The x ticks' labels in drawing order (the texts printed on the label row).
std::vector<std::string> XLabels(const RecordingCanvas& pic) {
  std::vector<std::string> out;
  for (const auto& t : pic.texts())
    if (t.y1 == 8) out.push_back(t.text);
  return out;
}
std::vector<std::string> YLabels(const RecordingCanvas& pic) {
  std::vector<std::string> out;
  for (const auto& t : pic.texts())
    if (t.y1 != 8) out.push_back(t.text);
  return out;
}

// The tick tables, computed by hand from the step rows (the last step the
// span strictly exceeds): span 120 -> 30, 4096 -> 800, 3 -> 0.5, 1.5 -> 0.3.
TEST(StickAxes, XTicksAndLabels) {
  struct Case {
    float xmin, xmax;
    std::vector<std::string> labels;
  } cases[] = {
      {0, 120, {"", "30", "60", "90", "120"}},
      {-6, 114, {"", "30", "60", "90"}},
      {25, 145, {"30", "60", "90", "120"}},
      {0, 4096, {"", "800", "1600", "2400", "3200", "4000"}},
      {0, 3, {"", ".5", "1", "1.5", "2", "2.5", "3"}},
      {0, 1.5f, {"", ".3", ".6", ".9", "1.2", "1.5"}},
      {0, 100, {"", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
  };
  for (const auto& c : cases) {
    ScriptedUi ui;
    RecordingCanvas pic(kSmallScale);
    StickAxes a;
    ASSERT_TRUE(DrawAxes(a, ui, pic, c.xmin, c.xmax, 0, 120, 1, 0));
    EXPECT_EQ(XLabels(pic), c.labels) << c.xmin << ".." << c.xmax;
    EXPECT_TRUE(ui.calls.empty());
  }
}

// Scales: 99/120 = 0.825, 99/4096 = 0.024169921875, 28.5/120 = 0.2375; the
// slots of other figures are kept.
TEST(StickAxes, ScalesPerFigureAndGeometry) {
  ScriptedUi ui;
  RecordingCanvas pic(kSmallScale);
  StickAxes a;
  DrawAxes(a, ui, pic, 0, 120, 0, 120, 1, 0);
  DrawAxes(a, ui, pic, 0, 4096, 0, 120, 2, 0);
  EXPECT_FLOAT_EQ(a.FigXScale[1], 0.825f);
  EXPECT_FLOAT_EQ(a.FigXScale[2], 0.024169921875f);
  EXPECT_FLOAT_EQ(a.FigYScale[1], 0.2375f);
  EXPECT_FLOAT_EQ(a.FigYScale[2], 0.2375f);
  EXPECT_EQ(a.FigXRange, 4096);
  EXPECT_EQ(a.FigAxisLeft, 13);
  EXPECT_EQ(a.FigAxisBottom, 10);
  EXPECT_EQ(a.FigAxisRight, 112);
  EXPECT_EQ(a.FigAxisTop, 40);
  EXPECT_EQ(a.FigAxisWidth, 99);
  EXPECT_EQ(a.FigAxisHeight, 30);
  // Frame, then the axes.
  auto l = pic.lines();
  ASSERT_GE(l.size(), 6u);
  EXPECT_EQ(l[0].x1, 3);
  EXPECT_EQ(l[0].y2, 43);
  EXPECT_EQ(l[3].x1, 115);
  EXPECT_EQ(l[3].y1, 2);
  EXPECT_EQ(l[4].x2, 112);
  EXPECT_EQ(l[5].y2, 40);
  // Label "800" at X - 4 (t >= 100), y 8; tick at 13 + 800·99/4096.
  const CanvasOp* t = pic.findText("800");
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->x1, 13 + 800 * 99.0 / 4096 - 4, 1e-4);
  EXPECT_NEAR(StickX(a, 2, 0, 800), 13 + 800 * 99.0 / 4096, 1e-4);
  EXPECT_NEAR(StickValue(a, 2, 0, StickX(a, 2, 0, 800)), 800, 1e-3);
}

// y ticks: 0..120 gives 0..120 by 20 with NegY 0 and 20..100 with NegY 1;
// ymax 50 gives step 5; ymin -7, step 5: start trunc(-7.35 - 5) = -12, so
// -7, -2, 3, ... of which NegY 0 draws 3, 8, ..., 48 and NegY 1 -2, 3, ....
TEST(StickAxes, YTicksByNegY) {
  struct Case {
    float ymin, ymax;
    int negY;
    std::vector<std::string> labels;
  } cases[] = {
      {0, 120, 0, {" 0", " 20", " 40", " 60", " 80", " 100", " 120"}},
      {0, 120, 1, {" 20", " 40", " 60", " 80", " 100"}},
      {0, 10, 0, {" 0", " 2", " 4", " 6", " 8", " 10"}},
      {-7, 50, 0, {" 3", " 8", " 13", " 18", " 23", " 28", " 33", " 38", " 43", " 48"}},
      {-7, 50, 1, {"-2", " 3", " 8", " 13", " 18", " 23", " 28", " 33", " 38", " 43", " 48"}},
  };
  for (const auto& c : cases) {
    ScriptedUi ui;
    RecordingCanvas pic(kSmallScale);
    StickAxes a;
    DrawAxes(a, ui, pic, 0, 120, c.ymin, c.ymax, 0, c.negY);
    EXPECT_EQ(YLabels(pic), c.labels) << c.ymin << ".." << c.ymax << " negY " << c.negY;
  }
  // ymax 50 is not above 50: step 5.
  ScriptedUi ui;
  RecordingCanvas pic(kSmallScale);
  StickAxes a;
  DrawAxes(a, ui, pic, 0, 120, 0, 50, 0, 0);
  EXPECT_EQ(YLabels(pic).size(), 11u);
  // " 100" sits at 13 - 9, one unit above its tick.
  RecordingCanvas pic2(kSmallScale);
  DrawAxes(a, ui, pic2, 0, 120, 0, 120, 0, 0);
  const CanvasOp* t = pic2.findText(" 100");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x1, 4);
  EXPECT_NEAR(t->y1, 10 + 100 * 0.2375 + 1, 1e-5);
}

// Labels carry the system's separator.
TEST(StickAxes, CommaSeparator) {
  ScriptedUi ui;
  ui.separator = std::string(1, ',');
  RecordingCanvas pic(kSmallScale);
  StickAxes a;
  DrawAxes(a, ui, pic, 0, 3, 0, 120, 0, 0);
  EXPECT_EQ(XLabels(pic)[1], ",5");
  EXPECT_EQ(XLabels(pic)[3], "1,5");
}

// ymax = 0: false after the frame, y scale kept; xmax = xmin likewise, x
// scale kept; the window tells "Error". A window far from 0 (a shift of 1e9) ends quickly.
TEST(StickAxes, RefusalsAndFarWindows) {
  ScriptedUi ui;
  StickAxes a;
  RecordingCanvas pic(kSmallScale);
  DrawAxes(a, ui, pic, 0, 120, 0, 120, 1, 0);
  RecordingCanvas pic2(kSmallScale);
  EXPECT_FALSE(DrawAxes(a, ui, pic2, 0, 4096, 0, 0, 1, 0));
  EXPECT_TRUE(ui.calls.empty());  // the figure's window tells it
  EXPECT_EQ(pic2.ops.size(), 4u);
  EXPECT_FLOAT_EQ(a.FigXScale[1], 99.0f / 4096);
  EXPECT_FLOAT_EQ(a.FigYScale[1], 0.2375f);
  EXPECT_FALSE(DrawAxes(a, ui, pic2, 5, 5, 0, 120, 1, 0));
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_FLOAT_EQ(a.FigXScale[1], 99.0f / 4096);
  TellNullWindow(ui);
  ASSERT_EQ(ui.calls.size(), 1u);
  EXPECT_EQ(ui.lastMessage()->text, std::string(kNullWindowMessageReurn));
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(ui.lastMessage()->icon, MsgIcon::Critical);

  for (float x0 : {1e9f, -1e9f, 6e8f}) {
    RecordingCanvas far(kSmallScale);
    EXPECT_TRUE(DrawAxes(a, ui, far, x0, x0 + 120, 0, 120, 1, 0));
    EXPECT_LT(far.ops.size(), 2000u);
  }
}

}  // namespace
}  // namespace torvel
