// The printed frame at (80, 50), its captions by the printer's fonts, the
// refusal, and the bitmap fit.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "display/plot_frame.h"
#include "display/print_figure.h"
#include "display/recording_canvas.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::ScriptedUi;

const UserScale kA4Landscape{0, 0, 1440 / 25.4, 1440 / 25.4, false, 270, 180};

struct PrintFixture {
  std::unique_ptr<ProfileStore> owner = std::make_unique<ProfileStore>();  // too big for the stack
  ProfileStore& store = *owner;
  ScriptedUi ui;
  RecordingCanvas prn{kA4Landscape};
  explicit PrintFixture(float step = 0.02f) {
    store.CurBuf = 1;
    store.Buf[1].XTemp[1] = 10.0f;
    store.Buf[1].XTemp[2] = 10.0f + step;
  }
};

// Landscape printout of 10..80 x 0..5000: frame (80,50)-(195,140), x axis at
// paper y 130, y tick 500 at 130 - 500 x 0.01425 = 122.875 (worked numbers).
TEST(PrintPlotFrame, PaperFrameAt80_50) {
  PrintFixture f;
  f.store.Plot.FrameLeft = 5;
  f.store.Plot.FrameBottom = 5;
  const PaperFrame paper =
      PrintPlotFrame(f.ui.separator, f.prn, f.store.Buf[1], f.store.Plot, 10, 80, 0, 5000, 80, 50);
  const auto& g = paper.g;
  EXPECT_DOUBLE_EQ(g.FrameRight, 195);
  EXPECT_DOUBLE_EQ(g.FrameTop, 140);
  EXPECT_DOUBLE_EQ(g.PlotLeft, 95);
  EXPECT_DOUBLE_EQ(g.PlotBottom, 130);
  EXPECT_DOUBLE_EQ(g.PlotRight, 190);
  EXPECT_DOUBLE_EQ(g.PlotTop, 55);
  EXPECT_DOUBLE_EQ(g.FrameLeft, 5);  // left alone on paper
  EXPECT_NEAR(g.YScale, 0.01425, 1e-12);

  auto lines = f.prn.lines();
  const double border[4][4] = {
      {80, 50, 80, 140}, {80, 140, 195, 140}, {195, 140, 195, 50}, {195, 50, 80, 50}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(lines[i].x1, border[i][0]);
    EXPECT_DOUBLE_EQ(lines[i].y1, border[i][1]);
    EXPECT_DOUBLE_EQ(lines[i].x2, border[i][2]);
    EXPECT_DOUBLE_EQ(lines[i].y2, border[i][3]);
  }
  const CanvasOp* l500 = f.prn.findText(" 500");
  ASSERT_NE(l500, nullptr);
  EXPECT_DOUBLE_EQ(l500->x1, 86);
  EXPECT_NEAR(l500->y1, 122.875 - 1, 1e-9);
  const CanvasOp* l10 = f.prn.findText("10");
  ASSERT_NE(l10, nullptr);
  EXPECT_DOUBLE_EQ(l10->x1, 92);
  EXPECT_DOUBLE_EQ(l10->y1, 132);
  bool tick500 = false;
  for (const auto& l : lines)
    if (l.x1 == 94 && l.x2 == 96 && std::abs(l.y1 - 122.875) < 1e-9) tick500 = true;
  EXPECT_TRUE(tick500);
}

// Below zero on paper: the zero line lies YScale x |ymin| above the x axis
// and its red "0" 2 mm above the line.
TEST(PrintPlotFrame, ZeroLineAboveTheAxis) {
  PrintFixture f;
  const PaperFrame paper =
      PrintPlotFrame(f.ui.separator, f.prn, f.store.Buf[1], f.store.Plot, 0, 10, -100, 1000, 80, 50);
  const double yz = 130 - 100 * 71.25 / 1100;
  EXPECT_NEAR(paper.g.YZero, yz, 1e-9);
  EXPECT_EQ(paper.negY, 1);
  EXPECT_NEAR(PlotBase(paper.g, paper.negY), yz, 1e-9);
  // The screen's cells are not the printout's business.
  EXPECT_EQ(f.store.Buf[1].NegY, 0);
  EXPECT_DOUBLE_EQ(f.store.Plot.YZero, 0);
  const CanvasOp* zero = f.prn.findText("0");
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->color, kRed);
  EXPECT_NEAR(zero->y1, yz - 2, 1e-9);
  // The label of 45 would cover the red "0" (see the screen frame's test).
  EXPECT_EQ(f.prn.findText(" 45"), nullptr);
  const CanvasOp* l195 = f.prn.findText(" 195");
  ASSERT_NE(l195, nullptr);
  EXPECT_NEAR(l195->y1, yz - 195 * 71.25 / 1100 - 1, 1e-9);
}

TEST(FontFamilies, MatchWithoutFoundryAndByMetricCompatibleStandIns) {
  EXPECT_EQ(FamilyName("Nimbus Mono PS [urw]"), "Nimbus Mono PS");
  EXPECT_EQ(FamilyName("Liberation Sans"), "Liberation Sans");
  struct Case {
    std::vector<std::string> list;
    const char* name;
    const char* family;  // "" when none
  };
  const std::vector<std::string> urw = {"C059 [urw]", "Nimbus Mono PS [urw]",
                                        "Nimbus Roman [UKWN]", "Nimbus Sans [urw]",
                                        "Nimbus Sans Narrow [urw]", "DejaVu Sans"};
  const Case cases[] = {
      {urw, "Courier", "Nimbus Mono PS [urw]"},
      {urw, "Times New Roman", "Nimbus Roman [UKWN]"},
      {urw, "times", "Nimbus Roman [UKWN]"},
      {urw, "arial", "Nimbus Sans [urw]"},
      {urw, "Helvetica-narrow", "Nimbus Sans Narrow [urw]"},
      {urw, "dejavu sans", "DejaVu Sans"},
      {urw, "MS Sans Serif", ""},
      {{"Liberation Serif", "Liberation Sans", "Liberation Mono"}, "Courier", "Liberation Mono"},
      {{"Liberation Serif", "Liberation Sans", "Liberation Mono"}, "Arial", "Liberation Sans"},
      // The family itself comes before any stand-in.
      {{"Liberation Mono", "Courier"}, "courier", "Courier"},
      // "Courier New" is no Courier.
      {{"Arial", "Courier New"}, "Courier", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchFamily(c.list, c.name), c.family) << c.name;
}

TEST(PrintPlotFrame, CaptionFontsFromThePrintersList) {
  struct Case {
    std::vector<std::string> fonts;
    float step;
    const char* xCaption;  // nullptr: none
    const char* xFont;
    const char* textFont;
  };
  const Case cases[] = {
      // "Courier New" is not "Courier": arial wins.
      {{"Arial", "Courier New"}, 0.02f, "2-theta", "arial", "arial"},
      {{"SYMBOL", "times"}, 0.02f, "2q", "symbol", "Times New Roman"},
      {{"Times", "Arial", "courier"}, 0.02f, "2-theta", "courier", "courier"},
      // A Linux list: families with their foundry, metric-compatible faces.
      {{"Nimbus Roman [urw]", "Liberation Sans", "Nimbus Mono PS [UKWN]"}, 0.02f, "2-theta",
       "courier", "courier"},
      {{"Nimbus Sans [urw]", "DejaVu Sans"}, 0.02f, "2-theta", "arial", "arial"},
      {{"Arial"}, 1.0f, "Channel", "Printer default", "arial"},
      {{}, 0.02f, nullptr, nullptr, "Printer default"},
      // Only Symbol: "Intensity" keeps the printer's own font, not the Greek one.
      {{"Symbol"}, 0.02f, "2q", "symbol", "Printer default"},
  };
  for (const Case& c : cases) {
    PrintFixture f(c.step);
    f.prn.printerFonts = c.fonts;
    f.prn.setFont("Printer default", 12);
    PrintPlotFrame(f.ui.separator, f.prn, f.store.Buf[1], f.store.Plot, 10, 80, 0, 5000, 80, 50);
    for (const char* cap : {"2q", "2-theta", "Channel"}) {
      const CanvasOp* p = f.prn.findText(cap);
      if (c.xCaption && std::string(cap) == c.xCaption) {
        ASSERT_NE(p, nullptr) << cap;
        EXPECT_DOUBLE_EQ(p->x1, 180);
        EXPECT_DOUBLE_EQ(p->y1, 134);
        EXPECT_EQ(p->font, c.xFont);
      } else {
        EXPECT_EQ(p, nullptr) << cap;
      }
    }
    const CanvasOp* in = f.prn.findText("Intensity");
    const CanvasOp* co = f.prn.findText("(counts)");
    ASSERT_TRUE(in && co);
    EXPECT_DOUBLE_EQ(in->x1, 81);
    EXPECT_DOUBLE_EQ(in->y1, 53);
    EXPECT_DOUBLE_EQ(co->x1, 97);
    EXPECT_DOUBLE_EQ(co->y1, 53);
    EXPECT_EQ(in->font, c.textFont);
    EXPECT_DOUBLE_EQ(in->fontSize, 8);
    // Tick labels use the printer's font as it was.
    EXPECT_EQ(f.prn.findText(" 500")->font, "Printer default");
  }
}

TEST(PrintPlotFrame, ZeroSpanPrintsOnlyTheFrame) {
  PrintFixture f;
  f.store.Plot.YScale = 0.01425;
  const PaperFrame paper =
      PrintPlotFrame(f.ui.separator, f.prn, f.store.Buf[1], f.store.Plot, 10, 80, 0, 0, 80, 50);
  EXPECT_TRUE(f.ui.calls.empty());
  // The print command tells the refusal.
  TellNullWindow(f.ui, kNullWindowMessageReurn);
  ASSERT_NE(f.ui.lastMessage(), nullptr);
  EXPECT_EQ(f.ui.lastMessage()->text,
            "For some reason the width of the window to be displayed is NULL. This leads to an "
            "error 'divide by 0'. Reurn to main menu.");
  EXPECT_EQ(f.ui.lastMessage()->icon, MsgIcon::Critical);
  EXPECT_EQ(f.prn.ops.size(), 4u);
  EXPECT_TRUE(f.prn.texts().empty());
  EXPECT_DOUBLE_EQ(paper.g.YScale, 0.01425);
  EXPECT_EQ(paper.status, FrameStatus::NullWindow);
}

// 400 x 300 on 270 x 180 mm: p = 1.5 > a = 1.333, limited by the height:
// 240 x 180, at scale 0.5 printed 120 x 90 at (60, 45) (worked numbers).
TEST(PrintBitmap, FitsScalesAndCentres) {
  struct Case { double w, h, pw, ph, s, left, top, width, height; };
  for (Case c : {Case{400, 300, 270, 180, 0.5, 60, 45, 120, 90},
                 Case{400, 100, 270, 180, 1, 0, 0, 270, 67.5},
                 Case{300, 600, 180, 270, 0.5, 33.75, 67.5, 67.5, 135}}) {
    BitmapPlacement p = FitBitmap(c.w, c.h, c.pw, c.ph, c.s);
    EXPECT_NEAR(p.left, c.left, 1e-9);
    EXPECT_NEAR(p.top, c.top, 1e-9);
    EXPECT_NEAR(p.width, c.width, 1e-9);
    EXPECT_NEAR(p.height, c.height, 1e-9);
  }
  EXPECT_EQ(BitmapOrientation(400, 300), PrintOrientation::Landscape);
  EXPECT_EQ(BitmapOrientation(300, 300), PrintOrientation::Portrait);

  QImage img(400, 300, QImage::Format_RGB32);
  img.fill(Qt::white);
  RecordingCanvas prn(kA4Landscape);
  EXPECT_TRUE(PrintBitmap(prn, img, 0.5f));
  ASSERT_EQ(prn.ops.size(), 2u);
  EXPECT_EQ(prn.ops[0].kind, CanvasOp::Picture);
  EXPECT_DOUBLE_EQ(prn.ops[0].x1, 60);
  EXPECT_DOUBLE_EQ(prn.ops[0].y1, 45);
  EXPECT_DOUBLE_EQ(prn.ops[0].x2, 180);
  EXPECT_DOUBLE_EQ(prn.ops[0].y2, 135);
  EXPECT_EQ(prn.ops[1].kind, CanvasOp::EndDoc);

  // An empty bitmap prints nothing and says so.
  RecordingCanvas prn2(kA4Landscape);
  EXPECT_FALSE(PrintBitmap(prn2, QImage(), 0.5f));
  for (const auto& op : prn2.ops) EXPECT_NE(op.kind, CanvasOp::Picture);
}

}  // namespace
}  // namespace torvel
