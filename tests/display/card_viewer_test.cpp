// The card viewer's model: the stick figure read from a recording canvas,
// the crystal data texts, the cursor read-out, the reflection list and the
// printed page, and the cards it cannot draw.
#include <gtest/gtest.h>

#include <memory>

#include "display/card_viewer.h"
#include "display/recording_canvas.h"
#include "shell/dispatch.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::ScriptedUi;

// A4 portrait in millimetres, y downward.
constexpr UserScale kPage{0, 0, 56.6929, 56.6929, false, 210, 297};

// A small cubic card at lambda 1.54056 (a = 4, Pm-3m). The 2-theta values
// are the reader's, 2 asin(lambda / 2d) in degrees; python3, independently:
// 2*degrees(asin(1.54056/(2*d))) gives 22.2056092, 31.6065003, 38.9677044
// and 66.0044473 for d = 4, 2.82843, 2.3094 and 1.41421 (the reader's
// single-precision steps differ in the 6th decimal at most).
void FillCard(ProfileBuffer& p) {
  struct R { float d; double I; float h, k, l; double tt; };
  const R r[] = {{4.0f, 15, 1, 0, 0, 22.205609234589613},
                 {2.82843f, 100, 1, 1, 0, 31.60650358975635},
                 {2.3094f, 130, 1, 1, 1, 38.9677076486356},
                 {1.41421f, 20, 2, 2, 0, 66.00445161071062}};
  p.SetFormat(FileFormat::IcddCard);
  p.Title = FixedTitle("Invented cubic test phase");
  p.CardCell = {0, 4.0f, 0, 0, 0, 0, 0};
  p.CardSpaceGroup = "Pm-3m";
  p.Lambda = 1.54056f;
  p.NPtsPerm = 4;
  for (int i = 1; i <= 4; ++i) {
    const R& x = r[i - 1];
    p.CardD[i] = x.d;
    p.CardH[i] = x.h;
    p.CardK[i] = x.k;
    p.CardL[i] = x.l;
    p.YPerm[i] = x.I;
    p.XPerm[i] = x.tt;
  }
  p.YMinPerm = 15.0;
  p.YMaxPerm = 130.0;
  CopyPermToTemp(p);
}

// A page that hands its operations over when the print command drops it.
struct KeptCanvas : RecordingCanvas {
  explicit KeptCanvas(std::vector<CanvasOp>& to) : RecordingCanvas(kPage), out(to) {}
  ~KeptCanvas() override { out = ops; }
  std::vector<CanvasOp>& out;
};

class CardViewer : public ::testing::Test {
 protected:
  std::unique_ptr<ProfileStore> s = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  ProfileBuffer& card() { return s->Buf[2]; }
  void SetUp() override { FillCard(card()); }
};

// The window 17.2056..71.0044 (the first and last 2-theta -/+ 5, single
// precision), x scale 99 / 53.7988 = 1.8401884, y scale 28.5 / 120 =
// 0.2375. Stick X = 13 + 1.8401884 (2-theta - 17.2056084), top = 10 +
// 0.2375 I (python3 with float32 through struct).
TEST_F(CardViewer, SticksStandOnThePlotBottomInRed) {
  RecordingCanvas pic(kSmallScale);
  CardFigure fig;
  const CardFigureTexts t = DrawCardPeaks(ui.separator, pic, card(), fig);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_TRUE(fig.drawn);
  EXPECT_FLOAT_EQ(fig.xmin, 17.205608f);
  EXPECT_FLOAT_EQ(fig.xmax, 71.004448f);
  EXPECT_FLOAT_EQ(fig.scales.XScale, 1.8401884f);
  EXPECT_FLOAT_EQ(fig.scales.YScale, 0.2375f);
  EXPECT_EQ(t.xmin, "xmin = 17.206");
  EXPECT_EQ(t.xmax, "xmax = 71.004");
  EXPECT_EQ(t.wavelength, "  l = 1.54056");

  std::vector<CanvasOp> red;
  for (const CanvasOp& op : pic.lines())
    if (op.color == kRed) red.push_back(op);
  struct Stick { double x, top; };
  // Intensity 130 rises to 40.875, above the plot top at 40: not cut.
  const Stick want[] = {{22.2009435, 13.5625}, {39.5003601, 33.75}, {53.0463623, 40.875},
                        {102.7990645, 14.75}};
  ASSERT_EQ(red.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(red[i].x1, want[i].x, 1e-5) << i;
    EXPECT_NEAR(red[i].x2, want[i].x, 1e-5) << i;
    EXPECT_DOUBLE_EQ(red[i].y1, 10) << i;
    EXPECT_NEAR(red[i].y2, want[i].top, 1e-5) << i;
  }
  // The small frame comes first: frame (3,2)-(115,43), then the axes.
  ASSERT_GT(pic.lines().size(), 6u);
  EXPECT_DOUBLE_EQ(pic.lines()[0].x1, 3);
  EXPECT_DOUBLE_EQ(pic.lines()[0].y1, 2);
  EXPECT_EQ(pic.lines()[0].color, kBlack);
}

TEST_F(CardViewer, ReflectionsOutsideTheWindowAreNotDrawn) {
  // A 2-theta moved beyond xmax after the window was taken.
  card().XTemp[2] = 80.0;
  RecordingCanvas pic(kSmallScale);
  CardFigure fig;
  DrawCardPeaks(ui.separator, pic, card(), fig);
  int red = 0;
  for (const CanvasOp& op : pic.lines()) red += op.color == kRed;
  EXPECT_EQ(red, 3);
}

TEST_F(CardViewer, CrystalDataUnderBothSeparators) {
  ProfileBuffer& p = card();
  // The help text's example card: alpha and gamma not given.
  p.CardCell = {0, 26.91f, 16.62f, 26.23f, 0, 91.4f, 0};
  p.CardSpaceGroup = "C2/c";
  CardCrystalTexts dot = CardCrystalData(p, ".");
  EXPECT_EQ(dot.cell, (std::array<std::string, 6>{"26.91", "16.62", "26.23", "", "91.4", ""}));
  EXPECT_EQ(dot.spaceGroup, "C2/c");
  EXPECT_EQ(dot.title.size(), 80u);
  EXPECT_EQ(dot.title.substr(0, 25), "Invented cubic test phase");
  CardCrystalTexts comma = CardCrystalData(p, ",");
  EXPECT_EQ(comma.cell,
            (std::array<std::string, 6>{"26,91", "16,62", "26,23", "", "91,4", ""}));

  ui.separator = ",";
  RecordingCanvas pic(kSmallScale);
  CardFigure fig;
  const CardFigureTexts t = DrawCardPeaks(ui.separator, pic, p, fig);
  EXPECT_EQ(t.xmin, "xmin = 17,206");
  EXPECT_EQ(t.wavelength, "  l = 1,54056");
  // The frame's tick labels take the separator too: the window has whole
  // ticks only, so they stay plain.
  EXPECT_NE(pic.findText("20"), nullptr);
}

// Read-out: x = xmin + (X - 13) / 1.8401884, y = (Y - 10) / 0.2375,
// d = lambda / (2 sin(x / 2)). python3: at (60, 25) x = 42.7464717,
// y = 63.1578955, d = 1.54056 / (2 sin(21.3732358 deg)) = 2.1135884; at the
// left edge x = xmin, d = 1.54056 / (2 sin(8.6028042 deg)) = 5.1494904;
// at the top right x = xmax, y = 30 / 0.2375 = 126.3157895 and
// d = 1.54056 / (2 sin(35.5022241 deg)) = 1.3263891.
TEST_F(CardViewer, CursorReadoutClampsToThePlotArea) {
  RecordingCanvas pic(kSmallScale);
  CardFigure fig;
  DrawCardPeaks(ui.separator, pic, card(), fig);
  struct Case { double X, Y; const char* sep; const char* x; const char* y; const char* d; };
  const Case cases[] = {
      {60, 25, ".", "x = 42.7465", "y = 63.2", "d = 2.1136"},
      {60, 25, ",", "x = 42,7465", "y = 63,2", "d = 2,1136"},
      {0, 0, ".", "x = 17.2056", "y = 0", "d = 5.1495"},
      {13, 10, ".", "x = 17.2056", "y = 0", "d = 5.1495"},
      {200, 100, ".", "x = 71.0044", "y = 126.3", "d = 1.3264"},
  };
  for (const Case& c : cases) {
    std::optional<CardReadout> r = CardCursorReadout(card(), fig, c.X, c.Y, c.sep);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->xReadout, c.x) << c.X;
    EXPECT_EQ(r->yReadout, c.y) << c.X;
    EXPECT_EQ(r->dReadout, c.d) << c.X;
  }
}

TEST_F(CardViewer, ReflectionListLayout) {
  ProfileBuffer& p = card();
  // The example reflection (1 1 0), intensity 10, 2-theta 6.345, d 13.93:
  // indices in 3 columns each, two blanks, "  10", four blanks, the 2-theta
  // with its point in column 4 of 7, two blanks, d with its point in
  // column 3 of 7.
  p.CardH[1] = 1; p.CardK[1] = 1; p.CardL[1] = 0;
  p.YTemp[1] = 10.0; p.XTemp[1] = 6.3450164; p.CardD[1] = 13.93f;
  // Half to even on exact binary values: 12.25 -> 12.2, 10.0625 -> 10.062,
  // 0.15625 -> 0.1562; a negative index keeps its sign.
  p.CardH[2] = -1; p.CardK[2] = 2; p.CardL[2] = 0;
  p.YTemp[2] = 12.25; p.XTemp[2] = 10.0625; p.CardD[2] = 0.15625f;
  p.NPtsTemp = 2;
  EXPECT_EQ(CardReflectionList(p, "."),
            "  H   K   L  Intens.  2Theta     d \r\n"
            "  1   1   0    10      6.345  13.93  \r\n"
            " -1   2   0  12.2     10.062   0.1562\r\n");
  EXPECT_EQ(CardReflectionLine(p, 2, ","), " -1   2   0  12,2     10,062   0,1562\r\n");
  EXPECT_EQ(CardReflectionLine(p, 1, ","), "  1   1   0    10      6,345  13,93  \r\n");
}

TEST_F(CardViewer, PrintedPageInPortraitMillimetres) {
  s->CurBuf = 5;  // another buffer is current: the page is of buffer b
  const PlotGeometry before = s->Plot;
  s->Plot.XScale = 1.25;
  s->Plot.PlotBottom = 15.0;
  RecordingCanvas pic(kSmallScale);
  CardFigure fig;
  DrawCardPeaks(ui.separator, pic, card(), fig);
  RecordingCanvas prn(kPage);
  prn.printerFonts = {"Arial"};
  PrintCardPage(*s, ui.separator, prn, 2, fig);

  // The reflections lie 9.4 degrees apart, and the axis is still 2-theta.
  EXPECT_NE(prn.findText("2-theta"), nullptr);
  EXPECT_EQ(prn.findText("Channel"), nullptr);
  const CanvasOp* title = prn.findText(card().Title);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font, "Helvetica-narrow");
  EXPECT_DOUBLE_EQ(title->x1, 30);
  EXPECT_DOUBLE_EQ(title->y1, 25);

  // Paper frame at (20, 30): plot left 35, bottom 110, top 35; x scale
  // 95 / 53.7988396, y scale 71.25 / 120 = 0.59375. python3: sticks at
  // X = 43.8291867 (I 15 -> top 101.09375), 60.4296401 (I 100 -> 50.625);
  // I 130 would reach 32.8125 < 35 and is left out whole.
  std::vector<CanvasOp> sticks;
  for (const CanvasOp& op : prn.lines())
    if (op.x1 == op.x2 && op.x1 > 36 && op.y1 == 110 && op.y2 < 110 - 1.5) sticks.push_back(op);
  ASSERT_EQ(sticks.size(), 3u);
  EXPECT_NEAR(sticks[0].x1, 43.8291867, 1e-6);
  EXPECT_NEAR(sticks[0].y2, 101.09375, 1e-9);
  EXPECT_NEAR(sticks[1].x1, 60.4296401, 1e-6);
  EXPECT_NEAR(sticks[1].y2, 50.625, 1e-9);
  EXPECT_NEAR(sticks[2].y2, 110 - 0.59375 * 20, 1e-9);
  for (const CanvasOp& op : sticks) EXPECT_EQ(op.color, kBlack);

  // Crystal data at x = 145: b, c, alpha, beta, gamma are 0.
  struct Line { double y; const char* text; };
  for (Line l : {Line{40, "Crystal Data"}, Line{45, "a = 4 alpha =        "},
                 Line{50, "b =           beta  =        "},
                 Line{55, "c =           gamma =        "}, Line{60, "SpaceGroup = Pm-3m"},
                 Line{65, "Wave length =1.54056"}}) {
    const CanvasOp* op = prn.findText(l.text);
    ASSERT_NE(op, nullptr) << l.text;
    EXPECT_DOUBLE_EQ(op->x1, 145);
    EXPECT_DOUBLE_EQ(op->y1, l.y);
  }

  // The table: the header at (10, 130), rows of three from (0, 135), the
  // 2-theta cut (not rounded) to 3 decimals.
  const CanvasOp* header = prn.findText(kCardPrintHeader);
  ASSERT_NE(header, nullptr);
  EXPECT_DOUBLE_EQ(header->x1, 10);
  EXPECT_DOUBLE_EQ(header->y1, 130);
  const std::string row1 = "       "
                           "  1   0   0  15   4       22.205   "
                           "  1   1   0 100   2.8284  31.606   "
                           "  1   1   1 130   2.3094  38.967   ";
  const std::string row2 = "       "
                           "  2   2   0  20   1.4142  66.004   ";
  const CanvasOp* r1 = prn.findText(row1);
  const CanvasOp* r2 = prn.findText(row2);
  ASSERT_NE(r1, nullptr);
  ASSERT_NE(r2, nullptr);
  EXPECT_DOUBLE_EQ(r1->x1, 0);
  EXPECT_DOUBLE_EQ(r1->y1, 135);
  EXPECT_TRUE(r1->lineBreak);
  EXPECT_DOUBLE_EQ(r2->x1, 0);
  EXPECT_GT(r2->y1, 135);

  // The screen figures keep their geometry and the current buffer stays.
  EXPECT_EQ(s->CurBuf, 5);
  EXPECT_DOUBLE_EQ(s->Plot.XScale.v, 1.25);
  EXPECT_DOUBLE_EQ(s->Plot.PlotBottom.v, 15);
  EXPECT_DOUBLE_EQ(s->Plot.PlotTop.v, before.PlotTop.v);
}

TEST_F(CardViewer, PrintRowsOfThree) {
  // Nine reflections make three full rows, ten a fourth with one.
  ProfileBuffer& p = card();
  for (int i = 5; i <= 10; ++i) {
    p.XTemp[i] = 40.0 + i;
    p.XPerm[i] = 40.0 + i;
    p.YTemp[i] = p.YPerm[i] = 10.0;
    p.CardD[i] = 2.0f;
  }
  p.XMaxPerm = 50.0;
  for (int n : {9, 10}) {
    p.NPtsPerm = p.NPtsTemp = static_cast<std::int16_t>(n);
    RecordingCanvas pic(kSmallScale), prn(kPage);
    CardFigure fig;
    DrawCardPeaks(ui.separator, pic, p, fig);
    PrintCardPage(*s, ui.separator, prn, 2, fig);
    std::vector<std::string> rows;
    for (const CanvasOp& op : prn.texts())
      if (op.text.rfind("       ", 0) == 0) rows.push_back(op.text);
    ASSERT_EQ(rows.size(), n == 9 ? 3u : 4u) << n;
    EXPECT_EQ(rows.back().size(), n == 9 ? 7u + 3 * 35 : 7u + 35) << n;
  }
}

TEST_F(CardViewer, PrintCommandDialogCancelAndRefusal) {
  RecordingCanvas pic(kSmallScale);
  CardFigure fig;
  DrawCardPeaks(ui.separator, pic, card(), fig);

  // A cancelled dialog prints nothing and says nothing.
  ui.printer = [](PrintOrientation) { return std::unique_ptr<Canvas>(); };
  EXPECT_FALSE(PrintCard(*s, ui, 2, fig));
  EXPECT_EQ(ui.callsOf("print").size(), 1u);
  EXPECT_TRUE(ui.callsOf("message").empty());

  // Portrait, and the document is ended.
  std::vector<CanvasOp> printed;
  PrintOrientation asked = PrintOrientation::Landscape;
  ui.printer = [&](PrintOrientation o) {
    asked = o;
    return std::unique_ptr<Canvas>(std::make_unique<KeptCanvas>(printed));
  };
  EXPECT_TRUE(PrintCard(*s, ui, 2, fig));
  EXPECT_EQ(asked, PrintOrientation::Portrait);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back().kind, CanvasOp::EndDoc);

  // The buffer was loaded with a profile since: refused before the dialog.
  ui.clear();
  card().SetFormat(FileFormat::TwoColumns);
  card().NPtsTemp = card().NPtsPerm = 8000;
  EXPECT_FALSE(PrintCard(*s, ui, 2, fig));
  EXPECT_TRUE(ui.callsOf("print").empty());
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(ui.lastMessage()->text,
            "Buffer b holds no ICDD card with reflections: there is nothing to print.");
}

TEST_F(CardViewer, CardsThatCannotBeDrawn) {
  // No reflection: a message, no figure, no read-out, a header-only list.
  {
    ProfileBuffer& p = card();
    p.NPtsPerm = 0;
    CopyPermToTemp(p);
    RecordingCanvas pic(kSmallScale);
    CardFigure fig;
    const CardFigureTexts t = DrawCardFigure(ui, pic, p, fig);
    EXPECT_EQ(t.status, CardFigureStatus::NoReflection);
    EXPECT_FALSE(fig.drawn);
    EXPECT_TRUE(pic.ops.empty());
    EXPECT_EQ(t.xmin, "");
    ASSERT_EQ(ui.callsOf("message").size(), 1u);
    EXPECT_EQ(ui.lastMessage()->text, kCardNoReflection);
    EXPECT_EQ(ui.lastMessage()->title, "Warning");
    EXPECT_FALSE(CardCursorReadout(p, fig, 60, 25, ".").has_value());
    EXPECT_EQ(CardReflectionList(p, "."), std::string(kCardListHeader) + "\r\n");
    ui.clear();
    EXPECT_FALSE(PrintCard(*s, ui, 2, fig));
    EXPECT_TRUE(ui.callsOf("print").empty());
  }
  // A window that single precision cannot widen (1e9 +/- 5) has zero width:
  // the frame refuses it and the read-out stays silent.
  {
    FillCard(card());
    ProfileBuffer& p = card();
    p.XMinPerm = p.XMaxPerm = 1e9;
    ui.clear();
    RecordingCanvas pic(kSmallScale);
    CardFigure fig;
    EXPECT_EQ(DrawCardFigure(ui, pic, p, fig).status, CardFigureStatus::NullWindow);
    ASSERT_EQ(ui.callsOf("message").size(), 1u);
    EXPECT_EQ(ui.lastMessage()->title, "Error");
    EXPECT_EQ(ui.lastMessage()->text, kNullWindowMessage);
    EXPECT_EQ(fig.scales.XScale, 0);
    EXPECT_FALSE(CardCursorReadout(p, fig, 60, 25, ".").has_value());
    // Its printout refuses the same window on paper, told once by the print
    // command; the rest of the page is printed and the document ended.
    ui.clear();
    std::vector<CanvasOp> printed;
    ui.printer = [&](PrintOrientation) {
      return std::unique_ptr<Canvas>(std::make_unique<KeptCanvas>(printed));
    };
    EXPECT_TRUE(PrintCard(*s, ui, 2, fig));
    ASSERT_EQ(ui.callsOf("message").size(), 1u);
    EXPECT_EQ(ui.lastMessage()->text, kNullWindowMessageReurn);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back().kind, CanvasOp::EndDoc);
  }
  // No wavelength: no lambda text, and d reads 0.
  {
    FillCard(card());
    ProfileBuffer& p = card();
    p.Lambda = 0;
    ui.clear();
    RecordingCanvas pic(kSmallScale);
    CardFigure fig;
    EXPECT_EQ(DrawCardPeaks(ui.separator, pic, p, fig).wavelength, "");
    EXPECT_TRUE(ui.calls.empty());
    std::optional<CardReadout> r = CardCursorReadout(p, fig, 60, 25, ".");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->dReadout, "d = 0");
  }
}

}  // namespace
}  // namespace torvel
