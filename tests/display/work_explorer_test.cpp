// Display and Work: the cursor read-out and the manual peak explorer.
#include "display/work_explorer.h"

#include <gtest/gtest.h>

#include "display/peak_list.h"
#include "work_fixture.h"

namespace torvel {
namespace {

using test::FigX;
using test::FillBuffer;
using test::SetFigure;

// The worked profile: 3501 points 10.00..80.00 in steps of 0.02 with
// intensities 100, 101, ... (point i has 99 + i), shown as 10..80 x 0..5000.
class ExplorerTest : public test::WorkFixture {
 protected:
  void SetUp() override {
    FillBuffer(s, 1, 3501, 10.0, 0.02, [](int i) { return static_cast<float>(99 + i); });
    Open(10, 80, 0, 5000);
  }
  void Start() { WorkManExpl(s, ui, st, pic); }
  void MoveTo(double x2theta, double y = 50) {
    WorkMouseMove(s, ui, st, 0, FigX(x2theta, 10, 80), y);
  }
  void PickAt(double x2theta) {
    MoveTo(x2theta);
    WorkMouseDown(s, ui, st, pic, 2, FigX(x2theta, 10, 80), 50);
    WorkMouseUp(s, ui, st, 2, FigX(x2theta, 10, 80), 50);
  }
};

TEST_F(ExplorerTest, ReadOutOfATwoThetaProfile) {
  // The cursor at (60, 50): x = 10 + 40 * 70 / 95
  // = 39.47368 (float32), y = 35 / 0.01425 = 2456.14035087719 in double,
  // d = 1.54056 / (2 sin(19.73684 deg)) = 2.2810 (float32 steps: 2.280956).
  WorkMouseMove(s, ui, st, 0, 60, 50);
  EXPECT_EQ(st.view.xReadout, "x = 39.4737");
  EXPECT_EQ(st.view.yReadout, "y = 2456.14035087719");
  EXPECT_EQ(st.view.explorerXReadout, "");  // the explorer does not run

  Start();
  WorkMouseMove(s, ui, st, 0, 60, 50);
  EXPECT_EQ(st.view.explorerXReadout, "39.4737");
  EXPECT_EQ(st.view.twoThetaReadout, "39.4737");
  EXPECT_EQ(st.view.dReadout, "2.281");
  EXPECT_DOUBLE_EQ(st.view.cursorLineX, 60);
  EXPECT_EQ(st.Cur2Theta, "39.4737");
  EXPECT_EQ(st.CurD, "2.281");

  // Left of the y axis and above the plot the cursor is clamped: x is the
  // window's left edge and y the intensity of PlotTop, 75 / 0.01425.
  WorkMouseMove(s, ui, st, 0, 3, 97);
  EXPECT_EQ(st.view.xReadout, "x = 10");
  EXPECT_EQ(st.view.yReadout, "y = 5263.15789473684");
  EXPECT_DOUBLE_EQ(st.view.cursorLineX, 20);

  // Under "," every text takes the system's separator.
  ui.separator = ",";
  WorkMouseMove(s, ui, st, 0, 60, 50);
  EXPECT_EQ(st.view.xReadout, "x = 39,4737");
  EXPECT_EQ(st.view.dReadout, "2,281");
}

TEST_F(ExplorerTest, NegativeMinimumMeasuresYFromTheZeroLine) {
  s.Buf[1].YMinTemp = Cell(-100.0f);
  SetFigure(st, 10, 80, -100, 1000);
  // YScale = 71.25 / 1100, YZero = 15 + 100 * YScale = 21.47727; the cursor
  // at the zero line reads 0, at PlotBottom -100.
  WorkMouseMove(s, ui, st, 0, 60, 15 + 100 * 71.25 / 1100);
  EXPECT_EQ(st.view.yReadout, "y = 0");
  WorkMouseMove(s, ui, st, 0, 60, 15);
  EXPECT_EQ(st.view.yReadout, "y = -100");
}

TEST_F(ExplorerTest, NoWavelengthStopsTheExplorerReadOut) {
  Start();
  s.Buf[1].Lambda = 0;
  WorkMouseMove(s, ui, st, 0, 60, 50);
  EXPECT_EQ(st.view.xReadout, "x = 39.4737");
  EXPECT_EQ(st.view.explorerXReadout, "");
  EXPECT_EQ(st.CurX, "");
  // A pick before any read-out files nothing.
  WorkMouseDown(s, ui, st, pic, 2, 60, 50);
  EXPECT_EQ(s.Buf[1].NPeaks, 0);
}

// Channel profiles: channels 0..950 (step 1) shown as 0..950, so that the
// cursor at X = 70 reads channel 50 / 0.1 = 500 exactly; the explorer is on.
class ExplorerChannels : public test::WorkFixture {
 protected:
  void SetUp() override {
    FillBuffer(
        s, 1, 951, 0, 1, [](int) { return 10.0f; }, 1.54056f, FileFormat::Cps120);
    Open(0, 950, 0, 100);
    WorkManExpl(s, ui, st, pic);
  }
};

TEST_F(ExplorerChannels, CalibratedUncalibratedAndTheStepBoundary) {
  // Uncalibrated: the channel in both boxes, d 0.
  WorkMouseMove(s, ui, st, 0, 70, 50);
  EXPECT_EQ(st.view.explorerXReadout, "500");
  EXPECT_EQ(st.view.twoThetaReadout, "500");
  EXPECT_EQ(st.view.dReadout, "0");
  WorkMouseDown(s, ui, st, pic, 2, 70, 50);
  EXPECT_EQ(s.Buf[1].PeakChan[1], "500");
  EXPECT_EQ(s.Buf[1].PeakPos[1], "500");
  EXPECT_EQ(s.Buf[1].PeakD[1], "0");

  // CalCoef (10, 0.02, 0...): 2-theta 10 + 0.02 * 500 = 20, and by hand
  // d = 1.54056 / (2 sin 10 deg) = 4.435866 -> "4.4359".
  s.Buf[1].CalCoef[1] = 10;
  s.Buf[1].CalCoef[2] = 0.02;
  WorkMouseMove(s, ui, st, 0, 70, 50);
  EXPECT_EQ(st.view.explorerXReadout, "500");
  EXPECT_EQ(st.view.twoThetaReadout, "20");
  EXPECT_EQ(st.view.dReadout, "4.4359");

  // A first step of exactly 0.98 is 2-theta: the abscissa 20 in both boxes
  // and its d; a step of 0.99 is channels, calibrated to 10 + 0.02 * 20.
  s.Buf[1].XPerm[1] = Cell(0.0f);
  s.Buf[1].XPerm[2] = Cell(0.98f);
  WorkMouseMove(s, ui, st, 0, 22, 50);
  EXPECT_EQ(st.view.explorerXReadout, "20");
  EXPECT_EQ(st.view.twoThetaReadout, "20");
  EXPECT_EQ(st.view.dReadout, "4.4359");
  s.Buf[1].XPerm[2] = Cell(0.99f);
  WorkMouseMove(s, ui, st, 0, 22, 50);
  EXPECT_EQ(st.view.twoThetaReadout, "10.4");
}

TEST(ExplorerMath, BraggAndCalibration) {
  // By hand: 1.54184 / (2 sin 10 deg) = 4.439552; 2-theta 0 has no d, nor
  // has a negative angle or a missing wavelength.
  EXPECT_NEAR(BraggD(20.0f, 1.54184f), 4.439552f, 2e-6);
  EXPECT_EQ(BraggD(0.0f, 1.54056f), 0.0f);
  EXPECT_EQ(BraggD(-20.0f, 1.54056f), 0.0f);
  EXPECT_EQ(BraggD(20.0f, 0.0f), 0.0f);
  auto p = std::make_unique<ProfileBuffer>();
  p->CalCoef[1] = 10, p->CalCoef[2] = 0.02, p->CalCoef[3] = 1e-5;
  // 10 + 0.02 * 1000 + 1e-5 * 1000^2 = 40.
  EXPECT_FLOAT_EQ(CalibratedTwoTheta(*p, 1000.0f), 40.0f);
}


// Three picks: 44.1, 28.44 and 36.2 with intensities 1806, 1023
// and 1411 (the last bracketing pair's larger intensity) and d by hand
// 1.54056 / (2 sin(2theta / 2)): 2.0518, 3.1357, 2.4794.
const char* const kLine1 = "  1) 44.1      2.0518   1806  \r\n";
const char* const kLine2 = "  2) 28.44     3.1357   1023  \r\n";
const char* const kLine3 = "  3) 36.2      2.4794   1411  \r\n";

TEST_F(ExplorerTest, PicksFileTheReadOutMarkAndListThePeaks) {
  Start();
  EXPECT_EQ(s.ManExplMode, True);
  EXPECT_TRUE(st.view.explorerFrameVisible);
  EXPECT_TRUE(st.view.peakListFrameVisible);
  EXPECT_TRUE(st.view.cursorLineVisible);
  EXPECT_FALSE(st.view.listButtonsEnabled);  // nothing listed yet
  PickAt(44.1);
  PickAt(28.44);
  PickAt(36.2);
  const ProfileBuffer& p = s.Buf[1];
  ASSERT_EQ(p.NPeaks, 3);
  EXPECT_EQ(st.view.pickListing, std::string(kLine1) + kLine2 + kLine3);
  EXPECT_EQ(p.PeakPos[1], "44.1");
  EXPECT_EQ(p.PeakInt[1], "1806");
  EXPECT_EQ(p.PeakD[1], "2.0518");
  EXPECT_EQ(p.PeakChan[1], "");  // a 2-theta list keeps no channel
  EXPECT_TRUE(st.view.listButtonsEnabled);
  // The red mark of 44.1: X = 20 + 34.1 * 95 / 70 = 66.27857,
  // Y = 15 + 1806 * 0.01425 = 40.7355, from Y + 13 down to Y + 3.
  const auto red = LinesOf(kRed);
  ASSERT_EQ(red.size(), 3u);
  EXPECT_NEAR(red[0].x1, 66.27857, 1e-4);
  EXPECT_NEAR(red[0].x2, 66.27857, 1e-4);
  EXPECT_NEAR(red[0].y1, 53.7355, 1e-4);
  EXPECT_NEAR(red[0].y2, 43.7355, 1e-4);

  // A pick outside the working abscissae files intensity 0 and is marked.
  s.Buf[1].NPtsTemp = 10;  // points 10.00..10.18 only
  PickAt(44.1);
  EXPECT_EQ(p.PeakInt[4], "0");
  EXPECT_EQ(LinesOf(kRed).size(), 4u);
}

TEST_F(ExplorerTest, TheListStopsAtOneHundredPeaksWithAMessage) {
  Start();
  MoveTo(44.1);
  for (int k = 1; k <= 100; ++k) WorkMouseDown(s, ui, st, pic, 2, FigX(44.1, 10, 80), 50);
  ASSERT_EQ(s.Buf[1].NPeaks, 100);
  EXPECT_TRUE(ui.messageTexts().empty());
  const std::string last = st.view.pickListing.substr(st.view.pickListing.size() - 32);
  EXPECT_EQ(last, "100) 44.1      2.0518   1806  \r\n");
  const std::string before = st.view.pickListing;
  WorkMouseDown(s, ui, st, pic, 2, FigX(44.1, 10, 80), 50);
  EXPECT_EQ(s.Buf[1].NPeaks, 100);
  EXPECT_EQ(st.view.pickListing, before);
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Warning");
  EXPECT_EQ(ui.lastMessage()->text,
            "The list already holds 100 peaks, as many as it can hold.\nThe peak is not added.");
  // Erase on the 100th removes the line that begins with "100)".
  ExplorerErase(s, ui, st, pic);
  EXPECT_EQ(s.Buf[1].NPeaks, 99);
  EXPECT_EQ(st.view.pickListing.find("100)"), std::string::npos);
  EXPECT_EQ(st.view.pickListing.substr(st.view.pickListing.size() - 32, 3), " 99");
}

TEST_F(ExplorerTest, EraseRemovesTheLastLineAndItsMark) {
  Start();
  PickAt(44.1);
  PickAt(28.44);
  PickAt(36.2);
  ExplorerErase(s, ui, st, pic);
  const ProfileBuffer& p = s.Buf[1];
  EXPECT_EQ(p.NPeaks, 2);
  EXPECT_EQ(st.view.pickListing, std::string(kLine1) + kLine2);
  EXPECT_EQ(s.LastPeakLine, kLine3);
  EXPECT_EQ(p.PeakPos[3], "");
  EXPECT_EQ(p.PeakInt[3], "");
  // The white stroke of 36.2: X = 20 + 26.2 * 95 / 70, Y = 15 + 1411 * 0.01425.
  const auto white = LinesOf(kWhite);
  ASSERT_EQ(white.size(), 1u);
  EXPECT_NEAR(white[0].x1, 20 + 26.2 * 95 / 70, 1e-4);
  EXPECT_NEAR(white[0].y1, 15 + 1411 * 0.01425 + 13.5, 1e-4);
  EXPECT_NEAR(white[0].y2, 15 + 1411 * 0.01425 + 2.5, 1e-4);

  // A line the user typed over is not found: the peak goes, the text stays.
  st.view.pickListing = "my own notes\r\n";
  ExplorerErase(s, ui, st, pic);
  EXPECT_EQ(p.NPeaks, 1);
  EXPECT_EQ(st.view.pickListing, "my own notes\r\n");

  // The last line held twice: the first occurrence loses its 32 characters
  // and the first 3 of the line after it.
  st.view.pickListing = std::string(kLine1) + kLine1 + "end";
  ExplorerErase(s, ui, st, pic);
  EXPECT_EQ(p.NPeaks, 0);
  EXPECT_EQ(st.view.pickListing, std::string(35, ' ') + ") 44.1      2.0518   1806  \r\nend");
  EXPECT_FALSE(st.view.listButtonsEnabled);
  ExplorerErase(s, ui, st, pic);  // an empty list: nothing happens
  EXPECT_EQ(p.NPeaks, 0);
}

TEST_F(ExplorerTest, QuitStoresTheTextAndTheNextStartRebuildsAndMarks) {
  Start();
  PickAt(44.1);
  PickAt(28.44);
  ExplorerQuit(s, ui, st, pic);
  const ProfileBuffer& p = s.Buf[1];
  EXPECT_EQ(s.ManExplMode, False);
  EXPECT_EQ(p.PeakListText, std::string(kLine1) + kLine2);
  EXPECT_EQ(st.view.pickListing, "");
  EXPECT_FALSE(st.view.peakListFrameVisible);
  EXPECT_FALSE(st.view.cursorLineVisible);
  EXPECT_EQ(st.view.manExplCaption, "Manual Explorer");
  EXPECT_EQ(LinesOf(kWhite).size(), 2u);  // every mark erased
  EXPECT_EQ(p.NPeaks, 2);                  // the list stays

  // A zoom leaves 44.1 outside the window: the start lists both peaks and
  // marks only 28.44.
  s.Buf[1].XMaxTemp = Cell(40.0f);
  s.Buf[1].PeakListText = "stale";
  pic.clearOps();
  Start();
  EXPECT_EQ(st.view.pickListing, std::string(kLine1) + kLine2);
  EXPECT_EQ(p.PeakListText, st.view.pickListing);
  EXPECT_EQ(LinesOf(kRed).size(), 1u);
  EXPECT_TRUE(st.view.listButtonsEnabled);

  // Clear then Quit stores an empty text.
  ExplorerClear(s, ui, st, pic);
  EXPECT_EQ(p.NPeaks, 0);
  EXPECT_EQ(p.PeakPos[1], "");
  EXPECT_FALSE(st.view.listButtonsEnabled);
  ExplorerQuit(s, ui, st, pic);
  EXPECT_EQ(p.PeakListText, "");

  // An empty list with a text: the start shows the text unchanged.
  s.Buf[1].PeakListText = "typed by hand\r\n";
  Start();
  EXPECT_EQ(st.view.pickListing, "typed by hand\r\n");
}

TEST_F(ExplorerTest, SuspendResumeAndTheCommands) {
  Start();
  // Start: Edit, Zoom, Man. Expl., Undo-Zoom, Arithmetic, Save off; Main Menu on.
  EXPECT_FALSE(On(WorkButton::Edit));
  EXPECT_FALSE(On(WorkButton::Zoom));
  EXPECT_FALSE(On(WorkButton::ManExpl));
  EXPECT_FALSE(On(WorkButton::Mod));
  EXPECT_FALSE(On(WorkButton::Save));
  EXPECT_TRUE(On(WorkButton::Main));
  EXPECT_FLOAT_EQ(s.Plot.SavedXScale, static_cast<float>(95.0 / 70));
  EXPECT_FLOAT_EQ(s.Plot.SavedYScale, 0.01425f);

  // A left press suspends; its release ends the explorer's run.
  WorkMouseDown(s, ui, st, pic, 1, 60, 50);
  EXPECT_EQ(st.view.manExplCaption, "Resume");
  EXPECT_TRUE(On(WorkButton::ManExpl));
  EXPECT_TRUE(On(WorkButton::Zoom));
  EXPECT_FALSE(st.view.cursorLineVisible);
  EXPECT_EQ(s.ManExplMode, True);
  WorkMouseUp(s, ui, st, 1, 60, 50);
  EXPECT_EQ(s.ManExplMode, False);
  MoveTo(30);
  WorkMouseDown(s, ui, st, pic, 2, FigX(30, 10, 80), 50);  // no pick while suspended
  EXPECT_EQ(s.Buf[1].NPeaks, 0);

  WorkManExpl(s, ui, st, pic);  // Resume
  EXPECT_EQ(st.view.manExplCaption, "Manual Explorer");
  EXPECT_EQ(s.ManExplMode, True);
  EXPECT_FALSE(On(WorkButton::Zoom));
  EXPECT_TRUE(st.view.cursorLineVisible);
  EXPECT_FALSE(st.view.listButtonsEnabled);

  // Suspended, Zoom and a selection: OK belongs to the explorer's zoom and
  // leaves YMaxTemp alone.
  WorkMouseDown(s, ui, st, pic, 1, 60, 50);
  WorkMouseUp(s, ui, st, 1, 60, 50);
  WorkZoom(s, st);
  WorkMouseDown(s, ui, st, pic, 1, 40, 70);
  WorkMouseUp(s, ui, st, 1, 90, 30);
  EXPECT_FLOAT_EQ(s.Buf[1].YMaxTemp.f(), 3600.0f);  // the profile's maximum, 99 + 3501
  EXPECT_TRUE(WorkSelectionOk(s, ui, st, pic));
  EXPECT_EQ(s.ZoomMode, True);
  EXPECT_EQ(s.Buf[1].NPtsTemp, 3501);  // nothing cut
}

TEST_F(ExplorerTest, CommaSeparatorKeepsTheFractions) {
  ui.separator = ",";
  Start();
  PickAt(44.1);
  const ProfileBuffer& p = s.Buf[1];
  EXPECT_EQ(p.PeakPos[1], "44,1");
  EXPECT_EQ(p.PeakD[1], "2,0518");
  // The intensity was looked up at 44.1, not at 44.
  EXPECT_EQ(p.PeakInt[1], "1806");
  EXPECT_EQ(st.view.pickListing, "  1) 44,1      2,0518   1806  \r\n");
  ExplorerErase(s, ui, st, pic);
  EXPECT_EQ(st.view.pickListing, "");
  EXPECT_NEAR(LinesOf(kWhite).at(0).x1, 66.27857, 1e-4);
}

TEST_F(ExplorerChannels, EraseFindsAFreshlyPickedChannelLine) {
  // Channel 512.5 (X = 20 + 51.25): its field is decimal-aligned like the
  // rebuilt line (point in column 4: no blank before "512.5"; d "0" and
  // intensity "10" aligned on their implied points), so Erase finds it.
  WorkMouseMove(s, ui, st, 0, 71.25, 50);
  WorkMouseDown(s, ui, st, pic, 2, 71.25, 50);
  EXPECT_EQ(st.view.pickListing, "  1)512.5      0          10  \r\n");
  EXPECT_EQ(st.view.pickListing, StoredPeakLine(s.Buf[1], 1, "."));
  ExplorerErase(s, ui, st, pic);
  EXPECT_EQ(st.view.pickListing, "");
}

TEST_F(ExplorerTest, ZoomRouteFigure) {
  Start();
  PickAt(28.44);
  PickAt(44.1);
  st.SelXmin = 20, st.SelXmax = 40, st.SelYmin = 0, st.SelYtop = 2000;
  RecordingCanvas zoom(kTallFigureScale);
  DrawExplorerZoom(s, ui, st, zoom);
  // Points 20.00..40.00: 1001 of them; 1000 segments in ForeColor.
  EXPECT_FLOAT_EQ(s.Plot.ZoomXMin, 20.0f);
  EXPECT_FLOAT_EQ(s.Plot.ZoomYMax, 2000.0f);
  EXPECT_FLOAT_EQ(s.TmpX[1].f(), 20.0f);
  EXPECT_FLOAT_EQ(s.TmpX[1001].f(), 40.0f);
  // Only 28.44 lies in the zoom: X = 20 + 8.44 * 95 / 20 = 60.09,
  // Y = 15 + 1023 * 71.25 / 2000 = 51.44438, from Y + 10 down to Y + 3.
  std::vector<CanvasOp> red;
  for (const CanvasOp& op : zoom.lines())
    if (op.color == kRed) red.push_back(op);
  ASSERT_EQ(red.size(), 1u);
  EXPECT_NEAR(red[0].x1, 60.09, 1e-4);
  EXPECT_NEAR(red[0].y1, 61.44438, 1e-4);
  EXPECT_NEAR(red[0].y2, 54.44438, 1e-4);
  // The window's own figure is untouched: its marks still fall where they did.
  EXPECT_NEAR(st.fig.XScale.v, 95.0 / 70, 1e-12);
}
}  // namespace
}  // namespace torvel
