// DrawProfile: the window, the polyline's skipped segments, captions by the
// first step, the six texts and the mode's window.
#include <gtest/gtest.h>

#include <memory>

#include "display/plot_frame.h"
#include "display/profile_drawing.h"
#include "display/recording_canvas.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::ScriptedUi;

struct Pt { float x, y; };

// Buffer 1 with the given temporary points and window.
void Fill(ProfileStore& s, std::initializer_list<Pt> pts, double xmin, double xmax, double ymin,
          double ymax) {
  s.CurBuf = 1;
  ProfileBuffer& b = s.Buf[1];
  b.BufName = "a";
  int i = 0;
  for (Pt p : pts) {
    ++i;
    b.XTemp[i] = p.x;
    b.YTemp[i] = p.y;
  }
  b.NPtsTemp = static_cast<std::int16_t>(i);
  b.XMinTemp = xmin;
  b.XMaxTemp = xmax;
  b.YMinTemp = ymin;
  b.YMaxTemp = ymax;
  b.Lambda = 1.54056f;
}

// The ops after the frame's own.
std::vector<CanvasOp> AfterFrame(const RecordingCanvas& pic, const ProfileStore& s) {
  ScriptedUi ui;
  RecordingCanvas frame;
  auto copyOwner = std::make_unique<ProfileStore>();
  ProfileStore& copy = *copyOwner;
  copy.CurBuf = s.CurBuf;
  DrawPlotFrame(copy, ui.separator, frame, s.CurBuf, s.Plot.PlotXMin, s.Plot.PlotXMax, s.Plot.PlotYMin,
                s.Plot.PlotYMax);
  return {pic.ops.begin() + static_cast<long>(frame.ops.size()), pic.ops.end()};
}

// Window 30..40 x 0..100: XScale 9.5, YScale 0.7125 (71.25/100).
// Segments: 29.98-30 (left of the window), 31-32 and 32-33 (the point at 200
// lies at 157.5 > PlotTop 90) and 40-40.5 (right of it) are dropped.
TEST(DrawProfile, SkipsSegmentsOutsideTheWindowAndAbovePlotTop) {
  auto sOwner = std::make_unique<ProfileStore>();
  ProfileStore& s = *sOwner;
  Fill(s, {{29.98f, 10}, {30, 20}, {31, 30}, {32, 200}, {33, 40}, {40, 50}, {40.5f, 60}}, 30, 40,
       0, 100);
  ScriptedUi ui;
  RecordingCanvas pic;
  ProfileDrawing d = DrawProfile(s, ui.separator, pic, 1, ProfileWindow::DisplayAndWork);
  EXPECT_FALSE(d.failed);
  EXPECT_DOUBLE_EQ(s.Plot.PlotXMin, 30);
  EXPECT_DOUBLE_EQ(s.Plot.PlotYMax, 100);

  std::vector<CanvasOp> curve;
  for (const auto& op : AfterFrame(pic, s))
    if (op.kind == CanvasOp::Line) curve.push_back(op);
  ASSERT_EQ(curve.size(), 2u);
  EXPECT_NEAR(curve[0].x1, 20, 1e-9);
  EXPECT_NEAR(curve[0].y1, 29.25, 1e-9);
  EXPECT_NEAR(curve[0].x2, 29.5, 1e-9);
  EXPECT_NEAR(curve[0].y2, 36.375, 1e-9);
  EXPECT_NEAR(curve[1].x1, 48.5, 1e-9);
  EXPECT_NEAR(curve[1].y1, 43.5, 1e-9);
  EXPECT_NEAR(curve[1].x2, 115, 1e-9);
  EXPECT_NEAR(curve[1].y2, 50.625, 1e-9);
  EXPECT_EQ(curve[0].color, kBlack);
}

// ymin -100: the curve is measured from YZero = 15 + 100 x 71.25/1100.
TEST(DrawProfile, NegativeWindowDrawsFromZeroLine) {
  auto sOwner = std::make_unique<ProfileStore>();
  ProfileStore& s = *sOwner;
  Fill(s, {{0, -100}, {10, 1000}}, 0, 10, -100, 1000);
  ScriptedUi ui;
  RecordingCanvas pic;
  DrawProfile(s, ui.separator, pic, 1, ProfileWindow::DisplayAndWork);
  std::vector<CanvasOp> curve;
  for (const auto& op : AfterFrame(pic, s))
    if (op.kind == CanvasOp::Line) curve.push_back(op);
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_NEAR(curve[0].y1, 15, 1e-9);
  EXPECT_NEAR(curve[0].y2, 86.25, 1e-9);
}

TEST(DrawProfile, CaptionsByFirstStep) {
  struct Case { float x2; bool channels; };
  // s = X(2) - X(1) in single precision: 0.97 gives "2q", 0.98 "Channel".
  for (Case c : {Case{0.97f, false}, Case{0.98f, true}, Case{1.0f, true}}) {
    auto sOwner = std::make_unique<ProfileStore>();
    ProfileStore& s = *sOwner;
    Fill(s, {{0, 1}, {c.x2, 2}, {2, 3}}, 0, 2, 0, 10);
    ScriptedUi ui;
    RecordingCanvas pic;
    ProfileDrawing d = DrawProfile(s, ui.separator, pic, 1, ProfileWindow::DisplayAndWork);
    EXPECT_TRUE(d.captionsDrawn);
    EXPECT_EQ(d.channels, c.channels);
    const CanvasOp* cap = pic.findText(c.channels ? "Channel" : "2q");
    ASSERT_NE(cap, nullptr) << c.x2;
    EXPECT_DOUBLE_EQ(cap->x1, 103);
    EXPECT_DOUBLE_EQ(cap->y1, 10);
    if (!c.channels) {
      EXPECT_EQ(cap->font, "symbol");
      EXPECT_DOUBLE_EQ(cap->fontSize, 10);
      EXPECT_EQ(pic.findText("Channel"), nullptr);
      EXPECT_EQ(pic.fontName(), "MS Sans Serif");
      EXPECT_DOUBLE_EQ(pic.fontSize(), 8);
    } else {
      EXPECT_EQ(pic.findText("2q"), nullptr);
    }
    const CanvasOp* in = pic.findText("Intensity");
    const CanvasOp* co = pic.findText("        (counts)");
    ASSERT_TRUE(in && co);
    EXPECT_DOUBLE_EQ(in->x1, 6);
    EXPECT_DOUBLE_EQ(in->y1, 94);
    EXPECT_DOUBLE_EQ(co->x1, 0);  // the picture's left edge, one line lower
    EXPECT_LT(co->y1, 94);
    // Captions come after the curve.
    EXPECT_EQ(pic.ops.back().text, "        (counts)");
  }
}

TEST(DrawProfile, TextsUnderBothSeparators) {
  struct Case { const char* sep; const char* xmin; const char* xmax; const char* step; };
  for (Case c : {Case{".", "xmin 10.5", "xmax 80.25", "step 0.02"},
                 Case{",", "xmin 10,5", "xmax 80,25", "step 0,02"}}) {
    auto sOwner = std::make_unique<ProfileStore>();
    ProfileStore& s = *sOwner;
    Fill(s, {{10.5f, 1}, {10.52f, 2}}, 0, 1, 0, 10);
    s.Buf[1].XMinTemp = 10.5f;
    s.Buf[1].XMaxTemp = 80.25f;
    s.Buf[1].XStep = 0.02f;
    s.Buf[1].Title = FixedTitle("Quartz scan");
    s.FileName = "/data/quartz.dat";
    ScriptedUi ui;
    ui.separator = c.sep;
    RecordingCanvas pic;
    ProfileDrawing d = DrawProfile(s, ui.separator, pic, 1, ProfileWindow::DisplayAndWork);
    EXPECT_EQ(d.info.xmin, c.xmin);
    EXPECT_EQ(d.info.xmax, c.xmax);
    EXPECT_EQ(d.info.step, c.step);
    EXPECT_EQ(d.info.fileName, "/data/quartz.dat");
    EXPECT_EQ(d.info.bufferName, "buffer a");
    EXPECT_EQ(d.info.title.size(), 80u);
    EXPECT_EQ(d.info.title.substr(0, 11), "Quartz scan");
  }
}

TEST(DrawProfile, ModeFlagsChooseTheWindow) {
  struct Case { Flag manip, fit; ProfileWindow w; };
  for (Case c : {Case{True, False, ProfileWindow::Manipulation},
                 Case{True, True, ProfileWindow::Manipulation},
                 Case{False, True, ProfileWindow::Fit}}) {
    auto sOwner = std::make_unique<ProfileStore>();
    ProfileStore& s = *sOwner;
    Fill(s, {{0, 1}, {0.02f, 2}}, 0, 1, 0, 10);
    s.Buf[1].Lambda = 0;
    s.ManipMode = c.manip;
    s.FitMode = c.fit;
    ScriptedUi ui;
    RecordingCanvas pic;
    EXPECT_EQ(RoadProfileWindow(s), c.w);
    ProfileDrawing d = DrawProfile(s, ui.separator, pic, 1, c.w);
    EXPECT_FALSE(d.captionsDrawn);
    EXPECT_FALSE(d.askWavelength);  // only Display and Work asks
    EXPECT_EQ(pic.findText("Intensity"), nullptr);
    EXPECT_EQ(pic.findText("2q"), nullptr);
    EXPECT_EQ(d.info.bufferName, "buffer a");
  }
  // Display and Work asks for the wavelength only when it is 0.
  for (float lambda : {0.0f, 1.54056f}) {
    auto sOwner = std::make_unique<ProfileStore>();
    ProfileStore& s = *sOwner;
    Fill(s, {{0, 1}, {0.02f, 2}}, 0, 1, 0, 10);
    s.Buf[1].Lambda = lambda;
    ScriptedUi ui;
    RecordingCanvas pic;
    EXPECT_EQ(RoadProfileWindow(s), ProfileWindow::DisplayAndWork);
    EXPECT_EQ(DrawProfile(s, ui.separator, pic, 1, ProfileWindow::DisplayAndWork).askWavelength,
              lambda == 0);
  }
}

// The figure follows its arguments, not the road's selectors: with the
// manipulation flag set and another buffer current, a Display and Work
// figure of buffer 1 still prints the captions, and the frame marks buffer
// 1's zero line; the store's selectors stay as they were.
TEST(DrawProfile, WindowAndBufferAreArgumentsNotStoreSelectors) {
  auto sOwner = std::make_unique<ProfileStore>();
  ProfileStore& s = *sOwner;
  Fill(s, {{0, -5}, {0.02f, 2}}, 0, 1, -10, 10);
  s.ManipMode = True;
  s.CurBuf = 2;
  ScriptedUi ui;
  RecordingCanvas pic;
  ProfileDrawing d = DrawProfile(s, ui.separator, pic, 1, ProfileWindow::DisplayAndWork);
  EXPECT_TRUE(d.captionsDrawn);
  EXPECT_NE(pic.findText("Intensity"), nullptr);
  EXPECT_EQ(s.Buf[1].NegY, 1);
  EXPECT_EQ(s.Buf[2].NegY, 0);
  EXPECT_EQ(s.CurBuf, 2);
  EXPECT_EQ(s.ManipMode, True);
}

TEST(DrawProfile, TooNarrowWindowFailsSilently) {
  struct Case { double xmin, xmax; bool failed; };
  for (Case c : {Case{1.0, 1.00001, false}, Case{1.0, 1.0000099, true}, Case{5, 4, true}}) {
    auto sOwner = std::make_unique<ProfileStore>();
    ProfileStore& s = *sOwner;
    Fill(s, {{1, 1}, {1.000005f, 2}}, c.xmin, c.xmax, 0, 10);
    ScriptedUi ui;
    RecordingCanvas pic;
    ProfileDrawing d = DrawProfile(s, ui.separator, pic, 1, ProfileWindow::DisplayAndWork);
    EXPECT_EQ(d.failed, c.failed) << c.xmax;
    EXPECT_DOUBLE_EQ(s.Plot.PlotXMax, c.xmax);  // the window is kept even when refused
    if (c.failed) {
      EXPECT_TRUE(pic.ops.empty());
      EXPECT_TRUE(d.info.xmin.empty());
      EXPECT_TRUE(ui.calls.empty());
    } else {
      EXPECT_FALSE(pic.ops.empty());
    }
  }
}

// An all-zero profile: the frame refuses (the window tells), the curve runs
// along the x axis with the scales as they stood, the texts are filled.
TEST(DrawProfile, ZeroSpanGoesOnAfterTheRefusal) {
  auto sOwner = std::make_unique<ProfileStore>();
  ProfileStore& s = *sOwner;
  Fill(s, {{0, 0}, {1, 0}, {2, 0}}, 0, 2, 0, 0);
  ScriptedUi ui;
  RecordingCanvas pic;
  ProfileDrawing d = DrawProfile(s, ui.separator, pic, 1, ProfileWindow::DisplayAndWork);
  EXPECT_FALSE(d.failed);
  EXPECT_TRUE(d.frameRefused);
  EXPECT_TRUE(ui.calls.empty());
  int axisLines = 0;
  for (const auto& op : pic.lines())
    if (op.y1 == 15 && op.y2 == 15 && op.x1 >= 20) ++axisLines;
  EXPECT_EQ(axisLines, 2);
  EXPECT_EQ(d.info.xmin, "xmin 0");
  EXPECT_TRUE(d.captionsDrawn);
}

}  // namespace
}  // namespace torvel
