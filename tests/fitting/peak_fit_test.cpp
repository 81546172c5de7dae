// The Peak fit window's logic: fit range, background, peak picks, the
// Start-fit refusal and cycles, and a whole fit of the synthetic two-peak
// profile of tests/oracles/peak_fit.py through the window's own steps.
#include "fitting/peak_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "display/plot_frame.h"
#include "display/profile_drawing.h"
#include "display/recording_canvas.h"
#include "fitting/fit_parameters.h"
#include "fitting/marquardt.h"
#include "fitting/refined_list.h"
#include "shell/numtext.h"
#include "fitting/synthetic_profile.h"
#include "fitting/two_peak_list.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

constexpr double kPlotLeft = 20, kXScale28to32 = 95.0 / 4.0;

struct FitFixture : ::testing::Test {
  std::unique_ptr<ProfileStore> store = std::make_unique<ProfileStore>();
  test::ScriptedUi ui;
  std::unique_ptr<PeakFit> pf;
  RecordingCanvas pic;

  // Buffer 1: the synthetic profile of tests/oracles/peak_fit.py (28..32 step
  // 0.01, 401 points, min 98, max 1357), wavelength 1.5406.
  void SetUp() override {
    test::FillSynthetic(store->Buf[1]);
    store->CurBuf = 1;
    store->FitMode = True;
    DrawProfile(*store, ui.separator, pic, 1, ProfileWindow::Fit);
    pf = std::make_unique<PeakFit>(*store, ui);
    pf->LoadReset(1);
  }

  // Figure x of abscissa x on the opening figure (28..32).
  static double FigX(double x) { return kPlotLeft + kXScale28to32 * (x - 28); }
  // Figure y of intensity v (the y window starts at 98, so the base is 15).
  double FigY(double v) const { return 15 + store->Plot.YScale.v * v; }

  void AcceptRange(double x1, double x2) {
    pf->SelectRange();
    pf->MouseDown(1, FigX(x1), 50, pic);
    pf->MouseDown(1, FigX(x2), 50, pic);
    pf->OK(pic);
  }
  // A line through (xa, va) and (xb, vb), the second click first.
  void DrawLine(double xa, double va, double xb, double vb) {
    pf->DrawBkg();
    pf->MouseDown(1, FigX(xb), FigY(vb), pic);
    pf->MouseDown(1, FigX(xa), FigY(va), pic);
    pf->OK(pic);
  }

  // The range 27..33 with a sloping background and confirmed start values
  // of two peaks (29.4 and 30.1) and a third, thin one of height 3 at x3.
  void TwoPeaksAndAThinThirdAt(float x3) {
    AcceptRange(27, 33);
    DrawLine(28, 148, 32, 124);
    const float peaks[][6] = {{29.4f, 1100, 0.15f, 0.15f, 0.5f, 0.5f},
                              {30.1f, 700, 0.15f, 0.15f, 0.5f, 0.5f},
                              {x3, 3, 0.02f, 0.02f, 0.5f, 0.5f}};
    pf->fit.NFitPeaks = 3;
    for (int k = 0; k < 3; ++k)
      for (int w = 1; w <= 6; ++w) pf->fit.FitParam[6 * k + w] = peaks[k][w - 1];
    ParamTable t = LoadParamTable(pf->fit, ".");
    ApplyParamTable(t, pf->fit, ".");
    pf->ParametersConfirmed();
  }
};

// The window's figure starts the window afresh for its buffer; a flat
// profile's frame is refused and told once.
TEST_F(FitFixture, FigureOfABufferStartsAfreshAndTellsARefusedFrame) {
  pf->c.selectedPeaksText = "stale";
  RecordingCanvas fresh;
  EXPECT_TRUE(pf->DrawFitFigure(1, fresh));
  EXPECT_EQ(pf->c.info.xmin, "xmin 28");
  EXPECT_EQ(pf->c.selectedPeaksText, "0 selected peaks");
  EXPECT_TRUE(ui.callsOf("message").empty());

  store->Buf[2] = store->Buf[1];
  ProfileBuffer& flat = store->Buf[2];
  for (int i = 1; i <= flat.NPtsTemp; ++i) flat.YTemp[i] = Cell(0.0f);
  flat.YMinTemp = flat.YMaxTemp = Cell(0.0f);
  RecordingCanvas other;
  pf->DrawFitFigure(2, other);
  EXPECT_EQ(pf->b, 2);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->text, kNullWindowMessage);
}

// The window draws its own buffer: another road's choice of CurBuf stays.
TEST_F(FitFixture, RangeFigureLeavesTheRoadsBufferAlone) {
  store->CurBuf = 3;
  pf->SelectRange();
  pf->MouseDown(1, 5, 50, pic);
  pf->MouseDown(1, 130, 50, pic);
  pf->OK(pic);
  EXPECT_EQ(pf->c.info.xmin, "xmin 28");
  EXPECT_EQ(store->CurBuf, 3);
}

TEST_F(FitFixture, RangeSelectionClampsExchangesAndCollectsTheFitPoints) {
  // Clicks beyond both plot edges take the whole profile.
  pf->SelectRange();
  EXPECT_EQ(pf->c.cursor, FitCursor::SizeWE);
  pf->MouseDown(1, 5, 50, pic);
  pf->MouseDown(1, 130, 50, pic);
  EXPECT_EQ(pf->f.RangeMin, 28.0f);
  EXPECT_EQ(pf->f.RangeMax, 32.0f);
  EXPECT_EQ(pf->c.lowerLimitText, "lower limit = 28");
  EXPECT_EQ(pf->c.upperLimitText, "upper limit = 32");
  EXPECT_TRUE(pf->c.selectionConfirmVisible);
  pf->OK(pic);
  EXPECT_EQ(pf->f.NData, 401);
  EXPECT_EQ(pf->fit.FitNPoints, 401);
  EXPECT_EQ(pf->fit.FitY[141], 1336.0f);  // 29.40 (tests/oracles/peak_fit.py)
  EXPECT_EQ(pf->c.info.xmin, "xmin 28");
  EXPECT_EQ(pf->c.info.xmax, "xmax 32");
  EXPECT_TRUE(pf->c.bkgFrameVisible);
  EXPECT_FALSE(pf->c.selectRangeEnabled);
  // 400 black segments, none above the top (the y window holds the data).
  int black = 0;
  for (const auto& op : pic.lines())
    if (op.color == kBlack && op.y1 > 15.01 && op.x1 >= 20 && op.x2 <= 115.0001) ++black;
  EXPECT_GE(black, 400);
}

TEST_F(FitFixture, UpperLimitLeftOfTheLowerIsExchanged) {
  pf->SelectRange();
  pf->MouseDown(1, FigX(31.5), 50, pic);
  // While the upper limit is chosen the figure still starts at 28: the
  // read-out converts with the figure's own origin.
  pf->MouseMove(0, FigX(30), 50);
  EXPECT_EQ(pf->c.xValueReadout, "30");
  EXPECT_EQ(pf->c.dReadout, "2.9762");  // 1.5406 / (2 sin 15°)
  EXPECT_TRUE(pf->c.upperLimitLine.visible);
  EXPECT_DOUBLE_EQ(pf->c.upperLimitLine.x1, FigX(30));
  pf->MouseDown(1, FigX(29), 50, pic);
  EXPECT_EQ(pf->c.lowerLimitText, "lower limit = 29");
  EXPECT_EQ(pf->c.upperLimitText, "upper limit = 31.5");
  pf->OK(pic);
  EXPECT_EQ(pf->f.NData, 251);  // 29.00 .. 31.50
  EXPECT_EQ(pf->fit.FitX[1], 29.0f);
  // Afterwards the figure starts at 29 with 38 mm per degree.
  pf->MouseMove(0, 20 + 38, 50);
  EXPECT_EQ(pf->c.xReadout, "x = 30");
  EXPECT_EQ(pf->c.twoThetaReadout, "30");
  // Clicks after the acceptance do not start a new range.
  pf->MouseDown(1, 30, 50, pic);
  pf->MouseDown(1, 60, 50, pic);
  pf->MouseDown(1, 90, 50, pic);
  EXPECT_FALSE(pf->c.selectionConfirmVisible);
  EXPECT_EQ(pf->f.RangeMin, 29.0f);
}

TEST_F(FitFixture, ZeroWidthRangeIsRefusedAndCancelStartsAfresh) {
  pf->SelectRange();
  pf->MouseDown(1, FigX(30), 50, pic);
  pf->MouseDown(1, FigX(30), 50, pic);
  EXPECT_EQ(pf->f.RangeMin, pf->f.RangeMax);
  pf->OK(pic);
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(ui.messageTexts()[0], kNoRangeWidthMessage);
  EXPECT_FALSE(pf->c.bkgFrameVisible);
  EXPECT_EQ(pf->f.ClickCount, 1);
  EXPECT_EQ(pf->f.RangeMin, 28.0f);
  EXPECT_EQ(pf->c.lowerLimitText, " ");
  // Cancel after the upper-limit click: blank texts, a fresh selection.
  pf->MouseDown(1, FigX(29), 50, pic);
  pf->MouseDown(1, FigX(31), 50, pic);
  pf->Cancel();
  EXPECT_EQ(pf->c.lowerLimitText, " ");
  EXPECT_EQ(pf->c.upperLimitText, " ");
  EXPECT_EQ(pf->f.ClickCount, 1);
  EXPECT_EQ(pf->f.RangeMax, 32.0f);
  EXPECT_FALSE(pf->c.selectionConfirmVisible);
}

TEST_F(FitFixture, DrawnLineIsReReferredToTheRangeStart) {
  AcceptRange(27, 33);
  pf->fit.FitParam[FitBkgC] = 5;  // left over from an earlier fit
  pf->fit.FitParam[FitBkgD] = 6;
  // Clicks on (28.5, 145) and (31.5, 120), the right one first: B = -25 / 3
  // = -8.33333, A = 145 + 8.33333 x (28.5 - 28) = 149.1667 at the range start.
  DrawLine(28.5, 145, 31.5, 120);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.callsOf("message")[0].title, "Instruction");
  EXPECT_EQ(pf->fit.BkgIsPolynomial, True);
  EXPECT_EQ(pf->fit.BkgLine[0], 28.0f);
  EXPECT_NEAR(pf->fit.FitParam[FitBkgA], 149.1667, 2e-3);
  EXPECT_NEAR(pf->fit.FitParam[FitBkgB], -8.33333, 2e-4);
  EXPECT_EQ(pf->fit.FitParam[FitBkgC], 0.0f);
  EXPECT_EQ(pf->fit.FitParam[FitBkgD], 0.0f);
  EXPECT_FALSE(pf->f.BkgDrawMode);
  EXPECT_TRUE(pf->c.bkgLine.visible);
}

TEST_F(FitFixture, BackgroundClicksAtOneXAreRefusedAndCancelReArms) {
  AcceptRange(27, 33);
  pf->DrawBkg();
  pf->MouseDown(1, 50, 40, pic);
  pf->MouseDown(1, 50, 60, pic);
  EXPECT_EQ(ui.messageTexts().back(), kNoBkgWidthMessage);
  EXPECT_EQ(pf->f.ClickCount, 1);
  EXPECT_FALSE(pf->c.selectionConfirmVisible);
  EXPECT_FALSE(pf->bkgDefined);
  // A line, then Cancel: two new clicks are needed, the line's values stay.
  pf->MouseDown(1, FigX(28.5), FigY(145), pic);
  pf->MouseMove(0, 80, 30);
  EXPECT_DOUBLE_EQ(pf->c.bkgLine.x2, 80);
  pf->MouseDown(1, FigX(31.5), FigY(120), pic);
  pf->Cancel();
  EXPECT_EQ(pf->f.ClickCount, 1);
  EXPECT_DOUBLE_EQ(pf->c.bkgLine.x1, 1);
  EXPECT_NEAR(pf->fit.FitParam[FitBkgA], 149.1667, 2e-3);
  EXPECT_EQ(pf->f.BkgDrawMode, True);
  // Quit of the frame ends the drawing: a later click is no line point.
  pf->QuitBkg();
  pf->MouseDown(1, 40, 40, pic);
  EXPECT_EQ(pf->f.BkgDrawMode, False);
  EXPECT_EQ(pf->f.ClickCount, 0);
  EXPECT_TRUE(pf->c.peaksFrameVisible);
}

TEST_F(FitFixture, LoadedBackgroundIsMatchedToTheFitAbscissae) {
  AcceptRange(29, 31.5);
  ASSERT_EQ(pf->f.NData, 251);
  // A background on another grid (27.005, 27.025, ...), 100 + 2x: the
  // values at the fit points are interpolated, not paired by order.
  const int n = 300;
  for (int i = 1; i <= n; ++i) {
    store->BkgX[i] = static_cast<float>(27.005 + 0.02 * (i - 1));
    store->Bkg[i] = static_cast<float>(100 + 2 * (27.005 + 0.02 * (i - 1)));
  }
  ASSERT_TRUE(pf->LoadBkgClick());
  EXPECT_EQ(pf->fit.BkgIsPolynomial, False);
  EXPECT_EQ(pf->f.BkgLoadPending, 1);
  pic.clearOps();
  pf->LoadBkgLoaded(n, pic);
  EXPECT_EQ(pf->f.BkgLoadPending, 0);
  for (int k : {1, 2, 100, 251})
    EXPECT_NEAR(pf->fit.FitBkg[k], 100 + 2 * pf->fit.FitX[k], 1e-3) << k;
  EXPECT_EQ(pf->fit.FitParam[FitBkgScale], 1.0f);
  int magenta = 0;
  for (const auto& op : pic.lines()) magenta += op.color == 0xFF00FF;
  EXPECT_EQ(magenta, 250);
  // Beyond its ends the background keeps its end values.
  EXPECT_EQ(BackgroundAt(store->Bkg, store->BkgX, n, 20.0f), store->Bkg[1]);
  EXPECT_EQ(BackgroundAt(store->Bkg, store->BkgX, n, 40.0f), store->Bkg[n]);
  // On the profile's own grid the values are taken as they are.
  for (int i = 1; i <= 401; ++i) {
    store->BkgX[i] = store->Buf[1].XPerm[i].f();
    store->Bkg[i] = static_cast<float>(i);
  }
  pf->LoadBkgClick();
  pf->LoadBkgLoaded(401, pic);
  EXPECT_EQ(pf->fit.FitBkg[1], 101.0f);
  EXPECT_EQ(pf->fit.FitBkg[251], 351.0f);
}

TEST_F(FitFixture, ClickedPeakHeightWidthDialogueAndPreview) {
  ui.separator = ",";
  AcceptRange(27, 33);
  DrawLine(28.5, 145, 31.5, 120);
  pf->QuitBkg();
  pf->SelectPeaks();
  EXPECT_EQ(pf->c.cursor, FitCursor::Cross);
  pf->MouseMove(0, 60, 40);
  EXPECT_DOUBLE_EQ(pf->c.peakCursorLine.x1, 60);
  ui.clear();
  pic.clearOps();
  // An empty answer asks again, a width of 0 is refused, "0,15" is not
  // taken, "0,2" is.
  ui.inputs = {"", "0", "0,15", "0,2"};
  ui.answers = {MsgAnswer::No, MsgAnswer::Yes};
  pf->MouseDown(1, FigX(29.385), 50, pic);
  EXPECT_EQ(ui.callsOf("input").size(), 4u);
  EXPECT_EQ(ui.callsOf("input")[0].title, "FWHM");
  EXPECT_EQ(ui.callsOf("input")[0].text,
            "Give approximate FWHM (2-theta units \nor channel units) of the selected peak.");
  const auto msgs = ui.callsOf("message");
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[0].text, kZeroWidthMessage);
  EXPECT_EQ(msgs[1].title, "Peak's FWHM");
  EXPECT_EQ(msgs[1].text, "OK?");
  EXPECT_EQ(pf->fit.NFitPeaks, 1);
  EXPECT_EQ(pf->c.selectedPeaksText, "1 selected peaks");
  // Height: max(1277, 1305) of the bracketing pair minus the drawn line,
  // 1305 - 137.625 = 1167.375.
  EXPECT_NEAR(pf->fit.FitParam[1], 29.385, 1e-4);
  EXPECT_NEAR(pf->fit.FitParam[2], 1167.375, 0.01);
  EXPECT_EQ(pf->fit.FitParam[3], 0.2f);
  EXPECT_EQ(pf->fit.FitParam[4], 0.2f);
  EXPECT_EQ(pf->fit.FitParam[5], 0.5f);
  // The rejected preview (points within 6 x 0.15 of the peak) was erased
  // in white; the accepted one (6 x 0.2) stays red.
  int red = 0, white = 0, blue = 0;
  for (const auto& op : pic.ops) {
    if (op.kind == CanvasOp::PSet) (op.color == kWhite ? white : red) += 1;
    if (op.kind == CanvasOp::Line && op.color == kBlue) ++blue;
  }
  EXPECT_EQ(white, 180);  // 29.385 +- 0.9: 180 fit points
  EXPECT_EQ(red, 180 + 240);
  EXPECT_EQ(blue, 1);  // the marker
  // A right click ends the peak mode and hides the cursor.
  pf->MouseDown(2, 60, 40, pic);
  EXPECT_EQ(pf->f.PeakSelectMode, False);
  EXPECT_FALSE(pf->c.peakCursorLine.visible);
}

TEST_F(FitFixture, ListedPeaksUpToTwelveAndPast) {
  AcceptRange(27, 33);
  DrawLine(28, 148, 32, 124);
  pf->QuitBkg();
  pf->fit.NFitPeaks = 3;
  ProfileBuffer& p = store->Buf[1];
  // 14 peaks in range, one outside, one at the upper limit itself.
  p.NPeaks = 16;
  for (int j = 1; j <= 16; ++j) {
    p.PeakPos[j] = SingleText(static_cast<float>(28.1 + 0.25 * (j - 1)));
    p.PeakInt[j] = "500";
  }
  p.PeakPos[1] = "27.5";  // outside
  p.PeakPos[2] = "32";    // the upper limit: proposed
  ui.clear();
  for (int i = 0; i < 9; ++i) {
    ui.inputs.push_back("0.1");
    ui.answers.push_back(MsgAnswer::Yes);
  }
  pf->LoadPeaks(pic);
  EXPECT_EQ(pf->fit.NFitPeaks, 12);
  EXPECT_EQ(ui.callsOf("input").size(), 9u);
  int endInput = 0;
  for (const auto& m : ui.callsOf("message")) endInput += m.title == "End input";
  EXPECT_EQ(endInput, 1);
  EXPECT_EQ(pf->fit.FitParam[PeakSlot(4, 1)], 32.0f);
  EXPECT_EQ(pf->fit.FitParam[PeakSlot(5, 1)], 28.6f);
  EXPECT_NEAR(pf->fit.FitParam[PeakSlot(4, 2)], 500 - 124, 0.01);
  EXPECT_FALSE(pf->c.selectPeaksEnabled);
  EXPECT_FALSE(pf->c.loadPeaksEnabled);
  EXPECT_EQ(pf->f.PeakLimitReached, 0);
  EXPECT_EQ(pf->c.selectedPeaksText, "12 selected peaks");
  // Nothing takes a thirteenth peak.
  ui.clear();
  pf->SelectPeaks();
  pf->MouseDown(1, 60, 40, pic);
  pf->LoadPeaks(pic);
  EXPECT_EQ(pf->fit.NFitPeaks, 12);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(FitFixture, StartFitRefusesParametersThatCannotChangeTheModel) {
  AcceptRange(27, 33);
  pf->fit.NFitPeaks = 1;
  for (int w = 1; w <= 6; ++w) pf->fit.FitParam[w] = std::array<float, 6>{30, 500, 0.1f, 0.1f, 0.5f, 0.5f}[w - 1];
  pf->QuitPeaks();
  ParamTable t = LoadParamTable(pf->fit, ".");
  ApplyParamTable(t, pf->fit, ".");
  pf->ParametersConfirmed();
  // No background was defined.
  EXPECT_EQ(pf->StartFit(pic), StartFitOutcome::Refused);
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_NE(ui.messageTexts()[0].find("No background"), std::string::npos);
  EXPECT_EQ(pf->fit.FitRunning, False);
  EXPECT_FALSE(ui.isBusy());
  // A background, but a refined slot of a row beyond the peak count and
  // the A..D of a loaded background.
  for (int i = 1; i <= 401; ++i) store->BkgX[i] = store->Buf[1].XPerm[i].f(), store->Bkg[i] = 100;
  pf->LoadBkgClick();
  pf->LoadBkgLoaded(401, pic);
  t = LoadParamTable(pf->fit, ".");
  t.peakRefined[6] = true;  // peak 2 position
  t.bkgValues[0] = "100";
  t.bkgRefined[0] = true;
  ApplyParamTable(t, pf->fit, ".");
  ui.clear();
  EXPECT_EQ(pf->StartFit(pic), StartFitOutcome::Refused);
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_NE(ui.messageTexts()[0].find("peak 2 position, background A"), std::string::npos)
      << ui.messageTexts()[0];
  // A width of 0.
  t = LoadParamTable(pf->fit, ".");
  t.peakValues[2] = "0";
  ApplyParamTable(t, pf->fit, ".");
  ui.clear();
  EXPECT_EQ(pf->StartFit(pic), StartFitOutcome::Refused);
  EXPECT_EQ(ui.messageTexts()[0], "The FWHM of peak 1 is 0 or less.");
  EXPECT_EQ(pf->fit.FitRunning, False);
  // No more fit points than refined parameters.
  t = LoadParamTable(pf->fit, ".");
  t.peakValues[2] = "0.1";
  const int nfit = ApplyParamTable(t, pf->fit, ".");
  pf->f.NData = nfit;
  ui.clear();
  EXPECT_EQ(pf->StartFit(pic), StartFitOutcome::Refused);
  EXPECT_EQ(ui.messageTexts()[0], "The fit range holds " + IntText(nfit) + " points; refining " +
                                      IntText(nfit) + " parameters needs more points than that.");
}

TEST_F(FitFixture, SyntheticTwoPeakFitThroughTheWindow) {
  // Range 28..32, the line A = 148, B = -6, the two listed peaks 1300 and
  // 900 at widths 0.15: the start of tests/oracles/peak_fit.py (heights
  // 1160.28, 764.72).
  AcceptRange(27, 33);
  DrawLine(28, 148, 32, 124);
  pf->QuitBkg();
  test::StoreTwoPeakList(store->Buf[1], ui);
  pf->LoadPeaks(pic);
  ASSERT_EQ(pf->fit.NFitPeaks, 2);
  EXPECT_NEAR(pf->fit.FitParam[2], 1160.28, 0.02);
  EXPECT_NEAR(pf->fit.FitParam[8], 764.72, 0.02);
  pf->QuitPeaks();
  EXPECT_TRUE(pf->c.showParamEnabled);
  EXPECT_FALSE(pf->c.startFitEnabled);
  ParamTable t = LoadParamTable(pf->fit, ".");
  EXPECT_EQ(t.paramCount, "16");
  EXPECT_EQ(ApplyParamTable(t, pf->fit, "."), 16);
  pf->ParametersConfirmed();
  EXPECT_TRUE(pf->c.startFitEnabled);
  ui.clear();
  std::vector<double> progress;
  auto tick = [&] { progress.push_back(pf->c.progressEnd); };
  EXPECT_EQ(pf->StartFit(pic, tick), StartFitOutcome::Cycled);
  EXPECT_EQ(progress, (std::vector<double>{400, 800, 1200, 1600, 2000, 2400, 2}));
  EXPECT_TRUE(pf->c.progressVisible);
  EXPECT_FALSE(ui.isBusy());
  const std::string start = pf->cyc.ChiSqStartText;
  EXPECT_NEAR(std::stod(start), 245627, 1);  // tests/oracles/peak_fit.py, single
  EXPECT_NEAR(std::stod(pf->cyc.CycleChiSqText[1]), 94834.73, 1);
  EXPECT_EQ(pf->StartFit(pic), StartFitOutcome::Cycled);
  EXPECT_EQ(pf->cyc.ChiSqStartText, start);
  EXPECT_TRUE(ui.calls.empty());
  // scipy's least-squares parameters within 0.05 esd (tests/oracles/peak_fit.py).
  struct Want {
    int slot;
    double value, esd;
  };
  const Want want[] = {
      {1, 29.39632, 0.0012}, {2, 1206.4747, 7.42}, {3, 0.11239, 0.0029}, {4, 0.18794, 0.0032},
      {5, 0.48334, 0.052},   {6, 0.42592, 0.039},  {7, 30.09971, 0.0020}, {8, 798.5724, 6.65},
      {9, 0.15246, 0.0052},  {10, 0.22557, 0.0051}, {11, 0.37393, 0.069}, {12, 0.57888, 0.055},
      {73, 155.3491, 3.42},  {74, -30.1561, 8.94},  {75, 13.3531, 4.92},  {76, -1.94133, 0.77}};
  for (const Want& w : want)
    EXPECT_NEAR(pf->fit.FitParam[w.slot], w.value, 0.05 * w.esd) << "slot " << w.slot;
  // Stop: the final pass and the fit figure.
  pf->RequestStop();
  EXPECT_FALSE(pf->c.progressVisible);
  pic.clearOps();
  EXPECT_EQ(pf->StartFit(pic), StartFitOutcome::Stopped);
  EXPECT_FALSE(pf->c.startFitEnabled);
  EXPECT_EQ(pf->fit.FitRunning, False);
  EXPECT_EQ(pf->fit.FitStopRequested, False);
  EXPECT_NEAR(pf->fit.FitYCalc[141], 1336, 60);
  int red = 0, blue = 0, magenta = 0;
  for (const auto& op : pic.lines()) {
    red += op.color == kRed && op.x1 >= 20;
    blue += op.color == kBlue;
    magenta += op.color == 0xFF00FF;
  }
  EXPECT_EQ(blue, 400);
  EXPECT_EQ(magenta, 400);
  EXPECT_GE(red, 390);
  // The refined peak list: "1) 29.3963   1340.471", "2) 30.0997   931.4994":
  // positions to 4 decimals, heights to 2 plus the fitted cubic at the
  // position (tests/oracles/peak_fit.py: 1340.461, 931.500 at its optimum).
  RefinedList r = BuildRefinedList(pf->fit, pf->fit.FitNPoints, ".");
  ASSERT_EQ(r.TempCount, 2);
  EXPECT_EQ(r.TempPos[1], "29.3963");
  EXPECT_EQ(r.TempPos[2], "30.0997");
  EXPECT_NEAR(std::stod(r.TempInt[1]), 1340.471, 0.05);
  EXPECT_NEAR(std::stod(r.TempInt[2]), 931.4994, 0.05);
  // A new confirmation starts afresh.
  pf->ParametersConfirmed();
  EXPECT_EQ(pf->StartFit(pic), StartFitOutcome::Cycled);
  EXPECT_NE(pf->cyc.ChiSqStartText, start);
}

TEST_F(FitFixture, ConfirmedParametersEndARunningFit) {
  AcceptRange(27, 33);
  DrawLine(28, 148, 32, 124);
  pf->fit.NFitPeaks = 1;
  const float peak[] = {29.4f, 1100, 0.15f, 0.15f, 0.5f, 0.5f};
  for (int w = 1; w <= 6; ++w) pf->fit.FitParam[w] = peak[w - 1];
  ParamTable t = LoadParamTable(pf->fit, ".");
  ApplyParamTable(t, pf->fit, ".");
  pf->ParametersConfirmed();
  pf->StartFit(pic);
  EXPECT_EQ(pf->fit.FitRunning, True);
  // The user fixes both eta and confirms: the next click initialises.
  t = LoadParamTable(pf->fit, ".");
  t.peakRefined[4] = t.peakRefined[5] = false;
  ApplyParamTable(t, pf->fit, ".");
  pf->ParametersConfirmed();
  EXPECT_EQ(pf->fit.FitRunning, False);
  const float chiBefore = pf->engine.FitChiSq;
  pf->StartFit(pic);
  EXPECT_EQ(pf->fit.FitList[5], 73);  // the new list, initialised
  EXPECT_NE(pf->cyc.ChiSqStartText, SingleText(chiBefore));
}

// A parameter the fit cannot compute with (an intensity typed "1e39") is
// refused at Start fit, and nothing of an earlier fit stays on show.
TEST_F(FitFixture, AParameterOutOfRangeRefusesTheStartAndClearsTheResults) {
  AcceptRange(27, 33);
  DrawLine(28, 148, 32, 124);
  pf->fit.NFitPeaks = 1;
  const float peak[] = {29.4f, 1100, 0.15f, 0.15f, 0.5f, 0.5f};
  for (int w = 1; w <= 6; ++w) pf->fit.FitParam[w] = peak[w - 1];
  ParamTable t = LoadParamTable(pf->fit, ".");
  ApplyParamTable(t, pf->fit, ".");
  pf->ParametersConfirmed();
  EXPECT_EQ(pf->StartFit(pic), StartFitOutcome::Cycled);
  EXPECT_FALSE(pf->cyc.ChiSqStartText.empty());
  for (const char* typed : {"1e39", "nan"}) {
    SCOPED_TRACE(typed);
    t = LoadParamTable(pf->fit, ".");
    t.peakValues[1] = typed;
    ApplyParamTable(t, pf->fit, ".");
    if (std::string(typed) == "nan") pf->fit.FitParam[2] = std::nanf("");
    pf->ParametersConfirmed();
    ui.clear();
    EXPECT_EQ(pf->StartFit(pic), StartFitOutcome::Refused);
    ASSERT_EQ(ui.messageTexts().size(), 1u);
    EXPECT_EQ(ui.messageTexts()[0],
              "The peak 1 intensity is too large or not a number. Give it again in the "
              "parameter window.");
    EXPECT_EQ(pf->fit.FitRunning, False);
    EXPECT_FALSE(ui.isBusy());
    EXPECT_TRUE(pf->cyc.ChiSqStartText.empty());
    EXPECT_TRUE(pf->cyc.CycleChiSqText[1].empty());
  }
}

// A step that drives a width to 0 or below is taken back with a message
// naming the peak, and the cycles stop on the last parameters whose widths
// were above 0; a further click tries again with more damping. (A third
// peak of height 3 on the flat background: the first steps squeeze it.)
TEST_F(FitFixture, AWidthDrivenToZeroStopsTheCyclesWithTheLastGoodParameters) {
  TwoPeaksAndAThinThirdAt(31.5f);
  const FitVector start = pf->fit.FitParam;
  ui.clear();
  EXPECT_EQ(pf->StartFit(pic), StartFitOutcome::Cycled);
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(ui.messageTexts()[0],
            "The FWHM of peak 3 is 0 or less.\nThe cycles are stopped with the last "
            "parameters whose widths were above 0.");
  EXPECT_EQ(pf->fit.FitParam, start);
  EXPECT_EQ(pf->fit.FitRunning, True);
  EXPECT_FALSE(pf->cyc.ChiSqStartText.empty());  // the chi-square of the start values
  EXPECT_TRUE(pf->cyc.CycleChiSqText[1].empty());
  EXPECT_FALSE(ui.isBusy());
  // Further clicks never show "Singular matrix" and never keep a width of
  // 0 or less; the damping grows on each refusal.
  for (int click = 0; click < 6; ++click) {
    const float lambda = pf->engine.FitLambda;
    ui.clear();
    EXPECT_EQ(pf->StartFit(pic), StartFitOutcome::Cycled);
    for (const std::string& m : ui.messageTexts()) {
      EXPECT_EQ(m.find("Singular"), std::string::npos);
      if (m.find("FWHM of peak 3") != std::string::npos) {
        EXPECT_GT(pf->engine.FitLambda, lambda);
      }
    }
    EXPECT_FALSE(pf->WidthLeftItsRange());
  }
}

// The same within the cycles of a click: the peak of height 3 at 29.7
// keeps its width for four cycles of the third click and loses it in the
// fifth. The cycles stop there, and the engine's curvature, gradient and
// chi-square are those of the last accepted parameters.
TEST_F(FitFixture, AWidthLostInTheFifthCycleKeepsTheFourthCyclesFit) {
  TwoPeaksAndAThinThirdAt(29.7f);
  pf->StartFit(pic);
  pf->StartFit(pic);
  ui.clear();
  EXPECT_EQ(pf->StartFit(pic), StartFitOutcome::Cycled);
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(ui.messageTexts()[0].substr(0, 32), "The FWHM of peak 3 is 0 or less.");
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(pf->cyc.CycleChiSqText[k].empty()) << k;
  EXPECT_TRUE(pf->cyc.CycleChiSqText[5].empty());
  EXPECT_FALSE(pf->WidthLeftItsRange());
  EXPECT_EQ(pf->fit.ChiSqPrev, pf->engine.FitChiSq);
  EXPECT_EQ(SingleText(pf->engine.FitChiSq, "."), pf->cyc.CycleChiSqText[4]);
  auto alpha = std::make_unique<FitMatrix>();
  FitVector beta{};
  float chisq = 0;
  FitNormalEquations(pf->fit, pf->f.NData, pf->fit.FitParam, FitParamCount, pf->fit.FitList,
                     pf->fit.NFit, *alpha, beta, FitDeclaredDim, chisq);
  EXPECT_EQ(chisq, pf->fit.ChiSqPrev);
  for (int j = 1; j <= pf->fit.NFit; ++j) {
    EXPECT_EQ(beta[j], pf->engine.FitBeta[j]) << j;
    for (int k = 1; k <= pf->fit.NFit; ++k)
      EXPECT_EQ((*alpha)(j, k), pf->engine.FitAlpha(j, k)) << j << " " << k;
  }
}

// "Quit" of the peak frame ends peak selection: a later click takes no
// peak, the read-out runs again and the peak cursor goes.
TEST_F(FitFixture, QuittingThePeakFrameEndsPeakSelection) {
  AcceptRange(28, 32);
  DrawLine(28, 148, 32, 124);
  pf->QuitBkg();
  pf->SelectPeaks();
  pf->MouseMove(0, FigX(29), 40);
  EXPECT_TRUE(pf->c.peakCursorLine.visible);
  pf->QuitPeaks();
  EXPECT_EQ(pf->f.PeakSelectMode, False);
  EXPECT_FALSE(pf->c.peakCursorLine.visible);
  EXPECT_EQ(pf->c.cursor, FitCursor::Default);
  ui.clear();
  ui.inputs = {"0.1"};
  ui.answers = {MsgAnswer::Yes};
  pf->MouseDown(1, FigX(29.4), 40, pic);
  EXPECT_TRUE(ui.calls.empty());  // no FWHM question
  EXPECT_EQ(pf->fit.NFitPeaks, 0);
  pf->MouseMove(0, FigX(30), 40);
  EXPECT_EQ(pf->c.xReadout, "x = 30");
}

TEST_F(FitFixture, ChannelProfilesCompareTheListedChannels) {
  AcceptRange(27, 33);
  DrawLine(28, 148, 32, 124);
  pf->QuitBkg();
  ProfileBuffer& p = store->Buf[1];
  p.SetFormat(FileFormat::Cps120);  // channels: the channel texts, rounded to 1 decimal
  p.NPeaks = 2;
  p.PeakChan[1] = "29.44";
  p.PeakPos[1] = "100";
  p.PeakInt[1] = "600.004";
  p.PeakChan[2] = "32.04";  // 32.0: the upper limit itself
  p.PeakPos[2] = "30";
  p.PeakInt[2] = "500";
  ui.inputs = {"0.1", "0.1"};
  ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
  pf->LoadPeaks(pic);
  ASSERT_EQ(pf->fit.NFitPeaks, 2);
  EXPECT_EQ(pf->fit.FitParam[PeakSlot(1, 1)], 29.4f);
  EXPECT_EQ(pf->fit.FitParam[PeakSlot(2, 1)], 32.0f);
  // 600.00 minus the line 148 - 6 x 1.4 = 139.6.
  EXPECT_NEAR(pf->fit.FitParam[PeakSlot(1, 2)], 460.4, 0.01);
}

}  // namespace
}  // namespace torvel
