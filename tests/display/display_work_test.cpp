// Display and Work: the rectangle selection, zoom cut, Undo-Zoom, the change
// test, Save, the wavelength frame, the command table and Print.
#include "display/display_work.h"

#include <gtest/gtest.h>

#include <cmath>

#include "display/plot_frame.h"
#include "display/recording_canvas.h"
#include "display/work_edit.h"
#include "shell/dialogs.h"
#include "shell/store.h"
#include "support/scripted_ui.h"
#include "work_fixture.h"

namespace torvel {
namespace {

using test::ScriptedUi;
using test::FillBuffer;
using test::SetFigure;

bool On(const WorkState& st, WorkButton k) { return st.view.isOn(k); }

// The 3501-point profile of the worked example: 10.00..80.00 in steps of
// 0.02, intensities rising from 0 to 5000.
class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.CurBuf = 1;
    FillBuffer(s, 1, 3501, 10.0, 0.02,
               [](int i) { return static_cast<float>((i - 1) * 5000.0 / 3500); });
    WorkLoad(s, ui, st, 1);
    st.view.info.xmin = "xmin 10";
    st.view.info.xmax = "xmax 80";
    SetFigure(st, 10, 80, 0, 5000);
  }
  void Select(double x1, double y1, double x2, double y2) {
    WorkMouseDown(s, ui, st, pic, 1, x1, y1);
    WorkMouseMove(s, ui, st, 1, x2, y2);
    WorkMouseUp(s, ui, st, 1, x2, y2);
  }
  ProfileStore s;
  ScriptedUi ui;
  WorkState st;
  RecordingCanvas pic;
};

TEST_F(SelectionTest, WorkedExampleSelectsAndCutsTo1842Points) {
  WorkZoom(s, st);
  EXPECT_TRUE(st.view.shape.visible);
  EXPECT_EQ(st.view.pointer, Pointer::Cross);
  WorkMouseDown(s, ui, st, pic, 1, 40, 70);
  WorkMouseMove(s, ui, st, 1, 90, 30);
  // The band reaches from the press down to the x axis; its right edge follows.
  EXPECT_DOUBLE_EQ(st.view.shape.left, 40);
  EXPECT_DOUBLE_EQ(st.view.shape.top, 70);
  EXPECT_DOUBLE_EQ(st.view.shape.width, 50);
  EXPECT_DOUBLE_EQ(st.view.shape.height, 55);
  WorkMouseUp(s, ui, st, 1, 90, 30);
  // Raw bounds 10 + (40 - 20) x 70 / 95 = 24.736841 and 10 + (90 - 20) x 70 / 95
  // = 61.578949 (single), rounded to 24.737 and 61.579; top (70 - 15) / 0.01425 = 3859.6492.
  EXPECT_FLOAT_EQ(st.SelXmin, 24.737f);
  EXPECT_FLOAT_EQ(st.SelXmax, 61.579f);
  EXPECT_EQ(st.view.info.xmin, "xmin 24.737");
  EXPECT_EQ(st.view.info.xmax, "xmax 61.579");
  EXPECT_NEAR(s.Buf[1].YMaxTemp.v, 3859.6492, 1e-3);
  EXPECT_TRUE(st.view.selectionConfirmVisible);
  EXPECT_EQ(st.view.pointer, Pointer::Arrow);

  WorkSelectionOk(s, ui, st, pic);
  const ProfileBuffer& p = s.Buf[1];
  EXPECT_EQ(p.NPtsTemp, 1842);
  EXPECT_FLOAT_EQ(p.XTemp[1].f(), 24.74f);
  EXPECT_FLOAT_EQ(p.XTemp[1842].f(), 61.56f);
  EXPECT_EQ(p.XTemp[1843].v, 0);
  EXPECT_EQ(p.YTemp[3501].v, 0);
  EXPECT_FLOAT_EQ(p.XMinTemp.f(), 24.737f);
  EXPECT_FLOAT_EQ(p.XMaxTemp.f(), 61.579f);
  EXPECT_EQ(p.NPtsPerm, 3501);  // the permanent profile keeps every point
  EXPECT_FALSE(st.view.selectionConfirmVisible);
  EXPECT_FALSE(st.view.shape.visible);
  EXPECT_EQ(s.ZoomMode, False);
  // Row "selection OK, zoom" of the command table.
  EXPECT_TRUE(On(st, WorkButton::Zoom));
  EXPECT_TRUE(On(st, WorkButton::Unzoom));
  EXPECT_TRUE(On(st, WorkButton::Edit));
  EXPECT_TRUE(On(st, WorkButton::Save));
  EXPECT_FALSE(On(st, WorkButton::ManExpl));
  EXPECT_FALSE(On(st, WorkButton::Print));  // left off since Zoom
  EXPECT_TRUE(On(st, WorkButton::Bitmap));
  // The redraw is the new window's figure: XScale 95 / (61.579 - 24.737).
  EXPECT_NEAR(s.Plot.XScale.v, 2.57858, 1e-5);
  EXPECT_EQ(st.view.info.xmin.substr(0, 5), "xmin ");
}

TEST_F(SelectionTest, CommaSeparatorShowsCommaAndKeepsTheFraction) {
  ui.separator = ",";
  WorkZoom(s, st);
  Select(40, 70, 90, 30);
  EXPECT_EQ(st.view.info.xmin, "xmin 24,737");
  EXPECT_EQ(st.view.info.xmax, "xmax 61,579");
  EXPECT_FLOAT_EQ(st.SelXmin, 24.737f);
  EXPECT_FLOAT_EQ(st.SelXmax, 61.579f);
}

TEST_F(SelectionTest, CancelGivesBackTopAndTextsEvenAfterASecondRectangle) {
  WorkZoom(s, st);
  Select(40, 70, 90, 30);
  Select(30, 50, 60, 30);  // pressed again before answering
  EXPECT_EQ(st.view.info.xmin.substr(0, 5), "xmin ");
  WorkSelectionCancel(s, st);
  EXPECT_FLOAT_EQ(s.Buf[1].YMaxTemp.f(), 5000.0f);
  EXPECT_EQ(st.view.info.xmin, "xmin 10");
  EXPECT_EQ(st.view.info.xmax, "xmax 80");
  EXPECT_EQ(s.ZoomMode, False);
  EXPECT_FALSE(st.view.selectionConfirmVisible);
  EXPECT_FALSE(st.view.shape.visible);
  EXPECT_DOUBLE_EQ(st.view.shape.width, 2.38);
  for (WorkButton k : {WorkButton::Zoom, WorkButton::Edit, WorkButton::Mod, WorkButton::ManExpl,
                       WorkButton::Print, WorkButton::Bitmap, WorkButton::Save, WorkButton::Main})
    EXPECT_TRUE(On(st, k));
  EXPECT_EQ(s.Buf[1].NPtsTemp, 3501);  // nothing cut
}

TEST_F(SelectionTest, PressesOutsideThePlotAreaAndBackwardReleasesOfferNoSelection) {
  struct Case {
    double px, py, rx, ry;
    const char* what;
  } cases[] = {
      {19.9, 50, 60, 50, "left of the plot area"},
      {115.5, 50, 116, 50, "right of the plot area"},
      {40, 14.9, 60, 14.9, "below the x axis"},
      {60, 50, 40, 50, "released left of the press"},
      {60, 50, 60, 50, "released on the press"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkLoad(s, ui, st, 1);
    SetFigure(st, 10, 80, 0, 5000);
    WorkZoom(s, st);
    WorkMouseDown(s, ui, st, pic, 1, c.px, c.py);
    WorkMouseUp(s, ui, st, 1, c.rx, c.ry);
    EXPECT_FALSE(st.view.selectionConfirmVisible);
    EXPECT_EQ(st.OutOfPlot, False);
    EXPECT_EQ(s.ZoomMode, True);  // still armed
    EXPECT_FLOAT_EQ(s.Buf[1].YMaxTemp.f(), 5000.0f);
  }
}

TEST_F(SelectionTest, EdgesSnapToTheWindowAndAPressAboveIsTakenAtPlotTop) {
  WorkZoom(s, st);
  WorkMouseDown(s, ui, st, pic, 1, 20.003, 95);  // within 0.004 of PlotLeft, above PlotTop
  EXPECT_DOUBLE_EQ(st.view.shape.top, 90);
  WorkMouseUp(s, ui, st, 1, 119, 60);  // right of the last point
  EXPECT_FLOAT_EQ(st.SelXmin, 10.0f);
  EXPECT_FLOAT_EQ(st.SelXmax, 80.0f);
  // The top of the plot area is 75 / 0.01425 = 5263.158 counts.
  EXPECT_NEAR(s.Buf[1].YMaxTemp.v, 5263.158, 1e-2);
}

TEST_F(SelectionTest, RightButtonReleaseLeavesTheBandFollowing) {
  WorkZoom(s, st);
  WorkMouseDown(s, ui, st, pic, 2, 40, 70);
  WorkMouseUp(s, ui, st, 2, 50, 70);
  EXPECT_EQ(st.MouseIsDown, True);
  WorkMouseMove(s, ui, st, 0, 70, 40);
  EXPECT_DOUBLE_EQ(st.view.shape.width, 30);
  EXPECT_FALSE(st.view.selectionConfirmVisible);
}

TEST_F(SelectionTest, TopIsMeasuredFromTheZeroLineWithNegativeIntensities) {
  // Window -100..1000: YScale 71.25 / 1100, YZero = 15 + 100 * YScale.
  FillBuffer(s, 1, 3501, 10.0, 0.02,
             [](int i) { return static_cast<float>(-100 + (i - 1) * 1100.0 / 3500); });
  WorkLoad(s, ui, st, 1);
  SetFigure(st, 10, 80, -100, 1000);
  WorkZoom(s, st);
  Select(40, 50, 90, 30);
  // (50 - 21.47727) / 0.0647727 = 440.35, measured from the zero line.
  EXPECT_NEAR(s.Buf[1].YMaxTemp.v, 440.35, 1e-2);
}

TEST_F(SelectionTest, EmptyCutKeepsNoPointUndoBringsThemBackAndSaveIsRefused) {
  WorkZoom(s, st);
  // 10.004..10.016 lies between the points at 10.00 and 10.02.
  WorkMouseDown(s, ui, st, pic, 1, 20 + 0.004 * 95 / 70, 60);
  WorkMouseUp(s, ui, st, 1, 20 + 0.016 * 95 / 70, 60);
  ASSERT_TRUE(st.view.selectionConfirmVisible);
  WorkSelectionOk(s, ui, st, pic);
  EXPECT_EQ(s.Buf[1].NPtsTemp, 0);
  EXPECT_TRUE(On(st, WorkButton::Unzoom));

  EXPECT_FALSE(WorkSave(s, ui, st));
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(s.Buf[1].NPtsPerm, 3501);
  EXPECT_EQ(s.Buf[1].Title, FixedTitle("Sample"));

  WorkUndoZoom(s, ui, st, pic);
  EXPECT_EQ(s.Buf[1].NPtsTemp, 3501);
  EXPECT_FLOAT_EQ(s.Buf[1].XTemp[3501].f(), 80.0f);
  EXPECT_FLOAT_EQ(s.Buf[1].YMaxTemp.f(), 5000.0f);
  EXPECT_FALSE(On(st, WorkButton::Unzoom));
  EXPECT_TRUE(On(st, WorkButton::Print));
  EXPECT_TRUE(On(st, WorkButton::ManExpl));
  EXPECT_EQ(IsWorkingProfileChanged(s, 1), 0);
}

// A selection that could never be confirmed is not armed: Zoom and Edit
// leave the window as it is, Main Menu included, when the buffer was erased
// under the window or the window has no figure of its own.
TEST_F(SelectionTest, NoSelectionIsArmedWhereNoneCouldBeConfirmed) {
  for (const char* why : {"erased", "no figure"}) {
    SCOPED_TRACE(why);
    SetUp();
    if (std::string(why) == "erased") {
      s.CurBuf = 1;
      EraseBuffer(s);
    } else {
      st.figValid = false;
    }
    const WorkView before = st.view;
    WorkZoom(s, st);
    WorkEdit(s, st);
    EXPECT_EQ(s.ZoomMode, False);
    EXPECT_EQ(st.EditMode, False);
    EXPECT_FALSE(st.view.shape.visible);
    for (int k = 0; k < kWorkButtons; ++k) EXPECT_EQ(st.view.enabled[k], before.enabled[k]) << k;
    EXPECT_TRUE(On(st, WorkButton::Main));
  }
}

// A one-pixel band zoomed twice: the second band's bounds round to one
// value, and the figure of zero width is refused. The window drops the
// scales of the figure before (no read-out, no selection over the blank
// picture), says why and offers Undo-Zoom.
TEST_F(SelectionTest, ZeroWidthZoomClearsTheScalesAndOffersUndoZoom) {
  const double pixel = 25.4 / 96;
  WorkZoom(s, st);
  Select(50, 60, 50 + pixel, 30);
  WorkSelectionOk(s, ui, st, pic);
  ASSERT_TRUE(st.figValid);
  const double x0 = s.Buf[1].XMinTemp.v, xs = st.fig.XScale.v;
  EXPECT_NEAR(x0, 32.105, 1e-4);
  WorkZoom(s, st);
  Select(20 + 0.0501 * xs, 60, 20 + 0.0504 * xs, 30);  // both round to x0 + 0.05
  ASSERT_TRUE(st.view.selectionConfirmVisible);
  ui.clear();
  WorkSelectionOk(s, ui, st, pic);
  // The window shows its new state first, then says why.
  EXPECT_TRUE(ui.calls.empty());
  WorkReportRefusedZoom(ui, st);
  WorkReportRefusedZoom(ui, st);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->text, kZoomTooNarrowText);
  EXPECT_EQ(ui.lastMessage()->title, "Warning");
  EXPECT_FALSE(st.figValid);
  for (WorkButton k : {WorkButton::Zoom, WorkButton::Edit, WorkButton::ManExpl,
                       WorkButton::Print})
    EXPECT_FALSE(On(st, k)) << static_cast<int>(k);
  EXPECT_TRUE(On(st, WorkButton::Unzoom));
  EXPECT_TRUE(On(st, WorkButton::Main));
  WorkMouseMove(s, ui, st, 0, 60, 50);
  EXPECT_EQ(st.view.xReadout, "");
  EXPECT_EQ(st.view.yReadout, "");

  WorkUndoZoom(s, ui, st, pic);
  EXPECT_TRUE(st.figValid);
  EXPECT_TRUE(On(st, WorkButton::Zoom));
  WorkMouseMove(s, ui, st, 0, 20, 50);
  EXPECT_EQ(st.view.xReadout, "x = 10");
}

TEST_F(SelectionTest, SecondZoomCutsWithinTheFirstAndOneUndoRestoresAll) {
  WorkZoom(s, st);
  Select(40, 70, 90, 30);
  WorkSelectionOk(s, ui, st, pic);
  st.fig = s.Plot;  // the new figure's geometry
  WorkZoom(s, st);
  Select(20, 60, 67.5, 30);  // from the left edge to the middle: 24.737..43.158
  WorkSelectionOk(s, ui, st, pic);
  EXPECT_LT(s.Buf[1].NPtsTemp, 1842);
  EXPECT_FLOAT_EQ(s.Buf[1].XTemp[1].f(), 24.74f);
  WorkUndoZoom(s, ui, st, pic);
  EXPECT_EQ(s.Buf[1].NPtsTemp, 3501);
}

// A flat profile has no y span: the figure is drawn, its frame refused, and
// the window tells it once; nothing under the cursor can be read.
TEST(WorkFigure, FlatProfileTellsTheNullWindowOnce) {
  auto owner = std::make_unique<ProfileStore>();
  ProfileStore& s = *owner;
  FillBuffer(s, 1, 3, 0.0, 1.0, [](int /*i*/) { return 0.0f; });
  ScriptedUi ui;
  WorkState st;
  WorkLoad(s, ui, st, 1);
  ui.clear();
  RecordingCanvas pic;
  EXPECT_EQ(DrawWorkFigure(s, ui, st, pic), 0);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->text, kNullWindowMessage);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_FALSE(st.figValid);
}

TEST(WorkingProfileChange, ComparesAbscissaeAndCountsButNotIntensities) {
  struct Case {
    const char* what;
    std::function<void(ProfileBuffer&)> change;
    int expected;
  } cases[] = {
      {"unchanged", [](ProfileBuffer&) {}, 0},
      {"first x moved 0.0002", [](ProfileBuffer& p) { p.XTemp[1] = Cell(p.XPerm[1].f() + 0.0002f); }, 1},
      {"first x moved 0.00005", [](ProfileBuffer& p) { p.XTemp[1] = Cell(p.XPerm[1].f() + 0.00005f); }, 0},
      {"one point less", [](ProfileBuffer& p) { p.NPtsTemp -= 1; }, 1},
      {"xmax lowered", [](ProfileBuffer& p) { p.XMaxTemp = Cell(p.XMaxPerm.f() - 0.01f); }, 1},
      {"xmin raised", [](ProfileBuffer& p) { p.XMinTemp = Cell(p.XMinPerm.f() + 0.01f); }, 1},
      {"intensities edited", [](ProfileBuffer& p) { p.YTemp[3] = Cell(99999.0f); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProfileStore s;
    FillBuffer(s, 2, 10, 20.0, 0.05, [](int i) { return static_cast<float>(i); });
    c.change(s.Buf[2]);
    EXPECT_EQ(IsWorkingProfileChanged(s, 2), c.expected);
  }
}

TEST(WorkSave, CopiesTheWorkingProfileWithTrueExtentsAndMarksTheTitle) {
  ProfileStore s;
  ScriptedUi ui;
  s.CurBuf = 1;
  const float ys[] = {0.1f, 0.4f, 0.3f, 0.2f, 40000.5f, 7.5f};
  FillBuffer(s, 1, 6, 10.0, 1.0, [&](int i) { return ys[i - 1]; });
  s.Buf[1].Title = FixedTitle("Quartz scan");
  WorkState st;
  WorkLoad(s, ui, st, 1);
  CutWorkingProfile(s, 1, 11.0f, 13.0f);  // keeps 11, 12, 13: bounds on points
  ASSERT_EQ(s.Buf[1].NPtsTemp, 3);
  ASSERT_TRUE(WorkSave(s, ui, st));
  const ProfileBuffer& p = s.Buf[1];
  EXPECT_EQ(p.NPtsPerm, 3);
  EXPECT_FLOAT_EQ(p.XPerm[1].f(), 11.0f);
  EXPECT_FLOAT_EQ(p.XPerm[3].f(), 13.0f);
  EXPECT_EQ(p.XPerm[4].v, 0);  // the old points beyond are cleared
  EXPECT_EQ(p.YPerm[5].v, 0);
  EXPECT_FLOAT_EQ(p.XMinPerm.f(), 11.0f);
  EXPECT_FLOAT_EQ(p.XMaxPerm.f(), 13.0f);
  // True extents of 0.4, 0.3, 0.2 (a 16-bit seed would give 0 and 0).
  EXPECT_FLOAT_EQ(p.YMinPerm.f(), 0.2f);
  EXPECT_FLOAT_EQ(p.YMaxPerm.f(), 0.4f);
  EXPECT_EQ(p.Title, FixedTitle("Quartz scan Modified by TORVEL"));
  EXPECT_EQ(IsWorkingProfileChanged(s, 1), 0);
  EXPECT_FALSE(st.view.isOn(WorkButton::Unzoom));
  EXPECT_FLOAT_EQ(p.Lambda, 1.54056f);  // untouched

  // Extents above 32767 and a title of 62 characters, cut at 80.
  FillBuffer(s, 1, 6, 10.0, 1.0, [&](int i) { return ys[i - 1]; });
  s.Buf[1].Title = FixedTitle(std::string(62, 'T'));
  ASSERT_TRUE(WorkSave(s, ui, st));
  EXPECT_FLOAT_EQ(s.Buf[1].YMaxPerm.f(), 40000.5f);
  EXPECT_FLOAT_EQ(s.Buf[1].YMinPerm.f(), 0.1f);
  EXPECT_EQ(s.Buf[1].Title, std::string(62, 'T') + " Modified by TORVE");
  EXPECT_EQ(s.Buf[1].Title.size(), 80u);
}

TEST(WorkLoadAndWavelength, OpeningStatesFollowTheCommandTable) {
  ProfileStore s;
  ScriptedUi ui;
  FillBuffer(s, 3, 10, 20.0, 0.05, [](int i) { return static_cast<float>(i); });
  WorkState st;
  s.NSelected = 2;
  WorkLoad(s, ui, st, 3);
  EXPECT_FALSE(st.view.isOn(WorkButton::Edit));
  EXPECT_FALSE(st.view.isOn(WorkButton::Save));
  EXPECT_FALSE(st.view.isOn(WorkButton::Unzoom));
  EXPECT_TRUE(st.view.isOn(WorkButton::Zoom));
  EXPECT_FALSE(st.view.wavelengthFrameVisible);
  EXPECT_EQ(st.view.wavelengthText, "l = 1.54056");

  s.NSelected = 1;
  s.Buf[3].Lambda = 0;
  WorkLoad(s, ui, st, 3);
  EXPECT_TRUE(st.view.wavelengthFrameVisible);
  for (WorkButton k : {WorkButton::Zoom, WorkButton::Unzoom, WorkButton::Edit, WorkButton::Mod,
                       WorkButton::Print, WorkButton::Bitmap, WorkButton::Save})
    EXPECT_FALSE(st.view.isOn(k));
  EXPECT_TRUE(st.view.isOn(WorkButton::ManExpl));  // until the figure is drawn
  EXPECT_TRUE(st.view.isOn(WorkButton::Main));

  // A wavelength outside 0 < lambda < 10: a message, the frame stays open.
  st.view.wavelengthChoiceText = "1e40";
  WorkWavelengthOk(s, ui, st, [] { FAIL() << "refused before the calibration"; });
  EXPECT_EQ(s.Buf[3].Lambda, 0.0f);
  EXPECT_TRUE(st.view.wavelengthFrameVisible);
  ASSERT_TRUE(ui.lastMessage());
  EXPECT_EQ(ui.lastMessage()->text, kWavelengthRangeMessage);

  ui.separator = ",";
  st.view.wavelengthChoiceText = "1,5406";
  WorkWavelengthOk(s, ui, st, [] { FAIL() << "a 2-theta profile needs no calibration"; });
  EXPECT_FLOAT_EQ(s.Buf[3].Lambda, 1.5406f);
  EXPECT_EQ(st.view.wavelengthText, "l = 1,5406");
  EXPECT_FALSE(st.view.wavelengthFrameVisible);
  for (int k = 0; k < kWorkButtons; ++k)
    EXPECT_EQ(st.view.enabled[k], k != static_cast<int>(WorkButton::Unzoom)) << k;
}

TEST(WorkLoadAndWavelength, ChannelProfilesWithoutCalibrationAskForAFile) {
  struct Case {
    double step;
    double cal1;
    bool asked;
  } cases[] = {
      {1.0, 0.0, true},
      {0.97, 0.0, false},  // exactly 0.97 is not a channel step
      {1.0, 0.00005, false},  // a small constant term is a calibration too
      {1.0, 10.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    SCOPED_TRACE(c.cal1);
    ProfileStore s;
    ScriptedUi ui;
    FillBuffer(s, 1, 10, 0.0, c.step, [](int i) { return static_cast<float>(i); }, 0.0f);
    s.Buf[1].CalCoef[1] = c.cal1;
    WorkState st;
    WorkLoad(s, ui, st, 1);
    st.view.wavelengthChoiceText = "Cu 1.54184";
    bool asked = false;
    WorkWavelengthOk(s, ui, st, [&] { asked = true; });
    EXPECT_EQ(asked, c.asked);
    EXPECT_FLOAT_EQ(s.Buf[1].Lambda, 1.54184f);
    EXPECT_FALSE(st.view.wavelengthFrameVisible);
  }
}

TEST(WorkLoadAndWavelength, FailedCalibrationRequestKeepsTheFrameOpen) {
  ProfileStore s;
  ScriptedUi ui;
  FillBuffer(s, 1, 10, 1.0, 1.0, [](int i) { return static_cast<float>(i); }, 0.0f);
  s.Buf[1].NPeaks = 4;
  WorkState st;
  WorkLoad(s, ui, st, 1);
  WorkWavelengthOk(s, ui, st, [&] { s.AbortFlag = 1; });
  // The cancelled request changes nothing: the list and the wavelength
  // (none) stay, and the frame stays open for another try.
  EXPECT_EQ(s.AbortFlag, 0);
  EXPECT_EQ(s.Buf[1].NPeaks, 4);
  EXPECT_EQ(s.Buf[1].Lambda, 0);
  EXPECT_TRUE(st.view.wavelengthFrameVisible);
  EXPECT_FALSE(st.view.isOn(WorkButton::Zoom));
  EXPECT_EQ(st.view.wavelengthText, "");

  // A text without a number is refused: nothing stored, the frame stays.
  s.Buf[1].CalCoef[1] = 10;
  s.Buf[1].Lambda = 0.5f;
  st.view.wavelengthChoiceText = "none";
  WorkWavelengthOk(s, ui, st, [] { FAIL() << "nothing to calibrate yet"; });
  EXPECT_EQ(s.Buf[1].Lambda, 0.5f);
  EXPECT_TRUE(st.view.wavelengthFrameVisible);
  EXPECT_EQ(ui.callsOf("message").size(), 1u);
  // "1,5406" is 1.5406 on this "." system.
  st.view.wavelengthChoiceText = "1,5406";
  WorkWavelengthOk(s, ui, st, nullptr);
  EXPECT_FLOAT_EQ(s.Buf[1].Lambda, 1.5406f);
  EXPECT_FALSE(st.view.wavelengthFrameVisible);
}

// A print canvas that hands its record to the test when the command drops it.
struct KeptCanvas : RecordingCanvas {
  explicit KeptCanvas(std::vector<CanvasOp>* to)
      : RecordingCanvas(UserScale{0, 0, 56.6929, 56.6929, false, 287, 200}), out(to) {}
  ~KeptCanvas() override { *out = ops; }
  std::vector<CanvasOp>* out;
};

TEST(WorkPrint, PrintsThePermanentProfileInTheWindowShownAndRestoresTheScreenScales) {
  ProfileStore s;
  ScriptedUi ui;
  s.CurBuf = 1;
  // 8 points 10..80 with intensities 0..5000 (every 10 degrees).
  const float ys[] = {0, 1000, 5000, 2500, 500, 4000, 3000, 100};
  FillBuffer(s, 1, 8, 10.0, 10.0, [&](int i) { return ys[i - 1]; });
  WorkState st;
  WorkLoad(s, ui, st, 1);
  SetFigure(st, 10, 80, 0, 5000);
  s.Plot = st.fig;
  s.Buf[1].YTemp[3] = Cell(1.0f);  // an unsaved edit is not printed
  std::vector<CanvasOp> ops;
  PrintOrientation asked = PrintOrientation::Portrait;
  ui.printer = [&](PrintOrientation o) {
    asked = o;
    return std::make_unique<KeptCanvas>(&ops);
  };
  WorkPrint(s, ui, st);
  EXPECT_EQ(asked, PrintOrientation::Landscape);
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.back().kind, CanvasOp::EndDoc);
  // Paper mapping: PlotLeft 95, PlotBottom 130, XScale 95/70, YScale 0.01425;
  // the segment from (20, 1000) to (30, 5000) runs from (108.571, 115.75)
  // to (122.143, 58.75).
  bool found = false;
  for (const CanvasOp& op : ops)
    if (op.kind == CanvasOp::Line && std::fabs(op.x1 - 108.5714) < 1e-3 &&
        std::fabs(op.y1 - 115.75) < 1e-6 && std::fabs(op.x2 - 122.1429) < 1e-3 &&
        std::fabs(op.y2 - 58.75) < 1e-6)
      found = true;
  EXPECT_TRUE(found);
  // The screen geometry is back.
  EXPECT_DOUBLE_EQ(s.Plot.PlotLeft.v, 20);
  EXPECT_DOUBLE_EQ(s.Plot.PlotBottom.v, 15);
  EXPECT_NEAR(s.Plot.XScale.v, 95.0 / 70, 1e-12);

  // A cancelled dialog prints nothing; a page that could not be written says so.
  ui.printer = nullptr;
  ops.clear();
  WorkPrint(s, ui, st);
  EXPECT_TRUE(ops.empty());
  ui.printer = [&](PrintOrientation) {
    auto c = std::make_unique<KeptCanvas>(&ops);
    c->endDocResult = false;
    return c;
  };
  WorkPrint(s, ui, st);
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
}

}  // namespace
}  // namespace torvel
