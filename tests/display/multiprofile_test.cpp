// Several profiles in one figure, the Multiprofile window's band zoom, Save
// and Print, and the Zoom window's figure, read-out and pick.
#include "display/multiprofile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "display/plot_frame.h"
#include "display/recording_canvas.h"
#include "shell/store.h"
#include "support/profiles.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::ScriptedUi;

// Buffer b with n points from x0 in steps of dx (abscissae as 32-bit
// floats), intensities y(i), its extents, and ticked for the figure.
void Fill(ProfileStore& s, int b, int n, double x0, double dx, const std::function<float(int)>& y,
          float lambda = 1.54056f, FileFormat format = FileFormat::TwoColumns) {
  test::SetProfile(s, b, n, x0, dx, y, std::string("Profile ") + static_cast<char>('A' + b - 1),
                   lambda, format);
  s.Buf[b].BufSelected = 1;
}

// The worked profile: 3501 points 10.00..80.00 step 0.02, rising
// from 0 to 5000.
void Example(ProfileStore& s, int b, float lambda = 1.54056f) {
  Fill(s, b, 3501, 10.0, 0.02, [](int i) { return static_cast<float>((i - 1) * 5000.0 / 3500); },
       lambda);
}

void Tick(ProfileStore& s, std::initializer_list<int> bufs) {
  for (int k = 1; k <= NBuffers; ++k) s.Buf[k].BufSelected = 0;
  for (int b : bufs) s.Buf[b].BufSelected = 1;
  s.NSelected = static_cast<std::int16_t>(bufs.size());
}

int LinesOf(const RecordingCanvas& c, VbColor color) {
  int n = 0;
  for (const CanvasOp& op : c.lines())
    if (op.color == color) ++n;
  return n;
}

// A printer that hands its page's operations to `ops` when it is done; it
// checks that figures print landscape.
std::function<std::unique_ptr<Canvas>(PrintOrientation)> KeepingPrinter(
    std::vector<CanvasOp>& ops) {
  struct Keep : RecordingCanvas {
    std::vector<CanvasOp>* out;
    explicit Keep(std::vector<CanvasOp>* o) : out(o) {}
    ~Keep() override { *out = ops; }
  };
  return [&ops](PrintOrientation o) -> std::unique_ptr<Canvas> {
    EXPECT_EQ(o, PrintOrientation::Landscape);
    return std::make_unique<Keep>(&ops);
  };
}

class Multi : public ::testing::Test {
 public:
  std::unique_ptr<ProfileStore> s = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  RecordingCanvas pic{kFigureScale};
  RecordingCanvas legend{kLegendScale};

  MultiFigure Draw() {
    std::optional<MultiFigure> f = DrawSelectedProfiles(*s, ui, pic, legend, StoreSelection(*s));
    EXPECT_TRUE(f.has_value());
    return f.value_or(MultiFigure{});
  }
};

TEST(MultiprofileColour, FollowsTheBufferLetter) {
  // a magenta, b blue, c red, d palette 2 green, e palette 11 light cyan, f black.
  const VbColor expected[] = {0, 0xFF00FF, 0xFF0000, 0x0000FF, 0x008000, 0xFFFF00, 0x000000};
  for (int b = 1; b <= 6; ++b) EXPECT_EQ(MultiprofileColor(b), expected[b]) << b;
}

TEST_F(Multi, TwoProfilesTakeTheirColoursOneWindowAndLabelledLegend) {
  Example(*s, 1);                                              // a: 10..80, 0..5000
  Fill(*s, 3, 41, 20, 1, [](int i) { return 100.0f * i; });    // c: 20..60, 100..4100
  s->Buf[3].YPerm[41] = Cell(8000.0f);
  s->Buf[3].YMaxPerm = Cell(8000.0f);
  s->Buf[3].Lambda = 1.5418f;
  s->Buf[2].BufSelected = 0;
  Tick(*s, {1, 3});
  s->Buf[1].YTemp[5] = Cell(-1.0f);  // an old working copy
  const MultiFigure f = Draw();

  EXPECT_EQ(s->DispList[1], 1);
  EXPECT_EQ(s->DispList[2], 3);
  EXPECT_EQ(s->DispList[3], 0);
  EXPECT_EQ(s->Buf[1].BufColor, 16711935.0f);
  EXPECT_EQ(s->Buf[3].BufColor, 255.0f);
  EXPECT_EQ(s->Plot.PlotXMin.v, 10.0);
  EXPECT_EQ(s->Plot.PlotXMax.v, 80.0);
  EXPECT_EQ(s->Plot.PlotYMin.v, 0.0);
  EXPECT_EQ(s->Plot.PlotYMax.v, 8000.0);
  // The working copies are the permanent profiles again.
  EXPECT_EQ(s->Buf[1].YTemp[5].v, s->Buf[1].YPerm[5].v);
  EXPECT_EQ(s->Buf[3].NPtsTemp, 41);
  // The mean of two wavelengths goes to the arithmetic result.
  EXPECT_FLOAT_EQ(s->ArithResult.ResLambda, (1.54056f + 1.5418f) / 2);

  // Every segment of a in magenta; c's last point (8000) lies at 86.25 mm,
  // so all its 40 segments are drawn in red.
  EXPECT_EQ(LinesOf(pic, 0xFF00FF), 3500);
  EXPECT_EQ(LinesOf(pic, 0x0000FF), 40);
  // XScale 95/70; the first segment of c starts at x 20: 20 + 10 x 95/70.
  for (const CanvasOp& op : pic.lines())
    if (op.color == 0x0000FF) {
      EXPECT_NEAR(op.x1, 20 + 10 * 95.0 / 70, 1e-9);
      EXPECT_NEAR(op.y1, 15 + 100 * 71.25 / 8000, 1e-9);
      break;
    }

  const CanvasOp* row1 = legend.findText("buffer  a  " + s->Buf[1].Title);
  const CanvasOp* row2 = legend.findText("buffer  c  " + s->Buf[3].Title);
  ASSERT_NE(row1, nullptr);
  ASSERT_NE(row2, nullptr);
  EXPECT_EQ(row1->x1, 23);
  EXPECT_EQ(row1->y1, 1);
  EXPECT_EQ(row2->y1, 4);
  const CanvasOp* y1 = legend.findText("Y1");
  const CanvasOp* y2 = legend.findText("Y2");
  ASSERT_NE(y1, nullptr);
  ASSERT_NE(y2, nullptr);
  EXPECT_EQ(y1->color, 0xFF00FFu);
  EXPECT_EQ(y2->color, 0x0000FFu);
  EXPECT_EQ(y2->x1, 18);
  EXPECT_EQ(y2->y1, 4);
  EXPECT_EQ(legend.foreColor(), kBlack);  // restored after each label
  const std::vector<CanvasOp> keys = legend.lines();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].x1, 1);
  EXPECT_EQ(keys[0].x2, 16);
  EXPECT_EQ(keys[0].y1, 3);
  EXPECT_EQ(keys[1].y1, 6);
  EXPECT_EQ(keys[1].color, 0x0000FFu);

  const CanvasOp* caption = pic.findText("2q");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->font, "symbol");
  EXPECT_EQ(caption->fontSize, 12);
  EXPECT_EQ(caption->x1, 103);
  EXPECT_EQ(caption->y1, 10);
  EXPECT_EQ(pic.fontName(), "MS Sans Serif");
  EXPECT_NE(pic.findText("Intensity"), nullptr);
  EXPECT_NE(pic.findText("        (counts)"), nullptr);
  EXPECT_EQ(f.xmin, "xmin 10");
  EXPECT_EQ(f.xmax, "xmax 80");
  EXPECT_TRUE(f.figValid);
  EXPECT_TRUE(ui.calls.empty());
}

// New content in a shown buffer: the shown buffers are the selection again
// (drawn from the permanent profiles) and NSelected follows only a figure
// that was drawn.
TEST_F(Multi, RedrawnFigureIsTheSelectionAgain) {
  Tick(*s, {1, 3, 6});  // what the roads left: three ticked, counted 3
  BufferMask shown{};
  shown[2] = shown[3] = true;
  s->KeepTemp = True;
  ProfileSelection seen;
  const auto refuse = [&](const ProfileSelection& sel) {
    seen = sel;
    return false;
  };
  EXPECT_FALSE(RedrawShownSelection(*s, shown, 2, refuse));
  EXPECT_EQ(seen.ticked, shown);
  EXPECT_EQ(seen.count, 2);
  EXPECT_FALSE(seen.keepTemp);
  for (int b = 1; b <= NBuffers; ++b) EXPECT_EQ(s->Buf[b].BufSelected, shown[b] ? 1 : 0) << b;
  EXPECT_EQ(s->NSelected, 3);
  EXPECT_TRUE(RedrawShownSelection(*s, shown, 2, [](const ProfileSelection&) { return true; }));
  EXPECT_EQ(s->NSelected, 2);
}

TEST_F(Multi, ThreeProfilesHaveNoYLabels) {
  Fill(*s, 2, 11, 10, 1, [](int i) { return 10.0f * i; });
  Fill(*s, 4, 11, 12, 1, [](int i) { return 20.0f * i; });
  Fill(*s, 6, 11, 14, 1, [](int i) { return 30.0f * i; });
  Tick(*s, {2, 4, 6});
  s->ArithResult.ResLambda = 7;
  Draw();
  EXPECT_EQ(s->Plot.PlotXMin.v, 10.0);
  EXPECT_EQ(s->Plot.PlotXMax.v, 24.0);
  EXPECT_EQ(s->Plot.PlotYMax.v, 330.0);
  EXPECT_EQ(legend.findText("Y1"), nullptr);
  EXPECT_EQ(legend.findText("Y2"), nullptr);
  const CanvasOp* row3 = legend.findText("buffer  f  " + s->Buf[6].Title);
  ASSERT_NE(row3, nullptr);
  EXPECT_EQ(row3->y1, 7);
  EXPECT_EQ(LinesOf(pic, 0xFF0000), 10);  // b blue
  EXPECT_EQ(LinesOf(pic, 0x008000), 10);  // d green
  EXPECT_EQ(s->ArithResult.ResLambda, 7);  // only two profiles set it
}

// Wavelength checks, |lambda - mean| / lambda: 1.5406/1.5418 differ from
// their mean by 0.0006 / 1.5406 = 3.9e-4, 1.5406/1.7890 by 0.1242 / 1.5406
// = 0.0806 and 0.1242 / 1.7890 = 0.0694.
TEST_F(Multi, WavelengthsMustBeGivenAndAgree) {
  struct Case {
    std::vector<float> lambdas;
    std::string text, title;
  };
  const std::vector<Case> cases = {
      {{1.5406f, 1.5418f}, "", ""},
      {{1.5406f, 1.7890f},
       "Profiles collected with radiation of different \n"
       "wavelengths cannot be displayed on the same figure.",
       "Error"},
      {{1.54f, 0.0f}, "Undefined wave length for profile in buffer b", "Warning"},
      {{0.0f, 0.0f, 1.54f}, "Undefined wave length for profile in buffer a", "Warning"},
  };
  for (const Case& c : cases) {
    s = std::make_unique<ProfileStore>();
    ui.calls.clear();
    pic.clearOps();
    std::initializer_list<int> none{};
    Tick(*s, none);
    for (std::size_t k = 0; k < c.lambdas.size(); ++k)
      Fill(*s, static_cast<int>(k) + 1, 5, 10 + k, 1, [](int i) { return 1.0f * i; },
           c.lambdas[k]);
    s->NSelected = static_cast<std::int16_t>(c.lambdas.size());
    const bool drawn = DrawSelectedProfiles(*s, ui, pic, legend, StoreSelection(*s)).has_value();
    SCOPED_TRACE(c.text);
    EXPECT_EQ(drawn, c.text.empty());
    if (c.text.empty()) {
      EXPECT_TRUE(ui.calls.empty());
      EXPECT_FLOAT_EQ(s->ArithResult.ResLambda, 1.5412f);
      continue;
    }
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].text, c.text);
    EXPECT_EQ(ui.calls[0].title, c.title);
    EXPECT_EQ(ui.calls[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(pic.ops.empty());  // nothing drawn
    // The window and the working copies were made before the checks.
    EXPECT_EQ(s->Plot.PlotXMin.v, 10.0);
    EXPECT_EQ(s->Buf[1].NPtsTemp, 5);
  }
}

TEST_F(Multi, ChannelsAndTwoThetaDoNotMix) {
  Fill(
      *s, 1, 100, 1, 1, [](int i) { return 1.0f * i; }, 1.54056f,
      FileFormat::Cps120);  // CPS-120 channels
  Fill(
      *s, 2, 100, 10, 0.1, [](int i) { return 1.0f * i; }, 1.54056f, FileFormat::TwoColumns);
  Tick(*s, {1, 2});
  EXPECT_FALSE(DrawSelectedProfiles(*s, ui, pic, legend, StoreSelection(*s)).has_value());
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text,
            "Error!!\nProfiles in 2-theta cannot co-exsist with profiles in 'channels'.\n"
            "Change 'channel' units in 2-theta units prior to any common displaying.");
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_TRUE(pic.ops.empty());

  // Two channel profiles: the caption is "Channel".
  ui.calls.clear();
  s->Buf[2].SetFormat(FileFormat::Cps120);
  Draw();
  const CanvasOp* caption = pic.findText("Channel");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->x1, 101);
  EXPECT_EQ(caption->y1, 9);
  EXPECT_EQ(pic.findText("2q"), nullptr);
}

TEST_F(Multi, CardsWidenTheWindowOnlyWithoutProfiles) {
  Fill(*s, 1, 71, 10, 1, [](int /*i*/) { return 50.0f; });  // 10..80
  // A card of 5 reflections at 5, 33.75, 62.5, 91.25, 120 with intensity 100.
  Fill(
      *s, 2, 5, 5, 28.75, [](int /*i*/) { return 100.0f; }, 1.54056f, FileFormat::IcddCard);
  Tick(*s, {1, 2});
  Draw();
  EXPECT_EQ(s->Plot.PlotXMin.v, 10.0);
  EXPECT_EQ(s->Plot.PlotXMax.v, 80.0);
  EXPECT_EQ(s->Plot.PlotYMax.v, 50.0);
  // Inside the window only 33.75 and 62.5; their tops (100 counts) rise
  // above the plot area (50 counts at 86.25 mm), so no stick is drawn.
  EXPECT_EQ(LinesOf(pic, 0xFF0000), 0);

  // Two cards alone make the window of their own extents.
  pic.clearOps();
  Fill(
      *s, 3, 3, 20, 10, [](int i) { return 10.0f * i; }, 1.54056f, FileFormat::IcddCard);
  Tick(*s, {2, 3});
  Draw();
  EXPECT_EQ(s->Plot.PlotXMin.v, 5.0);
  EXPECT_EQ(s->Plot.PlotXMax.v, 120.0);
  EXPECT_EQ(s->Plot.PlotYMax.v, 100.0);
  // Every stick starts on the axis (15 mm) and rises by YScale x intensity.
  std::vector<CanvasOp> blue;
  for (const CanvasOp& op : pic.lines())
    if (op.color == 0xFF0000) blue.push_back(op);
  ASSERT_EQ(blue.size(), 5u);
  EXPECT_NEAR(blue[1].x1, 20 + 28.75 * 95 / 115, 1e-9);
  EXPECT_EQ(blue[1].y1, 15);
  EXPECT_NEAR(blue[1].y2, 86.25, 1e-9);
  EXPECT_EQ(LinesOf(pic, 0x0000FF), 3);  // c red
}

TEST_F(Multi, KeptWorkingProfilesAreDrawnAsTheyStand) {
  Fill(*s, 1, 11, 10, 1, [](int /*i*/) { return 10.0f; });
  Fill(*s, 2, 11, 10, 1, [](int /*i*/) { return 20.0f; });
  Tick(*s, {1, 2});
  Draw();
  pic.clearOps();
  // The arithmetic window has replaced a's working profile by 4 points.
  s->Buf[1].NPtsTemp = 4;
  s->KeepTemp = True;
  Draw();
  EXPECT_EQ(LinesOf(pic, 0xFF00FF), 3);
  EXPECT_EQ(s->Buf[1].NPtsTemp, 4);
}

// Profiles of zero counts leave the window no y span (0 to 0): the frame is
// refused, and the figure and its printout each tell it once.
TEST_F(Multi, ZeroProfilesTellTheNullWindowOnceOnScreenAndOnPaper) {
  Fill(*s, 1, 11, 10, 1, [](int /*i*/) { return 0.0f; });
  Fill(*s, 2, 11, 10, 1, [](int /*i*/) { return 0.0f; });
  Tick(*s, {1, 2});
  MultiState st;
  MultiLoad(*s, st);
  MultiFigureDrawn(st, Draw());
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(ui.lastMessage()->text, kNullWindowMessage);
  EXPECT_EQ(LinesOf(pic, 0xFF00FF), 0);

  ui.clear();
  std::vector<CanvasOp> ops;
  ui.printer = KeepingPrinter(ops);
  MultiPrint(*s, ui, st);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->text, kNullWindowMessageReurn);
}

// ---- The band zoom of the Multiprofile window ----

class Band : public Multi {
 public:
  MultiState st;
  void SetUp() override {
    Example(*s, 1);
    Fill(*s, 3, 3501, 10, 0.02, [](int /*i*/) { return 100.0f; });
    Tick(*s, {1, 3});
    MultiLoad(*s, st);
    MultiFigureDrawn(st, Draw());
  }
  bool On(MultiButton k) const { return st.view.isOn(k); }
};

TEST_F(Band, WorkedExampleReleasesAndOpensTheZoom) {
  MultiZoom(*s, st);
  for (MultiButton k : {MultiButton::Mod, MultiButton::Print, MultiButton::Bitmap,
                        MultiButton::Save, MultiButton::Main})
    EXPECT_FALSE(On(k));
  EXPECT_TRUE(On(MultiButton::Zoom));
  EXPECT_TRUE(st.view.shape.visible);
  EXPECT_EQ(st.view.pointer, Pointer::Cross);

  // Read-out at (60, 50): 10 + (60 - 20) x 70/95 and (50 - 15)/0.01425,
  // unrounded.
  MultiMouseMove(*s, st, ".", 0, 60, 50);
  EXPECT_EQ(st.view.xReadout, "x = 39.4736842105263");
  EXPECT_EQ(st.view.yReadout, "y = 2456.14035087719");
  MultiMouseDown(*s, st, 1, 40, 70);
  MultiMouseMove(*s, st, ".", 1, 90, 30);
  // The band reaches from its top down to the axis whatever the mouse does.
  EXPECT_DOUBLE_EQ(st.view.shape.width, 50);
  EXPECT_DOUBLE_EQ(st.view.shape.height, 55);
  MultiMouseUp(*s, st, ".", 1, 90, 30);
  EXPECT_TRUE(st.view.selectionConfirmVisible);
  EXPECT_EQ(st.view.xmin, "xmin 24.737");
  EXPECT_EQ(st.view.xmax, "xmax 61.579");
  EXPECT_FLOAT_EQ(st.SelYtop, 3859.6492f);  // (70 - 15) / 0.01425

  ASSERT_TRUE(MultiSelectionOk(*s, st));
  EXPECT_TRUE(On(MultiButton::Zoom));
  EXPECT_TRUE(On(MultiButton::Mod));
  EXPECT_TRUE(On(MultiButton::Main));
  EXPECT_FALSE(On(MultiButton::Print));
  EXPECT_FALSE(On(MultiButton::Save));
  EXPECT_FALSE(On(MultiButton::Bitmap));
  EXPECT_FALSE(st.view.shape.visible);

  // The zoomed figure: 1842 points of each buffer inside 24.737..61.579
  // (24.74 .. 61.56 in steps of 0.02), so 1841 segments each.
  RecordingCanvas zoom(kTallFigureScale);
  const int last = TakeMultiprofileZoomBuffer(*s);
  EXPECT_EQ(last, 3);  // the last shown buffer
  EXPECT_EQ(s->CurBuf, 3);
  DrawMultiprofileZoom(*s, ui, zoom, st.figure, last, st.SelXmin, st.SelXmax, st.SelYtop);
  EXPECT_EQ(LinesOf(zoom, 0xFF00FF), 1841);
  EXPECT_EQ(LinesOf(zoom, 0x0000FF), 1841);
  EXPECT_FLOAT_EQ(s->Plot.ZoomXMin, 24.737f);
  EXPECT_FLOAT_EQ(s->Plot.ZoomXMax, 61.579f);
  EXPECT_EQ(s->Plot.ZoomYMin, 0.0f);
  EXPECT_FLOAT_EQ(s->Plot.ZoomYMax, 3859.6492f);
  EXPECT_NEAR(s->Plot.XScale.v, 95 / (static_cast<double>(61.579f) - 24.737f), 1e-9);

  // Undo Zoom gives the commands and the figure's geometry back.
  MultiZoomUndone(*s, st, ",");
  for (int k = 0; k < kMultiButtons; ++k) EXPECT_TRUE(st.view.enabled[k]) << k;
  EXPECT_NEAR(s->Plot.XScale.v, 95.0 / 70, 1e-12);
  EXPECT_EQ(st.view.xmin, "xmin 10");
  EXPECT_EQ(st.view.xmax, "xmax 80");
}

TEST_F(Band, PressesOutsideAndEmptyBandsOfferNoOk) {
  MultiZoom(*s, st);
  // Left of the plot area: ignored, the release does nothing.
  MultiMouseDown(*s, st, 1, 10, 50);
  MultiMouseUp(*s, st, ".", 1, 60, 50);
  EXPECT_FALSE(st.view.selectionConfirmVisible);
  EXPECT_EQ(st.OutOfPlot, False);
  EXPECT_EQ(st.view.xmin, "xmin 10");
  // Below the axis: the same.
  MultiMouseDown(*s, st, 1, 50, 10);
  MultiMouseUp(*s, st, ".", 1, 60, 50);
  EXPECT_FALSE(st.view.selectionConfirmVisible);
  // Right of the plot area: taken at PlotRight, no width.
  MultiMouseDown(*s, st, 1, 118, 50);
  EXPECT_DOUBLE_EQ(st.view.shape.left, 115);
  MultiMouseUp(*s, st, ".", 1, 118, 50);
  EXPECT_FALSE(st.view.selectionConfirmVisible);
  // A released band shows its bounds with the system's separator.
  MultiMouseDown(*s, st, 1, 40, 70);
  MultiMouseUp(*s, st, ",", 1, 90, 70);
  EXPECT_TRUE(st.view.selectionConfirmVisible);
  EXPECT_EQ(st.view.xmin, "xmin 24,737");
  EXPECT_EQ(st.view.xmax, "xmax 61,579");
  // Dragged leftwards: no OK either; the zoom stays armed.
  MultiMouseDown(*s, st, 1, 60, 50);
  MultiMouseUp(*s, st, ".", 1, 40, 50);
  EXPECT_FALSE(st.view.selectionConfirmVisible);
  EXPECT_EQ(st.ZoomArmed, True);
  EXPECT_FALSE(MultiSelectionOk(*s, st));
  // Within 0.001 of PlotLeft the band starts at PlotXMin; beyond the last
  // abscissa it ends at PlotXMax.
  MultiMouseDown(*s, st, 1, 20.0005, 50);
  MultiMouseUp(*s, st, ".", 1, 130, 50);
  EXPECT_TRUE(st.view.selectionConfirmVisible);
  EXPECT_EQ(st.SelXmin, 10.0f);
  EXPECT_EQ(st.SelXmax, 80.0f);
  MultiSelectionCancel(*s, st);
  for (int k = 0; k < kMultiButtons; ++k) EXPECT_TRUE(st.view.enabled[k]) << k;
  EXPECT_EQ(st.ZoomArmed, False);
}

TEST_F(Band, TopIsMeasuredFromTheZeroLine) {
  // A figure from -100 to 1000: YScale 71.25/1100, YZero 15 + 100 x YScale
  // = 21.4773; a band top at 50 mm is 440.35 counts, not 540.35.
  Fill(*s, 1, 11, 10, 1, [](int i) { return i == 1 ? -100.0f : 1000.0f; });
  Fill(*s, 3, 11, 10, 1, [](int /*i*/) { return 0.0f; });
  pic.clearOps();
  MultiLoad(*s, st);
  s->CurBuf = 1;
  MultiFigureDrawn(st, Draw());
  MultiZoom(*s, st);
  MultiMouseDown(*s, st, 1, 40, 50);
  MultiMouseUp(*s, st, ".", 1, 80, 50);
  EXPECT_NEAR(st.SelYtop, 440.35, 0.01);
}

TEST_F(Band, MoreThanTwoProfilesKeepArithmeticOff) {
  Fill(*s, 5, 11, 10, 1, [](int /*i*/) { return 1.0f; });
  Tick(*s, {1, 3, 5});
  MultiLoad(*s, st);
  EXPECT_FALSE(On(MultiButton::Mod));
  MultiFigureDrawn(st, Draw());
  MultiZoom(*s, st);
  MultiMouseDown(*s, st, 1, 40, 70);
  MultiMouseUp(*s, st, ".", 1, 90, 70);
  ASSERT_TRUE(MultiSelectionOk(*s, st));
  EXPECT_FALSE(On(MultiButton::Mod));
  MultiZoomUndone(*s, st, ".");
  EXPECT_FALSE(On(MultiButton::Mod));
  MultiMainMenu(*s);
  EXPECT_EQ(s->NSelected, 1);
}

TEST_F(Band, PrintDrawsEveryProfileInItsColourOnPaper) {
  std::vector<CanvasOp> ops;
  ui.printer = KeepingPrinter(ops);
  MultiPrint(*s, ui, st);
  int magenta = 0, red = 0;
  const CanvasOp* first = nullptr;
  for (const CanvasOp& op : ops) {
    if (op.kind != CanvasOp::Line) continue;
    if (op.color == 0xFF00FF) {
      if (!first) first = &op;
      ++magenta;
    }
    if (op.color == 0x0000FF) ++red;
  }
  EXPECT_EQ(magenta, 3500);
  EXPECT_EQ(red, 3500);
  // Paper: PlotLeft 95, PlotBottom 130, intensity 0 on the axis and the
  // second point (1.428571 counts) YScale = 71.25/5000 higher.
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->x1, 95, 1e-9);
  EXPECT_NEAR(first->y1, 130, 1e-9);
  EXPECT_NEAR(first->x2, 95 + 0.02 * 95 / 70, 1e-5);
  EXPECT_NEAR(first->y2, 130 - 5000.0 / 3500 * 71.25 / 5000, 1e-6);
  // The screen geometry is back.
  EXPECT_EQ(s->Plot.PlotLeft.v, 20);
  EXPECT_NEAR(s->Plot.XScale.v, 95.0 / 70, 1e-12);

  // A cancelled dialog prints nothing.
  ui.printer = nullptr;
  MultiPrint(*s, ui, st);
  EXPECT_NEAR(s->Plot.XScale.v, 95.0 / 70, 1e-12);
}

TEST_F(Band, PrintColoursFollowTheBuffer) {
  Fill(*s, 2, 11, 10, 1, [](int /*i*/) { return 10.0f; });
  Fill(*s, 5, 11, 10, 1, [](int /*i*/) { return 20.0f; });
  Tick(*s, {2, 5});
  MultiFigureDrawn(st, Draw());
  std::vector<CanvasOp> ops;
  ui.printer = KeepingPrinter(ops);
  MultiPrint(*s, ui, st);
  int blue = 0, cyan = 0;
  for (const CanvasOp& op : ops) {
    if (op.kind != CanvasOp::Line) continue;
    blue += op.color == 0xFF0000;
    cyan += op.color == 0xFFFF00;
  }
  EXPECT_EQ(blue, 10);
  EXPECT_EQ(cyan, 10);
}

TEST_F(Band, SaveStoresAWholeProfileOfTheFigureOnly) {
  ProfileBuffer& c = s->Buf[3];
  c.Title = FixedTitle("keep this title");
  // The working profile of c has become 3 points (e.g. by the arithmetic).
  c.NPtsTemp = 3;
  c.XTemp[1] = Cell(20.0f), c.XTemp[2] = Cell(21.0f), c.XTemp[3] = Cell(22.0f);
  c.YTemp[1] = Cell(200000.0f), c.YTemp[2] = Cell(150000.0f), c.YTemp[3] = Cell(300000.0f);

  const BufferMask targets = MultiprofileSaveTargets(*s);
  EXPECT_TRUE(targets[1]);
  EXPECT_FALSE(targets[2]);
  EXPECT_TRUE(targets[3]);

  // A buffer outside the figure is refused.
  Fill(*s, 2, 5, 1, 1, [](int /*i*/) { return 1.0f; });
  EXPECT_FALSE(MultiSave(*s, ui, 2));
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(s->Buf[2].NPtsPerm, 5);

  ASSERT_TRUE(MultiSave(*s, ui, 3));
  EXPECT_EQ(c.NPtsPerm, 3);
  EXPECT_EQ(c.XPerm[3].v, 22.0);
  EXPECT_EQ(c.XPerm[4].v, 0.0);  // the old points beyond are gone
  EXPECT_EQ(c.YPerm[4].v, 0.0);
  EXPECT_EQ(c.YMinPerm.v, 150000.0);  // true extents, also above 100000
  EXPECT_EQ(c.YMaxPerm.v, 300000.0);
  EXPECT_EQ(c.XMinPerm.v, 20.0);
  EXPECT_EQ(c.XMaxPerm.v, 22.0);
  EXPECT_EQ(c.YMaxTemp.v, 300000.0);
  EXPECT_EQ(c.Title, FixedTitle("keep this title"));

  // An empty working profile is not saved over the buffer.
  ui.calls.clear();
  s->Buf[1].NPtsTemp = 0;
  EXPECT_FALSE(MultiSave(*s, ui, 1));
  EXPECT_EQ(s->Buf[1].NPtsPerm, 3501);
  EXPECT_EQ(s->Buf[1].YMaxPerm.v, 5000.0);
  ASSERT_EQ(ui.calls.size(), 1u);
}

TEST_F(Multi, ZoomLeavesOutHighSegmentsButNotCardSticks) {
  // a: 10..20 at 10 counts with a spike of 1000 at 15; b: a card with
  // reflections of 1000 at 12, 15 and 18.
  Fill(*s, 1, 11, 10, 1, [](int i) { return i == 6 ? 1000.0f : 10.0f; });
  Fill(
      *s, 2, 3, 12, 3, [](int /*i*/) { return 1000.0f; }, 1.54056f, FileFormat::IcddCard);
  Tick(*s, {1, 2});
  const MultiFigure f = Draw();
  RecordingCanvas zoom(kTallFigureScale);
  // Up to 100 counts: YScale 0.7125, the spike's ends lie at 727.5 mm.
  DrawMultiprofileZoom(*s, ui, zoom, f, TakeMultiprofileZoomBuffer(*s), 10, 20, 100);
  EXPECT_EQ(LinesOf(zoom, 0xFF00FF), 8);
  std::vector<CanvasOp> sticks;
  for (const CanvasOp& op : zoom.lines())
    if (op.color == 0xFF0000) sticks.push_back(op);
  ASSERT_EQ(sticks.size(), 3u);
  EXPECT_NEAR(sticks[1].x1, 20 + 5 * 9.5, 1e-9);
  EXPECT_EQ(sticks[1].y1, 15);
  EXPECT_NEAR(sticks[1].y2, 15 + 1000 * 0.7125, 1e-9);
  EXPECT_EQ(s->CurBuf, 2);
}

// ---- The Zoom window ----

class Zoom : public Band {
 public:
  ZoomState z;
  RecordingCanvas zoom{kTallFigureScale};
  // Opens the zoom of the worked band 24.737..61.579 x 0..3859.649 on the
  // last shown buffer.
  void Open(int last) {
    Tick(*s, {1, last});
    MultiFigureDrawn(st, Draw());
    z.b = TakeMultiprofileZoomBuffer(*s);
    DrawMultiprofileZoom(*s, ui, zoom, st.figure, z.b, 24.737f, 61.579f, 3859.6492f);
    const ProfileBuffer& p = s->Buf[z.b];
    ZoomFigureDrawn(*s, z, p.XPerm[2].f() - p.XPerm[1].f());
  }
};

TEST_F(Zoom, ReadOutOfATwoThetaProfile) {
  Open(3);
  EXPECT_EQ(z.b, 3);
  ASSERT_TRUE(z.figValid);
  ZoomMouseMove(*s, z, ".", 60, 50);
  // Computed with 32-bit floats: x = 24.737 + 40 x 36.842/95 = 40.24942,
  // y = 35 / (71.25/3859.649) = 1895.968, d = 1.54056 / (2 sin 20.1247) = 2.2388.
  EXPECT_EQ(z.CurX, "40.249");
  EXPECT_EQ(z.Cur2Theta, "40.249");
  EXPECT_EQ(z.view.xPosReadout, "X-pos = 40.249");
  EXPECT_EQ(z.view.intensityReadout, "1895.97");
  EXPECT_EQ(z.view.dReadout, "d = 2.2388");
  EXPECT_DOUBLE_EQ(z.view.cursorLineX, 60);
  // With "," as separator.
  ZoomMouseMove(*s, z, ",", 60, 50);
  EXPECT_EQ(z.view.xPosReadout, "X-pos = 40,249");
  EXPECT_EQ(z.view.dReadout, "d = 2,2388");
  // Clamped to the plot area: the left edge is ZoomXMin.
  ZoomMouseMove(*s, z, ".", 0, 200);
  EXPECT_EQ(z.view.xPosReadout, "X-pos = 24.737");
}

TEST_F(Zoom, ChannelProfilesShowTheChannelOrTheCalibrated2Theta) {
  // Channels 0..950 in steps of 1 (format 4): a cursor at 70 mm is channel
  // 500 (XScale 0.1 mm per channel).
  s = std::make_unique<ProfileStore>();
  Fill(
      *s, 4, 951, 0, 1, [](int /*i*/) { return 10.0f; }, 1.54056f, FileFormat::Cps120);
  Fill(
      *s, 5, 951, 0, 1, [](int /*i*/) { return 20.0f; }, 1.54056f, FileFormat::Cps120);
  Tick(*s, {4, 5});
  MultiLoad(*s, st);
  MultiFigureDrawn(st, Draw());
  z.b = TakeMultiprofileZoomBuffer(*s);
  DrawMultiprofileZoom(*s, ui, zoom, st.figure, z.b, 0, 950, 20);
  ZoomFigureDrawn(*s, z, 1.0f);
  ZoomMouseMove(*s, z, ".", 70, 50);
  EXPECT_EQ(z.view.xPosReadout, "X-pos = 500");
  EXPECT_EQ(z.view.dReadout, "d = 0");
  std::optional<ZoomPick> pick = ZoomPickPeak(*s, ui, z, zoom);
  ASSERT_TRUE(pick.has_value());
  EXPECT_EQ(s->Buf[5].PeakPos[1], "500");
  EXPECT_EQ(s->Buf[5].PeakChan[1], "500");
  EXPECT_EQ(s->Buf[5].PeakD[1], "0");
  EXPECT_EQ(pick->x, 500);

  // Calibrated: 2-theta = 10 + 0.02 x channel, 20 at channel 500, and d =
  // 1.54056 / (2 sin 10°) = 4.4359.
  s->Buf[5].CalCoef[1] = 10;
  s->Buf[5].CalCoef[2] = 0.02;
  ZoomMouseMove(*s, z, ".", 70, 50);
  EXPECT_EQ(z.view.xPosReadout, "X-pos = 20");
  EXPECT_EQ(z.CurX, "500");
  EXPECT_EQ(z.view.dReadout, "d = 4.4359");
  pick = ZoomPickPeak(*s, ui, z, zoom);
  ASSERT_TRUE(pick.has_value());
  EXPECT_EQ(s->Buf[5].PeakPos[2], "20");
  EXPECT_EQ(s->Buf[5].PeakChan[2], "500");
  EXPECT_EQ(pick->x, 500);  // the list of a channel buffer stands in channels
}

TEST_F(Zoom, IntensityComesFromTheLastBracketingPair) {
  Open(3);
  ProfileBuffer& c = s->Buf[3];
  c.NPtsTemp = 4;
  c.XTemp[1] = Cell(30.0f), c.XTemp[2] = Cell(40.0f), c.XTemp[3] = Cell(50.0f),
  c.XTemp[4] = Cell(60.0f);
  c.YTemp[1] = Cell(5.0f), c.YTemp[2] = Cell(7.0f), c.YTemp[3] = Cell(3.0f),
  c.YTemp[4] = Cell(1.0f);
  z.cur2ThetaValue = 40;  // on point 2: the pairs (1,2) and (2,3) bracket it
  EXPECT_EQ(IntensityAtX(*s, z), 7.0f);
  z.cur2ThetaValue = 55;
  EXPECT_EQ(IntensityAtX(*s, z), 3.0f);
  z.cur2ThetaValue = 70;
  EXPECT_EQ(IntensityAtX(*s, z), 0.0f);
}

TEST_F(Zoom, PickFilesThePeakAndMarksIt) {
  Open(3);  // c holds 100 counts everywhere
  // Before any read-out there is nothing to file.
  EXPECT_FALSE(ZoomPickPeak(*s, ui, z, zoom).has_value());
  EXPECT_EQ(s->Buf[3].NPeaks, 0);

  ZoomMouseMove(*s, z, ".", 60, 50);
  zoom.clearOps();
  const std::optional<ZoomPick> pick = ZoomPickPeak(*s, ui, z, zoom);
  ASSERT_TRUE(pick.has_value());
  const ProfileBuffer& c = s->Buf[3];
  EXPECT_EQ(c.NPeaks, 1);
  EXPECT_EQ(c.PeakPos[1], "40.249");
  EXPECT_EQ(c.PeakD[1], "2.2388");
  EXPECT_EQ(c.PeakInt[1], "100");
  // "  1)", then position, d and intensity in 8 columns each with their
  // points in columns 4, 4 and 7, one blank between.
  EXPECT_EQ(pick->line, "  1) 40.249    2.2388    100  \r\n");
  EXPECT_EQ(pick->b, 3);
  // The red mark from Y + 3 up to Y + 13: X = 20 + XScale (40.249 - 24.737),
  // Y = 15 + 100 x 71.25/3859.649.
  const std::vector<CanvasOp> lines = zoom.lines();
  ASSERT_EQ(lines.size(), 1u);
  const double X = 20 + 95 / (61.579f - 24.737f) * (40.249f - 24.737f);
  const double Y = 15 + 100 * 71.25 / 3859.6492f;
  EXPECT_EQ(lines[0].color, kRed);
  EXPECT_NEAR(lines[0].x1, X, 1e-4);
  EXPECT_NEAR(lines[0].y1, Y + 3, 1e-4);
  EXPECT_NEAR(lines[0].y2, Y + 13, 1e-4);

  // A full list takes no 101st peak.
  s->Buf[3].NPeaks = 100;
  ui.calls.clear();
  EXPECT_FALSE(ZoomPickPeak(*s, ui, z, zoom).has_value());
  EXPECT_EQ(s->Buf[3].NPeaks, 100);
  ASSERT_EQ(ui.calls.size(), 1u);
  EXPECT_EQ(ui.calls[0].title, "Warning");
}

TEST_F(Zoom, NegativeMinimumReadsFromTheZeroLine) {
  // Zoom over -100..1000: YZero = 15 + 100 x 71.25/1100 = 21.4773.
  Fill(*s, 3, 3501, 10, 0.02, [](int i) { return i == 1 ? -100.0f : 100.0f; });
  Open(3);
  DrawMultiprofileZoom(*s, ui, zoom, st.figure, z.b, 24.737f, 61.579f, 1000);
  ZoomFigureDrawn(*s, z, 0.02f);
  // 50 mm is (50 - 21.4773) x 1100/71.25 = 440.35 counts.
  ZoomMouseMove(*s, z, ".", 60, 50);
  EXPECT_EQ(z.view.intensityReadout, "440.35");
}

TEST(ZoomClose, UndoClearsTheArithmeticResultAndReturnRestoresTheScales) {
  auto s = std::make_unique<ProfileStore>();
  ArithResultData& r = s->ArithResult;
  r.ResNPts = 9000;  // more than a profile holds
  r.ResY[8000] = 5;
  r.ResX[3] = 7;
  r.ResLambda = 1.5412f;
  r.ResYMax = 77;
  s->ZoomMode = True;
  ZoomUndo(*s);
  EXPECT_EQ(r.ResNPts, 0);
  EXPECT_EQ(r.ResY[8000], 0);
  EXPECT_EQ(r.ResX[3], 0);
  EXPECT_EQ(r.ResXEnd, 1);
  EXPECT_EQ(r.ResYMax, 1);
  EXPECT_EQ(r.ResLambda, 1.5412f);
  EXPECT_EQ(s->ZoomMode, False);

  s->Plot.SavedXScale = 1.5f;
  s->Plot.SavedYScale = 0.25f;
  s->Plot.XScale = 9.0;
  s->ZoomMode = True;
  ZoomReturn(*s);
  EXPECT_EQ(s->Plot.XScale.v, 1.5);
  EXPECT_EQ(s->Plot.YScale.v, 0.25);
  EXPECT_EQ(s->ZoomMode, False);
}

}  // namespace
}  // namespace torvel
