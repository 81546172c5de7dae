// The figure frame: step tables, tick labels, the worked windows on the
// screen and on paper, the small frame, refusals and SetPlotScale.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "display/plot_frame.h"
#include "display/print_figure.h"
#include "display/recording_canvas.h"
#include "frame_checks.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::ScriptedUi;

TEST(TickSteps, ThresholdsAreStrict) {
  struct Case { double width, step; };
  // Step table: a width equal to a threshold keeps the step of the row before.
  for (Case c : {Case{0.05, 0.02}, Case{0.08, 0.02}, Case{0.0801, 0.04}, Case{1, 0.2},
                 Case{1.0001, 0.3}, Case{70, 10}, Case{100, 10}, Case{100.5, 30},
                 Case{5000, 800}})
    EXPECT_DOUBLE_EQ(XTickStep(c.width), c.step) << c.width;
  for (Case c : {Case{10, 2}, Case{10.0001, 5}, Case{1100, 150}, Case{5000, 500},
                 Case{5001, 1000}, Case{2e7, 2e6}})
    EXPECT_DOUBLE_EQ(YTickStep(c.width), c.step) << c.width;
}

// Beyond the tables the steps follow 1-2-5 over every decade: the table's
// last step holds while it gives at most 10 intervals (x 8000, y 2e7).
TEST(TickSteps, GrowOverEveryDecadeBeyondTheTables) {
  struct Case { double span, step; };
  for (Case c : {Case{8000, 800}, Case{8000.5, 1000}, Case{20000, 2000}, Case{1e7, 1e6},
                 Case{1e9, 1e8}})
    EXPECT_DOUBLE_EQ(XTickStep(c.span), c.step) << c.span;
  for (Case c : {Case{2.00001e7, 5e6}, Case{5e7, 5e6}, Case{5.1e7, 1e7}, Case{1e13, 1e12},
                 Case{1e30, 1e29}, Case{3.4e38, 5e37}})
    EXPECT_DOUBLE_EQ(YTickStep(c.span), c.step) << c.span;
  // No window of any finite extent has more than a few dozen ticks.
  for (int e = -3; e <= 300; ++e)
    for (double m : {1.0, 1.3, 2.5, 4.0, 7.7}) {
      const double span = m * std::pow(10.0, e);
      const FrameLayout y = LayoutFrame(0, 10, 0, span, FramePlace::Screen, ".");
      const FrameLayout neg = LayoutFrame(0, 10, -span / 4, span, FramePlace::Screen, ".");
      const FrameLayout x = LayoutFrame(0, span, 0, 10, FramePlace::Screen, ".");
      EXPECT_GE(y.yTicks.size(), 1u) << span;
      EXPECT_LE(y.yTicks.size(), 16u) << span;
      EXPECT_LE(neg.yTicks.size(), 16u) << span;
      EXPECT_LE(x.xTicks.size(), 16u) << span;
    }
}

TEST(TickLabels, FormatsAndOffsets) {
  struct Case { double t; const char* sep; const char* text; };
  for (Case c : {Case{0, ".", ""}, Case{10, ".", "10"}, Case{1500, ".", "1500"},
                 Case{0.04, ".", ".04"}, Case{0.04, ",", ",04"}, Case{12.5, ",", "12,5"},
                 Case{1.9999999999999998, ".", "2."}, Case{1.9999999999999998, ",", "2,"},
                 Case{0.3, ".", ".3"}, Case{2.0004, ".", "2"}})
    EXPECT_EQ(XTickLabel(c.t, c.sep), c.text) << c.t;
  // The w table: no width 7.
  struct W { double t, w; };
  for (W c : {W{0, 6}, W{9, 6}, W{-0.5, 6}, W{10, 8}, W{-1, 8}, W{-9, 8}, W{500, 9},
              W{-10, 9}, W{1000, 10}, W{-100, 10}, W{45000, 11}, W{150000, 12},
              W{2000000, 13}, W{10000000, 14}, W{-1000000, 14}})
    EXPECT_DOUBLE_EQ(YLabelOffset(c.t), c.w) << c.t;
}

// Screen window 10..80 x 0..5000 (worked numbers: XScale 95/70, ticks every
// 10 at X = 20 + 1.357143 (t - 10); YScale 71.25/5000 = 0.01425, ticks
// every 500 at Y = 15 + 0.01425 t).
TEST(DrawPlotFrame, ScreenWindow10To80) {
  auto storeOwner = std::make_unique<ProfileStore>();
  ProfileStore& store = *storeOwner;
  store.CurBuf = 1;
  ScriptedUi ui;
  RecordingCanvas pic;
  DrawPlotFrame(store, ui.separator, pic, 1, 10, 80, 0, 5000);
  EXPECT_TRUE(ui.calls.empty());

  const auto& g = store.Plot;
  EXPECT_DOUBLE_EQ(g.FrameLeft, 5);
  EXPECT_DOUBLE_EQ(g.FrameTop, 95);
  EXPECT_DOUBLE_EQ(g.PlotRight, 115);
  EXPECT_DOUBLE_EQ(g.PlotTop, 90);
  EXPECT_NEAR(g.XScale, 1.3571428571, 1e-9);
  EXPECT_NEAR(g.YScale, 0.01425, 1e-12);
  EXPECT_EQ(store.Buf[1].NegY, 0);

  auto lines = pic.lines();
  // Frame: left edge up, top edge right, right edge down, bottom edge left.
  ASSERT_GE(lines.size(), 6u);
  const double border[4][4] = {{5, 5, 5, 95}, {5, 95, 120, 95}, {120, 95, 120, 5}, {120, 5, 5, 5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(lines[i].x1, border[i][0]);
    EXPECT_DOUBLE_EQ(lines[i].y1, border[i][1]);
    EXPECT_DOUBLE_EQ(lines[i].x2, border[i][2]);
    EXPECT_DOUBLE_EQ(lines[i].y2, border[i][3]);
  }
  // Axes.
  EXPECT_DOUBLE_EQ(lines[4].y1, 15);
  EXPECT_DOUBLE_EQ(lines[4].x2, 115);
  EXPECT_DOUBLE_EQ(lines[5].x2, 20);
  EXPECT_DOUBLE_EQ(lines[5].y2, 90);
  // 8 x ticks and 11 y ticks follow.
  EXPECT_EQ(lines.size(), 6u + 8u + 11u);

  const double tickX[] = {20.0, 33.5714285714, 47.1428571429, 60.7142857143,
                          74.2857142857, 87.8571428571, 101.4285714286, 115.0};
  for (int k = 0; k < 8; ++k) {
    const auto& t = lines[6 + k];
    EXPECT_NEAR(t.x1, tickX[k], 1e-9);
    EXPECT_DOUBLE_EQ(t.y1, 14);
    EXPECT_DOUBLE_EQ(t.y2, 16);
    std::string label = std::to_string(10 * (k + 1));
    const CanvasOp* p = pic.findText(label);
    ASSERT_NE(p, nullptr) << label;
    EXPECT_NEAR(p->x1, tickX[k] - 3, 1e-9);
    EXPECT_DOUBLE_EQ(p->y1, 13);
  }
  for (int k = 0; k <= 10; ++k) {
    const auto& t = lines[14 + k];
    double y = 15 + 0.01425 * 500 * k;
    EXPECT_NEAR(t.y1, y, 1e-9);
    EXPECT_DOUBLE_EQ(t.x1, 19);
    EXPECT_DOUBLE_EQ(t.x2, 21);
  }
  const CanvasOp* l0 = pic.findText(" 0");
  const CanvasOp* l500 = pic.findText(" 500");
  const CanvasOp* l5000 = pic.findText(" 5000");
  ASSERT_TRUE(l0 && l500 && l5000);
  EXPECT_DOUBLE_EQ(l0->x1, 14);
  EXPECT_DOUBLE_EQ(l0->y1, 16);
  EXPECT_DOUBLE_EQ(l500->x1, 11);
  EXPECT_NEAR(l500->y1, 23.125, 1e-9);
  EXPECT_DOUBLE_EQ(l5000->x1, 10);
  EXPECT_NEAR(l5000->y1, 87.25, 1e-9);
  // No zero line, nothing red.
  for (const auto& op : pic.ops) EXPECT_NE(op.color, kRed);
}

// 1.2..2.0: step 0.2 accumulated from 0 reaches 1.5999999999999999,
// 1.7999999999999998 and 1.9999999999999998 (python), all in the decimal
// format at X - 5; XScale 95 / 0.8 = 118.75.
TEST(DrawPlotFrame, DecimalLabelsUnderBothSeparators) {
  for (const char* sep : {".", ","}) {
    auto storeOwner = std::make_unique<ProfileStore>();
    ProfileStore& store = *storeOwner;
    ScriptedUi ui;
    ui.separator = sep;
    RecordingCanvas pic;
    DrawPlotFrame(store, ui.separator, pic, store.CurBuf, 1.2, 2.0, 0, 100);
    FrameLayout f = LayoutFrame(1.2, 2.0, 0, 100, FramePlace::Screen, sep);
    ASSERT_EQ(f.xTicks.size(), 5u);
    const std::string c = sep;
    const std::string want[] = {"1" + c + "2", "1" + c + "4", "1" + c + "6", "1" + c + "8",
                                "2" + c};
    for (int k = 0; k < 5; ++k) {
      const CanvasOp* p = pic.findText(want[k]);
      ASSERT_NE(p, nullptr) << want[k];
      double x = 20 + 118.75 * 0.2 * k;
      EXPECT_NEAR(p->x1, x - 5, 1e-9) << want[k];
      EXPECT_DOUBLE_EQ(p->y1, 13);
    }
  }
}

// -100..1000 over 0..10: ySpan 1100, step 150, t0 = trunc(-105 - 150) =
// -255; ticks at 45, 195, ..., 945 (-105 is below ymin); YScale 71.25/1100,
// YZero = 15 + 100 YScale = 21.477273 (python). x: step 5, the tick at 0 has
// an empty label.
TEST(DrawPlotFrame, NegativeMinimumDrawsRedZeroLine) {
  auto storeOwner = std::make_unique<ProfileStore>();
  ProfileStore& store = *storeOwner;
  store.CurBuf = 1;  // the figure's buffer is the argument, not CurBuf
  ScriptedUi ui;
  RecordingCanvas pic;
  DrawPlotFrame(store, ui.separator, pic, 2, 0, 10, -100, 1000);
  EXPECT_EQ(store.Buf[2].NegY, 1);
  EXPECT_EQ(store.Buf[1].NegY, 0);
  const double ys = 71.25 / 1100, yz = 21.477272727272727;
  EXPECT_NEAR(store.Plot.YScale, ys, 1e-12);
  EXPECT_NEAR(store.Plot.YZero, yz, 1e-9);
  EXPECT_NEAR(PlotBase(store.Plot, store.Buf[2].NegY), yz, 1e-9);

  FrameLayout f = LayoutFrame(0, 10, -100, 1000, FramePlace::Screen, ".");
  ASSERT_EQ(f.yTicks.size(), 7u);
  for (int k = 0; k < 7; ++k) {
    double t = 45 + 150 * k;
    EXPECT_DOUBLE_EQ(f.yTicks[k].value, t);
    EXPECT_NEAR(f.yTicks[k].pos, yz + ys * t, 1e-9);
  }
  // The tick at 45 lies 2.9 mm above the zero line: its label would cover
  // the red "0" and is left out, the tick stays. The others keep the
  // offset table's places (195 at 20 - 9), their tops 1 mm above the tick.
  EXPECT_EQ(pic.findText(" 45"), nullptr);
  EXPECT_EQ(pic.lines().size(), 6u + 1u + 3u + 7u);
  const CanvasOp* l195 = pic.findText(" 195");
  const CanvasOp* l945 = pic.findText(" 945");
  ASSERT_TRUE(l195 && l945);
  EXPECT_DOUBLE_EQ(l195->x1, 11);
  EXPECT_NEAR(l195->y1, yz + ys * 195 + 1, 1e-9);
  EXPECT_DOUBLE_EQ(l945->x1, 11);

  // The red zero line, the red "0", and black again afterwards.
  bool sawLine = false;
  for (const auto& op : pic.lines())
    if (op.color == kRed) {
      sawLine = true;
      EXPECT_NEAR(op.y1, yz, 1e-9);
      EXPECT_DOUBLE_EQ(op.x1, 20);
      EXPECT_DOUBLE_EQ(op.x2, 115);
    }
  EXPECT_TRUE(sawLine);
  const CanvasOp* zero = pic.findText("0");
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->color, kRed);
  // 2 mm left of the axis would bring it within 0.5 mm of the ticks: its
  // right edge goes to 20 - 1 - 0.5, 1.693 mm wide (one 8-point character
  // of the recording canvas, 0.6 x 160 twips).
  EXPECT_NEAR(zero->x1, 20 - 1.5 - 0.6 * 160 / 56.6929, 1e-9);
  EXPECT_NEAR(zero->y1, yz + 2, 1e-9);
  EXPECT_EQ(pic.foreColor(), kBlack);
  // x labels: "" at 0, "5", "10".
  ASSERT_EQ(f.xTicks.size(), 3u);
  EXPECT_EQ(f.xTicks[0].label, "");
  EXPECT_EQ(f.xTicks[2].label, "10");
  EXPECT_DOUBLE_EQ(f.xTicks[2].labelX, 112);
}

TEST(DrawPlotFrame, ZeroSpanIsRefusedAfterTheFrame) {
  struct Case { double xmin, xmax, ymin, ymax; bool xScaleSet; };
  for (Case c : {Case{0, 10, 0, 0, true}, Case{5, 5, 0, 100, false}}) {
    auto storeOwner = std::make_unique<ProfileStore>();
    ProfileStore& store = *storeOwner;
    store.CurBuf = 1;
    store.Plot.XScale = 0.5;
    store.Plot.YScale = 0.25;
    store.Plot.YZero = 7.0;
    ScriptedUi ui;
    RecordingCanvas pic;
    EXPECT_EQ(DrawPlotFrame(store, ui.separator, pic, 1, c.xmin, c.xmax, c.ymin, c.ymax),
              FrameStatus::NullWindow);
    EXPECT_TRUE(ui.calls.empty());
    // The figure's window tells the refusal.
    TellNullWindow(ui, kNullWindowMessage);
    ASSERT_EQ(ui.callsOf("message").size(), 1u);
    const auto& m = ui.calls[0];
    EXPECT_EQ(m.title, "Error");
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    EXPECT_EQ(m.text,
              "For some reason the width of the window to be displayed is NULL. This leads to "
              "an error 'divide by 0'. Return to main menu.");
    EXPECT_EQ(pic.ops.size(), 4u);  // the frame rectangle only
    EXPECT_DOUBLE_EQ(store.Plot.PlotTop, 90);
    EXPECT_DOUBLE_EQ(store.Plot.XScale, c.xScaleSet ? 9.5 : 0.5);
    EXPECT_DOUBLE_EQ(store.Plot.YScale, 0.25);
    EXPECT_DOUBLE_EQ(store.Plot.YZero, 7.0);

  }
}

TEST(DrawPlotFrame, WholeLabelOffsetsByMagnitude) {
  // Window 50..150: step 10; "90" 3 mm left of its tick, "100" 4 mm.
  FrameLayout f = LayoutFrame(50, 150, 0, 10, FramePlace::Screen, ".");
  ASSERT_EQ(f.xTicks.size(), 11u);
  EXPECT_EQ(f.xTicks[4].label, "90");
  EXPECT_DOUBLE_EQ(f.xTicks[4].pos - f.xTicks[4].labelX, 3);
  EXPECT_EQ(f.xTicks[5].label, "100");
  EXPECT_DOUBLE_EQ(f.xTicks[5].pos - f.xTicks[5].labelX, 4);
  // Window 0..1500: step 300; "1200" 5 mm left.
  FrameLayout g = LayoutFrame(0, 1500, 0, 10, FramePlace::Screen, ".");
  ASSERT_EQ(g.xTicks.size(), 6u);
  EXPECT_EQ(g.xTicks[4].label, "1200");
  EXPECT_DOUBLE_EQ(g.xTicks[4].pos - g.xTicks[4].labelX, 5);
}

TEST(DrawPlotFrame, FarWindowAndReversedWidthFinish) {
  // Counting ticks up from 0 to 1e7 in steps of 0.02 would take 5e8 steps.
  FrameLayout far = LayoutFrame(1e7, 1e7 + 0.05, 0, 10, FramePlace::Screen, ".");
  EXPECT_GE(far.xTicks.size(), 2u);
  EXPECT_LE(far.xTicks.size(), 3u);
  for (const auto& k : far.xTicks) EXPECT_GE(k.value, 1e7);
  // A reversed window has a negative scale and no x ticks.
  FrameLayout rev = LayoutFrame(80, 10, 0, 10, FramePlace::Screen, ".");
  EXPECT_LT(rev.xScale, 0);
  EXPECT_TRUE(rev.xTicks.empty());
}

// Huge counts: labels in the program's exponent form, the leading blank
// given up where the label would not fit between the frame and the ticks
// (8-point recording canvas: 1.693 mm a character, 13 mm of room).
TEST(FrameLabels, HugeValuesGetExponentLabelsThatFit) {
  RecordingCanvas pic;
  FrameLayout f = LayoutFrame(0, 10, 0, 1e30, FramePlace::Screen, ".", 0, 0, &pic);
  ASSERT_EQ(f.yTicks.size(), 11u);
  EXPECT_EQ(f.yTicks[0].label, " 0");
  EXPECT_EQ(f.yTicks[3].label, " 3E+29");
  EXPECT_EQ(f.yTicks[10].label, " 1E+30");
  // 1e13 < 1e15 is a whole number, too wide at 15 characters.
  FrameLayout g = LayoutFrame(0, 10, 0, 1e13, FramePlace::Screen, ".", 0, 0, &pic);
  EXPECT_EQ(g.yTicks[10].label, " 1E+13");
  FrameLayout h = LayoutFrame(0, 10, 0, 3e13, FramePlace::Screen, ",", 0, 0, &pic);
  ASSERT_EQ(h.yTicks.size(), 7u);
  EXPECT_EQ(h.yTicks[3].label, "1,5E+13");
  EXPECT_EQ(h.yTicks[4].label, " 2E+13");
  // Below zero, beyond the table, the ticks are multiples of the step,
  // with short labels ("-8E+29").
  FrameLayout n = LayoutFrame(0, 10, -1e30, 1e30, FramePlace::Screen, ".", 0, 0, &pic);
  ASSERT_EQ(n.yTicks.size(), 11u);
  EXPECT_EQ(n.yTicks[1].label, "-8E+29");
  for (const FrameTick& k : n.yTicks) EXPECT_LE(k.label.size(), 6u) << k.label;
  // x labels of a window far out.
  EXPECT_EQ(XTickLabel(3e20, "."), "3E+20");
}

// Labels keep clear of ticks, axis, frame and each other in a face as
// narrow as the offset table assumes and in a wider one (10 points), on
// screen, on paper and in the small frame.
TEST(FrameLabels, NoLabelTouchesATickTheFrameOrAnotherLabel) {
  struct Window { double xmin, xmax, ymin, ymax; };
  const Window windows[] = {
      {10, 80, 0, 5000},          {28, 29.2, 0, 70000},     {0, 100, 0, 1e6},
      {0, 100, -46500, 300000},   {0, 10, -2000, 30000},    {27, 29, -100, 1000},
      {0, 8000, 0, 1e13},         {0, 4096, -1e30, 1e30},   {1e6, 1.05e6, 0, 3e13},
      {20.02, 20.1, -0.5, 3},     {0, 1e15, 0, 9e7}};
  for (double points : {8.0, 10.0}) {
    for (const Window& w : windows) {
      SCOPED_TRACE(::testing::Message() << points << " pt, " << w.xmin << ".." << w.xmax
                                        << " x " << w.ymin << ".." << w.ymax);
      RecordingCanvas screen, paper(UserScale{0, 0, 56.6929, 56.6929, false, 270, 180}),
          small(kSmallScale);
      for (RecordingCanvas* c : {&screen, &paper, &small}) c->setFont("MS Sans Serif", points);
      FrameLayout s = LayoutFrame(w.xmin, w.xmax, w.ymin, w.ymax, FramePlace::Screen, ".",
                                  0, 0, &screen);
      FrameLayout p = LayoutFrame(w.xmin, w.xmax, w.ymin, w.ymax, FramePlace::Paper, ".", 80,
                                  50, &paper);
      FrameLayout m = LayoutFrame(w.xmin, w.xmax, w.ymin, w.ymax, FramePlace::Small, ".", 0,
                                  0, &small);
      test::ExpectLabelsClear(s, screen);
      test::ExpectLabelsClear(p, paper);
      test::ExpectLabelsClear(m, small);
      // The scale stays readable: most ticks keep their labels.
      std::size_t shown = 0;
      for (const FrameTick& k : s.yTicks) shown += k.label.empty() ? 0 : 1;
      EXPECT_GE(2 * shown + 1, s.yTicks.size());
    }
  }
}

TEST(SetPlotScale, RestoresScreenCellsAndKeepsScaleOfZeroSpan) {
  auto storeOwner = std::make_unique<ProfileStore>();
  ProfileStore& store = *storeOwner;
  store.CurBuf = 1;
  ScriptedUi ui;
  RecordingCanvas page(UserScale{0, 0, 56.6929, 56.6929, false, 270, 180});
  // Paper cells in the store, as a printed frame gives them.
  store.Plot = PrintPlotFrame(ui.separator, page, store.Buf[1], store.Plot, 10, 80, -100, 1000, 80, 50).g;
  EXPECT_DOUBLE_EQ(store.Plot.PlotBottom, 130);
  SetPlotScale(store, 1, 10, 80, -100, 1000);
  FrameLayout f = LayoutFrame(10, 80, -100, 1000, FramePlace::Screen, ".");
  EXPECT_DOUBLE_EQ(store.Plot.PlotBottom, 15);
  EXPECT_DOUBLE_EQ(store.Plot.FrameTop, 95);
  EXPECT_DOUBLE_EQ(store.Plot.XScale, f.xScale);
  EXPECT_DOUBLE_EQ(store.Plot.YScale, f.yScale);
  EXPECT_DOUBLE_EQ(store.Plot.YZero, f.yZero);
  EXPECT_EQ(store.Buf[1].NegY, 1);

  // An all-zero figure: NegY and the x scale follow, the y scale stays.
  SetPlotScale(store, 1, 0, 95, 0, 0);
  EXPECT_EQ(store.Buf[1].NegY, 0);
  EXPECT_DOUBLE_EQ(store.Plot.XScale, 1);
  EXPECT_DOUBLE_EQ(store.Plot.YScale, f.yScale);
  EXPECT_TRUE(ui.calls.empty());
}

// Small frame of the card viewer: window 0..100 x 0..120 gives x scale 0.99,
// y scale 28.5/120 = 0.2375 (worked numbers), x step 10, y step 20.
TEST(DrawAxes, SmallFrame) {
  ScriptedUi ui;
  RecordingCanvas pic(kSmallScale);
  SmallFrameScales s;
  EXPECT_EQ(DrawAxes(ui.separator, pic, 0, 100, 0, 120, s), FrameStatus::Drawn);
  EXPECT_FLOAT_EQ(s.XScale, 0.99f);
  EXPECT_FLOAT_EQ(s.YScale, 0.2375f);
  auto lines = pic.lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_DOUBLE_EQ(lines[0].x1, 3);
  EXPECT_DOUBLE_EQ(lines[0].y1, 2);
  EXPECT_DOUBLE_EQ(lines[0].y2, 43);
  EXPECT_DOUBLE_EQ(lines[1].x2, 115);
  // y ticks 0, 20, ..., 120 at 10 + 0.2375 t; x ticks 0..100 every 10.
  EXPECT_EQ(lines.size(), 6u + 11u + 7u);
  const CanvasOp* l120 = pic.findText(" 120");
  ASSERT_NE(l120, nullptr);
  EXPECT_DOUBLE_EQ(l120->x1, 13 - 9);
  EXPECT_NEAR(l120->y1, 10 + 28.5 + 1, 1e-5);
  const CanvasOp* l50 = pic.findText("50");
  ASSERT_NE(l50, nullptr);
  EXPECT_NEAR(l50->x1, 13 + 49.5 - 3, 1e-5);
  EXPECT_DOUBLE_EQ(l50->y1, 8);

  // ymax = 0 is refused after the frame; the window that draws it tells.
  RecordingCanvas pic2(kSmallScale);
  EXPECT_EQ(DrawAxes(ui.separator, pic2, 0, 100, 0, 0, s), FrameStatus::NullWindow);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_EQ(pic2.ops.size(), 4u);
  EXPECT_FLOAT_EQ(s.XScale, 0.99f);
  EXPECT_FLOAT_EQ(s.YScale, 0.2375f);
}

}  // namespace
}  // namespace torvel
