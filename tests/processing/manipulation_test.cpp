// The roads of the Profile manipulation window's model: frames by mode,
// smoothing, the background zoom, rescaling, print, and the Fourier frame.
#include "processing/manipulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "display/plot_frame.h"
#include "display/recording_canvas.h"
#include "processing/manip_fixture.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using B = ManipButton;
using test::FillProfile;
using test::ScriptedUi;
using test::Values;

class ManipTest : public test::ManipRecord {
 protected:
  void SetUp() override {
    // 101 points from 20 to 22, a peak of 900 at 21 on a flat 100.
    FillProfile(*s, 1, Values(101, [](int i) {
                  return static_cast<float>(100 + 900 * std::exp(-0.5 * std::pow((i - 51) / 2.0, 2)));
                }));
    Open();
  }
  void Background() {
    ui.inputs.push_back("10");
    ui.inputs.push_back("N");
    ManipBackground(*s, ui, st, f, pic);
  }
};

TEST_F(ManipTest, OpeningStateAndBoxes) {
  EXPECT_TRUE(st.view.dftFrameVisible);
  EXPECT_TRUE(st.view.smoothingFrameVisible);
  EXPECT_FALSE(st.view.bkgFrameVisible);
  EXPECT_EQ(st.view.info.bufferName, "buffer " + s->Buf[1].BufName);
  EXPECT_EQ(st.view.info.xmin, "xmin 20");
  EXPECT_EQ(st.view.info.xmax, "xmax 22");
  EXPECT_EQ(st.view.info.step, "step 0.02");
  // Nothing of the Fourier frame to filter, invert or save yet.
  EXPECT_FALSE(st.view.isOn(B::Filter));
  EXPECT_FALSE(st.view.isOn(B::DftInv));
  EXPECT_FALSE(st.view.isOn(B::DftSave));
}

TEST_F(ManipTest, ReadoutMeasuresFromTheFigureShown) {
  // Plot area from 20 mm; XScale = 95 / 2 mm per degree.
  ui.separator = ",";
  ManipMouseMove(*s, ui, st, f, 20 + 47.5 * 0.5, 15);
  EXPECT_EQ(st.view.xReadout, "x = 20,5");
  EXPECT_EQ(st.view.yReadout, "y = 0");
  ManipMouseMove(*s, ui, st, f, 0, 200);  // clamped into the plot area
  EXPECT_EQ(st.view.xReadout, "x = 20");
}

TEST_F(ManipTest, SmoothingRoad) {
  ui.inputs = {"8", "7"};
  ManipSmooth(*s, ui, st, f, pic);
  EXPECT_EQ(st.mode, ManipMode::Smoothing);
  EXPECT_FALSE(st.view.dftFrameVisible);
  EXPECT_FALSE(st.view.isOn(B::Main));
  EXPECT_FALSE(st.view.isOn(B::Bckg));
  EXPECT_EQ(ui.callsOf("input").size(), 2u);
  EXPECT_EQ(ui.callsOf("input")[0].text, "Give Nr. of points for smoothing (5,7 or 9)");
  EXPECT_EQ(ui.callsOf("input")[0].title, "Smoothing");
  EXPECT_LT(s->Buf[1].YTemp[51].v, 1000.0);     // the peak came down
  EXPECT_EQ(s->Buf[1].YPerm[51].v, 1000.0f);    // the permanent profile stays
  // The smoothed curve in red over a fresh frame.
  ASSERT_FALSE(pic.lines().empty());
  EXPECT_EQ(pic.lines().back().color, kRed);
  ManipSmoothQuit(st);
  EXPECT_TRUE(st.view.dftFrameVisible);
  EXPECT_TRUE(st.view.isOn(B::Main));
  EXPECT_FALSE(st.view.bkgFrameVisible);
}

TEST_F(ManipTest, SmoothingCancelSmoothsNothing) {
  ui.inputs = {""};
  ManipSmooth(*s, ui, st, f, pic);
  EXPECT_EQ(s->Buf[1].YTemp[51].v, 1000.0f);
}

TEST_F(ManipTest, ZoomSelectsAWindowAndDrawsIt) {
  Background();
  EXPECT_EQ(st.mode, ManipMode::Background);
  ManipZoom(*s, ui, st, f, pic);
  EXPECT_TRUE(f.ZoomActive);
  EXPECT_EQ(st.view.zoomCaption, "Un-zoom");
  EXPECT_FALSE(st.view.isOn(B::Main));
  EXPECT_FALSE(st.view.isOn(B::Save));
  EXPECT_TRUE(st.view.isOn(B::Res));
  // Press at x = 21 (mm 67.5), y = 60 mm; release at x = 21.5 (mm 91.25).
  ManipMouseDown(*s, st, f, 67.5, 60);
  ManipMouseMove(*s, ui, st, f, 91.25, 30);
  EXPECT_NEAR(st.view.shape.width, 23.75, 1e-9);
  EXPECT_NEAR(st.view.shape.height, 45, 1e-9);
  ManipMouseUp(*s, ui, st, f, 91.25, 30);
  ASSERT_TRUE(st.view.selectionConfirmVisible);
  EXPECT_FLOAT_EQ(f.ZoomWinXMin, 21.0f);
  EXPECT_FLOAT_EQ(f.ZoomWinXMax, 21.5f);
  // YScale = 71.25 / 1000 counts per mm: 45 mm is 631.579 counts.
  EXPECT_NEAR(f.ZoomWinYMax, 45 / 0.07125, 1e-3);
  EXPECT_NEAR(s->Buf[1].YMaxTemp.v, 45 / 0.07125, 1e-3);
  EXPECT_EQ(st.view.info.xmin, "xmin 21");
  EXPECT_EQ(st.view.info.xmax, "xmax 21.5");
  ManipZoomOk(*s, ui, st, f, pic);
  EXPECT_TRUE(st.zoomShown);
  EXPECT_FALSE(st.view.selectionConfirmVisible);
  EXPECT_EQ(st.x0, 21.0f);
  // The read-out now measures from the zoom window's left end.
  ManipMouseMove(*s, ui, st, f, 20, 20);
  EXPECT_EQ(st.view.xReadout, "x = 21");
  ManipZoom(*s, ui, st, f, pic);  // Un-zoom
  EXPECT_FALSE(f.ZoomActive);
  EXPECT_EQ(st.view.zoomCaption, "Zoom");
  EXPECT_TRUE(st.view.isOn(B::Save));
  EXPECT_FALSE(st.view.isOn(B::Main));
}

TEST_F(ManipTest, ReleaseWithoutWidthOffersNoOk) {
  Background();
  ManipZoom(*s, ui, st, f, pic);
  ManipMouseDown(*s, st, f, 67.5, 60);
  ManipMouseUp(*s, ui, st, f, 50, 60);  // left of the press
  EXPECT_FALSE(st.view.selectionConfirmVisible);
  EXPECT_EQ(s->Buf[1].YMaxTemp.v, 1000.0f);
  // Outside the zoom a release changes nothing either.
  ManipZoomCancel(*s, st, f);
  EXPECT_FALSE(st.view.isOn(B::Main));  // still background mode
  ManipMouseUp(*s, ui, st, f, 91.25, 30);
  EXPECT_FALSE(st.view.selectionConfirmVisible);
}

TEST_F(ManipTest, ZoomWithoutABackgroundDrawsItOnTheZeroLevel) {
  ui.inputs = {""};
  ManipBackground(*s, ui, st, f, pic);  // background mode, nothing estimated
  ManipZoom(*s, ui, st, f, pic);
  ManipMouseDown(*s, st, f, 20, 80);
  ManipMouseUp(*s, ui, st, f, 115, 80);
  ASSERT_TRUE(st.view.selectionConfirmVisible);
  pic.clearOps();
  ManipZoomOk(*s, ui, st, f, pic);
  int red = 0;
  for (const CanvasOp& op : pic.lines())
    if (op.color == kRed) {
      ++red;
      EXPECT_DOUBLE_EQ(op.y1, 15);
      EXPECT_DOUBLE_EQ(op.y2, 15);
    }
  EXPECT_EQ(red, 100);
}

TEST_F(ManipTest, RescaleSubtractResumeQuit) {
  Background();
  const float b30 = s->Bkg[30];
  ui.inputs = {"1"};
  ManipRescale(*s, ui, st, f, pic);
  EXPECT_EQ(s->Bkg[30], b30);
  EXPECT_EQ(ui.callsOf("input").back().text, "Give K\n(real number)");
  EXPECT_EQ(ui.callsOf("input").back().title, "bckg = bckg*K");
  EXPECT_EQ(ui.callsOf("input").back().defaultText, "0");
  // "0,5" is a half on a "." system too: it used to read as 0 and wipe
  // the background.
  ui.inputs = {"0,5"};
  ManipRescale(*s, ui, st, f, pic);
  EXPECT_FLOAT_EQ(s->Bkg[30], 0.5f * b30);
  ui.separator = ",";
  ui.inputs = {"0,5"};
  ManipRescale(*s, ui, st, f, pic);
  EXPECT_FLOAT_EQ(s->Bkg[30], 0.25f * b30);
  // Not a number: refused and asked again; Cancel leaves the curve.
  ui.clear();
  ui.inputs = {"abc", ""};
  ManipRescale(*s, ui, st, f, pic);
  EXPECT_FLOAT_EQ(s->Bkg[30], 0.25f * b30);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->text,
            "\"abc\" is not a number.\nType one number, with \".\" or \",\" as the decimal point.");
  EXPECT_EQ(ui.callsOf("input").size(), 2u);
  ui.inputs = {"1e39"};
  ManipRescale(*s, ui, st, f, pic);
  EXPECT_FLOAT_EQ(s->Bkg[30], 0.25f * b30);
  EXPECT_EQ(ui.lastMessage()->text, kBadFactorText);
  ManipSubtract(*s, ui, st, f, pic);
  EXPECT_FALSE(st.view.isOn(B::Subtr));
  EXPECT_FALSE(st.view.isOn(B::Zoom));
  EXPECT_FLOAT_EQ(s->NetProfile[30], s->Buf[1].YTemp[30].f() - s->Bkg[30]);
  ui.inputs = {"10", "N"};
  ManipResume(*s, ui, st, f, pic);
  EXPECT_EQ(s->BkgSubtracted, 0);
  EXPECT_TRUE(st.view.isOn(B::Subtr));
  EXPECT_EQ(s->NetProfile[30], 0.0f);
  ManipQuitBackground(*s, ui, st, f, pic);
  EXPECT_EQ(st.mode, ManipMode::Normal);
  EXPECT_TRUE(st.view.isOn(B::Main));
  EXPECT_TRUE(st.view.dftFrameVisible && st.view.smoothingFrameVisible && !st.view.bkgFrameVisible);
  EXPECT_EQ(s->Bkg[30], 0.0f);
  EXPECT_EQ(s->BkgExt[30], 0.0f);
  EXPECT_EQ(s->BkgOwner, 0);
}

TEST_F(ManipTest, PrintDrawsDashedBackgroundInTheChosenColours) {
  Background();
  // The print road ends its page (and frees the canvas) before it returns,
  // so the page hands its operations over when it is destroyed.
  struct KeptPage : RecordingCanvas {
    RecordingCanvas* out;
    explicit KeptPage(RecordingCanvas* o)
        : RecordingCanvas(UserScale{0, 0, 56.6929, 56.6929, false, 280, 190}), out(o) {}
    ~KeptPage() override { out->ops = ops; }
  };
  RecordingCanvas kept(UserScale{0, 0, 56.6929, 56.6929, false, 280, 190});
  RecordingCanvas* page = nullptr;
  ui.printer = [&](PrintOrientation o) {
    EXPECT_EQ(o, PrintOrientation::Landscape);
    page = &kept;
    return std::unique_ptr<Canvas>(std::make_unique<KeptPage>(&kept));
  };
  const PlotGeometry screen = s->Plot;
  bool asked = false;
  ManipPrint(*s, ui, st, f, [&] {
    asked = true;
    s->PrintProfileColor = "Blue";
    s->PrintBkgColor = "Green";
  });
  EXPECT_TRUE(asked);
  EXPECT_EQ(f.CurveColour[1], 16711680u);
  EXPECT_EQ(f.CurveColour[2], 65280u);
  EXPECT_EQ(s->Plot.XScale.v, screen.XScale.v);  // the screen geometry is back
  ASSERT_EQ(ui.callsOf("print").size(), 1u);
  EXPECT_EQ(ui.callsOf("message").size(), 0u);
  // 101 points: runs of 2 green, then 3 white, 3 green, ...; then the
  // profile in blue.
  ASSERT_NE(page, nullptr);
  std::string runs;
  for (const CanvasOp& op : page->lines())
    if (op.color == 65280u) runs += 'g';
    else if (op.color == kWhite) runs += 'w';
    else if (op.color == 16711680u) runs += 'b';
  EXPECT_EQ(runs.substr(0, 11), "ggwwwgggwww");
  EXPECT_EQ(runs.size(), 200u);
  EXPECT_EQ(runs.back(), 'b');
  // Cancel in the print dialog prints nothing and says nothing.
  ui.printer = nullptr;
  ManipPrint(*s, ui, st, f, {});
  EXPECT_EQ(ui.callsOf("message").size(), 0u);
}

TEST_F(ManipTest, FourierRoad) {
  std::vector<double> progress;
  ManipDft(*s, ui, st, f, pic, [&](double e) { progress.push_back(e); });
  EXPECT_EQ(st.mode, ManipMode::Fourier);
  EXPECT_FALSE(st.view.smoothingFrameVisible);
  EXPECT_FALSE(st.view.isOn(B::Main));
  EXPECT_TRUE(st.view.isOn(B::Filter));
  EXPECT_TRUE(st.view.isOn(B::DftInv));
  EXPECT_FALSE(st.view.isOn(B::DftSave));
  EXPECT_EQ(f.CurveColour[1], 255u);
  EXPECT_EQ(f.CurveColour[2], 16711680u);
  EXPECT_FALSE(ui.busy);
  EXPECT_EQ(progress.size(), 2u);  // K = 51
  // Filter asks until 0..9.
  ui.inputs = {"12", "2"};
  ManipFilter(*s, ui, st, f, pic);
  EXPECT_EQ(ui.callsOf("input").size(), 2u);
  EXPECT_EQ(ui.callsOf("input")[0].text, "Give filter parameter (0 --- 9)");
  EXPECT_EQ(ui.callsOf("input")[0].title, "Filter Parameter");
  ManipDftInverse(*s, ui, st, f, pic);
  EXPECT_TRUE(st.view.isOn(B::DftSave));
  EXPECT_LT(f.dft.DftY[51], 1000.0f);  // the peak is smoothed a little
  ASSERT_TRUE(ManipDftSave(*s, ui, st, f));
  EXPECT_EQ(s->Buf[1].YTemp[51].f(), f.dft.DftY[51]);
  EXPECT_EQ(s->SmoothedByDft, True);
  EXPECT_EQ(s->SourceBuf, 1);
  ManipDftQuit(st);
  EXPECT_TRUE(st.view.smoothingFrameVisible);
  EXPECT_TRUE(st.view.isOn(B::Main));
}

// A flat profile: the frame refuses the window and the figure tells it once.
TEST_F(ManipTest, FlatProfileTellsTheNullWindowOnce) {
  FillProfile(*s, 2, Values(40, [](int /*i*/) { return 0.0f; }));
  ui.clear();
  ASSERT_EQ(ManipDrawFigure(*s, ui, st, f, pic, 2), 0);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->text, kNullWindowMessage);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
}

TEST_F(ManipTest, FourierResultsBelongToTheirBuffer) {
  ManipDft(*s, ui, st, f, pic);
  FillProfile(*s, 2, Values(40, [](int /*i*/) { return 5.0f; }));
  ASSERT_EQ(ManipDrawFigure(*s, ui, st, f, pic, 2), 0);
  EXPECT_FALSE(st.view.isOn(B::Filter));
  EXPECT_FALSE(ManipDftSave(*s, ui, st, f));
  ManipDftInverse(*s, ui, st, f, pic);
  EXPECT_EQ(ui.callsOf("message").size(), 2u);
  EXPECT_EQ(s->Buf[2].YTemp[1].v, 5.0f);
  // An empty buffer cannot be transformed.
  ManipDrawFigure(*s, ui, st, f, pic, 4);
  ManipDft(*s, ui, st, f, pic);
  EXPECT_EQ(ui.callsOf("message").size(), 3u);
  EXPECT_EQ(st.mode, ManipMode::Normal);
}

}  // namespace
}  // namespace torvel
