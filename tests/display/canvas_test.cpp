// The canvases: palette and Symbol letters, the recording canvas's text
// positions, image pixels of a drawn figure, the bitmap file, a PDF page.
#include <gtest/gtest.h>

#include <memory>

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdlib>

#include "display/painter_canvas.h"
#include "display/plot_frame.h"
#include "display/print_figure.h"
#include "display/profile_drawing.h"
#include "display/recording_canvas.h"
#include "frame_checks.h"
#include "shell/symbol_text.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::ScriptedUi;

// Text needs a GUI application (fonts); one for the whole run.
class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QGuiApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "display_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QGuiApplication(argc, argv);
  }

 private:
  QGuiApplication* app_ = nullptr;
};
[[maybe_unused]] ::testing::Environment* const kGui =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

TEST(Palette, QBColorEntries) {
  EXPECT_EQ(QBColor(0), 0x000000u);
  EXPECT_EQ(QBColor(2), 0x008000u);   // green
  EXPECT_EQ(QBColor(11), 0xFFFF00u);  // light cyan
  EXPECT_EQ(QBColor(12), kRed);
  EXPECT_EQ(QBColor(15), kWhite);
}

TEST(SymbolFont, LatinBecomesGreek) {
  EXPECT_EQ(SymbolToGreek("2q"), "2θ");
  EXPECT_EQ(SymbolToGreek("l = 1.54"), "λ = 1.54");
  EXPECT_EQ(SymbolToGreek("a b g"), "α β γ");
  EXPECT_TRUE(IsSymbolFont("Symbol"));
  EXPECT_TRUE(IsSymbolFont("symbol"));
  EXPECT_FALSE(IsSymbolFont("Symbols"));
}

TEST(RecordingCanvas, PrintMovesTheCurrentPosition) {
  RecordingCanvas pic;  // y upward
  pic.setCurrent(6, 94);
  pic.print("ab", false);
  double w = pic.textWidth("ab");
  EXPECT_GT(w, 0);
  EXPECT_DOUBLE_EQ(pic.currentX(), 6 + w);
  pic.print("c");
  EXPECT_DOUBLE_EQ(pic.currentX(), 0);
  EXPECT_DOUBLE_EQ(pic.currentY(), 94 - pic.textHeight("c"));
  pic.cls();
  EXPECT_DOUBLE_EQ(pic.currentY(), 98);
}

// Figure pixels: 15 twips per pixel, so a millimetre is 56.6929/15 = 3.7795
// pixels; (20, 15) mm lies at pixel (75.6, 313.7).
bool NearColor(const QImage& img, double px, double py, QRgb want, int r = 1) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      int x = static_cast<int>(px) + dx, y = static_cast<int>(py) + dy;
      if (img.valid(x, y) && (img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) return true;
    }
  return false;
}

TEST(ImageCanvas, FigurePixels) {
  ImageCanvas pic;
  const QImage& img0 = pic.image();
  EXPECT_EQ(img0.width(), 465);
  EXPECT_EQ(img0.height(), 361);
  EXPECT_EQ(ImageCanvas(kTallFigureScale).image().height(), 369);
  EXPECT_EQ(ImageCanvas(kSmallScale).image().width(), 545);
  auto storeOwner = std::make_unique<ProfileStore>();
  ProfileStore& store = *storeOwner;
  store.CurBuf = 1;
  ScriptedUi ui;
  DrawPlotFrame(store, ui.separator, pic, 1, 0, 10, -100, 1000);
  const QImage& img = pic.image();
  const double k = 56.6929 / 15;
  // The plot corner is black.
  EXPECT_TRUE(NearColor(img, 20 * k, (98 - 15) * k, qRgb(0, 0, 0)));
  // The zero line at YZero = 21.4773 mm is red, halfway across.
  EXPECT_TRUE(NearColor(img, 60 * k, (98 - 21.4772727) * k, qRgb(255, 0, 0)));
  // Inside the plot, away from every line, it stays white.
  EXPECT_EQ(img.pixel(static_cast<int>(60 * k), static_cast<int>((98 - 60) * k)) & 0xFFFFFF,
            0xFFFFFFu);

  // The change handler fires once per batch of drawing.
  int changes = 0;
  pic.setChangeHandler([&] { ++changes; });
  pic.line(30, 30, 40, 40);
  pic.line(30, 40, 40, 30);
  EXPECT_EQ(changes, 1);
  pic.image();
  pic.pset(50, 50, kBlue);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(NearColor(pic.image(), 50 * k, 48 * k, qRgb(0, 0, 255)));

  // cls gives a white picture and the corner position again.
  pic.cls();
  EXPECT_EQ(pic.image().pixel(static_cast<int>(20 * k), static_cast<int>(83 * k)) & 0xFFFFFF,
            0xFFFFFFu);
  EXPECT_DOUBLE_EQ(pic.currentX(), 0);
  EXPECT_DOUBLE_EQ(pic.currentY(), 98);
}

TEST(ImageCanvas, TextAndBitmapRoundTrip) {
  ImageCanvas pic;
  pic.setCurrent(103, 10);
  pic.setFont("symbol", 10);
  EXPECT_EQ(pic.fontName(), "symbol");
  EXPECT_GT(pic.textWidth("2q"), 0);
  double before = pic.currentX();
  pic.print("2q", false);
  EXPECT_GT(pic.currentX(), before);
  // Something dark was printed under the text's corner.
  const QImage& img = pic.image();
  const double k = 56.6929 / 15;
  bool ink = false;
  for (int y = static_cast<int>(88 * k); y < static_cast<int>(88 * k) + 16; ++y)
    for (int x = static_cast<int>(103 * k); x < static_cast<int>(103 * k) + 20; ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ink = true;
  EXPECT_TRUE(ink);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString path = dir.filePath("figure.bmp");
  ASSERT_TRUE(img.save(path, "BMP"));
  QImage back(path);
  ASSERT_EQ(back.size(), img.size());
  EXPECT_EQ(back.pixel(400, 50) & 0xFFFFFF, img.pixel(400, 50) & 0xFFFFFF);
  ImageCanvas shown;
  shown.setImage(back);
  EXPECT_EQ(shown.image().pixel(10, 10), back.pixel(10, 10));
}

TEST(PageCanvas, WritesAReadablePdf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString path = dir.filePath("figure.pdf");
  {
    auto writer = std::make_unique<QPdfWriter>(path);
    writer->setPageSize(QPageSize(QPageSize::A4));
    writer->setPageOrientation(QPageLayout::Landscape);
    PageCanvas prn(std::move(writer));
    EXPECT_GT(prn.scaleWidth(), prn.scaleHeight());
    EXPECT_GT(prn.scaleWidth(), 250);
    EXPECT_LT(prn.scaleWidth(), 298);
    prn.setFontList({"Arial", "Courier New"});
    EXPECT_TRUE(prn.fontAvailable("arial"));
    EXPECT_FALSE(prn.fontAvailable("Courier"));
    auto storeOwner = std::make_unique<ProfileStore>();
    ProfileStore& store = *storeOwner;
    store.CurBuf = 1;
    store.Buf[1].XTemp[2] = 0.02f;
    ScriptedUi ui;
    PrintPlotFrame(ui.separator, prn, store.Buf[1], store.Plot, 10, 80, 0, 5000, 80, 50);
    prn.line(100, 100, 150, 80, kRed);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_TRUE(prn.endDoc());
  }
  // Without a list, the installed families answer, in any case.
  QPdfWriter plain(dir.filePath("plain.pdf"));
  PageCanvas page(plain);
  const QStringList families = QFontDatabase::families();
  if (!families.isEmpty()) {
    EXPECT_TRUE(page.fontAvailable(families.front().toUpper().toStdString()));
  }
  EXPECT_FALSE(page.fontAvailable("No Such Font Family 123"));
  // The canvas draws the Greek letters of "symbol" itself, and a
  // metric-compatible face stands in for a classic printer font.
  EXPECT_TRUE(page.fontAvailable("symbol"));
  if (families.contains("Nimbus Roman") || families.contains("Liberation Serif")) {
    EXPECT_TRUE(page.fontAvailable("Times"));
  }
  EXPECT_TRUE(page.endDoc());

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_GT(bytes.size(), 1000);
  EXPECT_TRUE(bytes.contains("%%EOF"));
}

// The classic printer faces print in their installed stand-ins: Courier
// in a fixed-pitch face, so that the card viewer's reflection table keeps
// its columns.
TEST(PageCanvas, ClassicFacesPrintInTheirStandIns) {
  std::vector<std::string> installed;
  for (const QString& f : QFontDatabase::families()) installed.push_back(f.toStdString());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QPdfWriter writer(dir.filePath("fonts.pdf"));
  PageCanvas page(writer);
  for (const char* name : {"Times", "Arial", "Courier"})
    EXPECT_EQ(page.fontAvailable(name), !MatchFamily(installed, name).empty()) << name;
  if (MatchFamily(installed, "Courier").empty()) GTEST_SKIP() << "no Courier stand-in here";
  page.setFont("courier", 8);
  EXPECT_NEAR(page.textWidth("iiiiiiii"), page.textWidth("MMMMMMMM"), 1e-6);
  page.setFont("Times New Roman", 8);
  EXPECT_LT(page.textWidth("iiiiiiii"), page.textWidth("MMMMMMMM"));
  EXPECT_TRUE(page.endDoc());
}

// The labels placed in the face each canvas really prints them in keep
// clear of ticks, axis, frame and each other: the screen picture and
// bitmap (MS Sans Serif 8 as the system shows it) and the PDF page.
TEST(FrameLabels, ClearInTheFacesActuallyUsed) {
  struct Window { double xmin, xmax, ymin, ymax; };
  const Window windows[] = {{28, 29.2, 0, 70000},   {0, 100, 0, 1e6},
                            {0, 100, -46500, 300000}, {0, 10, -2000, 30000},
                            {27.5, 28, -80, 1700},  {0, 4096, -1e30, 1e30},
                            {10, 80, 0, 5000},      {0, 3e4, 0, 2e7}};
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QPdfWriter writer(dir.filePath("labels.pdf"));
  writer.setPageOrientation(QPageLayout::Landscape);
  PageCanvas page(writer);
  ImageCanvas screen;
  for (const Window& w : windows) {
    SCOPED_TRACE(::testing::Message() << w.xmin << ".." << w.xmax << " x " << w.ymin << ".."
                                      << w.ymax);
    test::ExpectLabelsClear(
        LayoutFrame(w.xmin, w.xmax, w.ymin, w.ymax, FramePlace::Screen, ",", 0, 0, &screen),
        screen);
    test::ExpectLabelsClear(
        LayoutFrame(w.xmin, w.xmax, w.ymin, w.ymax, FramePlace::Paper, ",", 80, 50, &page),
        page);
  }
  EXPECT_TRUE(page.endDoc());
}

}  // namespace
}  // namespace torvel
