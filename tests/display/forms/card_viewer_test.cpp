// The card viewer as a window: the example card read at a chosen
// wavelength and shown by the dispatcher, its boxes under "." and ",", the
// read-out on the buffer it was opened on, a printout to PDF and the way
// back to the main menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "display/forms/card_viewer.h"
#include "display/forms/picture_box.h"
#include "display/painter_canvas.h"
#include "formats/format_choice.h"
#include "shell/forms/app.h"
#include "shell/forms/dispatcher.h"
#include "support/app_fixture.h"
#include "support/pdf_printer.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;

namespace {

class CardWindow : public AppTest {
 public:
  // The example card read into buffer b at lambda 1.54056, then shown as
  // the dispatcher shows a loaded card.
  Form34& show(int b, float lambda = 1.54056f) {
    store->FileName = std::string(TORVEL_TEST_DATA) + "/formats/card.aid";
    store->SetInpFormat(FormatOption::IcddCard);
    const int rc =
        ReadFileIntoBuffer(*store, ui, b, [lambda] { return std::optional<float>(lambda); });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(ui.callsOf("message").empty());
    return displayBuffer<Form34>(b);
  }
};

// The card's reflections (the examples' README): d 4 .. 1.41421 at 2-theta
// 22.205609 .. 66.004452 for lambda 1.54056, so the window runs from
// 17.205609 to 71.004452.
TEST_F(CardWindow, ShowsTheCardsTexts) {
  Form34& f = show(2);
  EXPECT_EQ(f.windowTitle(), "Peaks");
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.buffer(), 2);
  EXPECT_EQ(f.Frame1->title(), "Crystal data");
  EXPECT_EQ(f.Frame2->title(), "Relevant peaks");
  EXPECT_EQ(f.Label2->text(), "a =");
  EXPECT_EQ(f.Label6->text(), QString::fromUtf8("α ="));
  EXPECT_EQ(f.Label7->text(), QString::fromUtf8("β ="));
  EXPECT_EQ(f.Label8->text(), QString::fromUtf8("γ ="));
  EXPECT_EQ(f.Label1->text(), "Space Group =");
  // CardCell = (4, 0, 0, 0, 0, 0): only a is shown.
  EXPECT_EQ(f.Text6->text(), "4");
  for (QLineEdit* box : {f.Text7, f.Text8, f.Text9, f.Text10, f.Text11})
    EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
  EXPECT_EQ(f.Label3->text(), "Pm-3m");
  EXPECT_EQ(f.Text13->text().size(), 80);
  EXPECT_TRUE(f.Text13->text().endsWith("ZZ9000016"));
  EXPECT_EQ(f.Text1->text(), "xmin = 17.206");
  EXPECT_EQ(f.Text2->text(), "xmax = 71.004");
  EXPECT_EQ(f.Text3->text(), QString::fromUtf8("  λ = 1.54056"));
  EXPECT_EQ(f.cmdPrint->text(), "Print");
  EXPECT_EQ(f.cmdPrint->toolTip(), "Send data to printer");
  EXPECT_EQ(f.Command3->text(), "Main menu");
  EXPECT_EQ(f.Command3->toolTip(), "Return to main menu");

  const QStringList lines = f.Text14->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 9);  // header, 7 reflections, the empty rest after the last end
  EXPECT_EQ(lines[0], "  H   K   L  Intens.  2Theta     d ");
  EXPECT_EQ(lines[1], "  1   0   0    15     22.206   4     ");
  EXPECT_EQ(lines[2], "  1   1   0   100     31.607   2.8284");
  EXPECT_EQ(lines[7], "  2   2   0    20     66.004   1.4142");
  EXPECT_EQ(lines[8], "");

  // Seven red sticks cross the image row 1 unit above the plot bottom.
  const QImage& img = f.Picture1->canvas().image();
  EXPECT_EQ(img.size(), QSize(545, 193));
  const int row = static_cast<int>(f.Picture1->toPixel(50, 11).y());
  int runs = 0;
  bool inRed = false;
  for (int x = 0; x < img.width(); ++x) {
    const bool r = img.pixelColor(x, row) == QColor(255, 0, 0);
    if (r && !inRed) ++runs;
    inRed = r;
  }
  EXPECT_EQ(runs, 7);
}

TEST_F(CardWindow, CommaSeparator) {
  ui.separator = ",";
  Form34& f = show(1);
  EXPECT_EQ(f.Text1->text(), "xmin = 17,206");
  EXPECT_EQ(f.Text3->text(), QString::fromUtf8("  λ = 1,54056"));
  EXPECT_TRUE(f.Text14->toPlainText().contains("  1   0   0    15     22,206   4     "));
  f.Picture1_MouseMove(0, 0, 60, 25);
  EXPECT_EQ(f.Text4->text(), "x = 42,7465");
}

// Read-out (the model tests compute these numbers): at (60, 25) x =
// 42.7464717, y = 63.1578955, d = 2.1135884 for lambda 1.54056.
TEST_F(CardWindow, ReadoutWorksOnTheBufferItWasOpenedOn) {
  Form34& f = show(2);
  // Another buffer becomes current with another wavelength.
  store->CurBuf = 4;
  store->Buf[4].Lambda = 2.0f;
  // A second card shown while the window is loaded leaves the first on
  // screen, and the window keeps its buffer.
  Form34& again = show(5, 1.54184f);
  EXPECT_EQ(&again, &f);
  EXPECT_EQ(f.buffer(), 2);
  EXPECT_EQ(f.Text3->text(), QString::fromUtf8("  λ = 1.54056"));
  // A real move with no button held reaches the handler in figure units.
  const QPointF px = f.Picture1->toPixel(60, 25);
  QMouseEvent e(QEvent::MouseMove, px, f.Picture1->mapToGlobal(px), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(f.Picture1, &e);
  EXPECT_EQ(f.Text4->text().left(9), "x = 42.74");
  EXPECT_EQ(f.Text5->text().left(6), "y = 63");
  f.Picture1_MouseMove(0, 0, 60, 25);
  EXPECT_EQ(f.Text4->text(), "x = 42.7465");
  EXPECT_EQ(f.Text5->text(), "y = 63.2");
  EXPECT_EQ(f.Text12->text(), "d = 2.1136");
  // Left of the plot area the read-out stays at xmin.
  f.Picture1_MouseMove(1, 0, 2, 5);
  EXPECT_EQ(f.Text4->text(), "x = 17.2056");
  EXPECT_EQ(f.Text5->text(), "y = 0");
}

// Another card read into the window's buffer is shown anew on that buffer,
// whatever buffer is current meanwhile.
TEST_F(CardWindow, ANewCardInItsBufferIsShownAnew) {
  show(2);
  store->CurBuf = 4;
  store->FileName = std::string(TORVEL_TEST_DATA) + "/formats/card.aid";
  ASSERT_EQ(ReadFileIntoBuffer(*store, ui, 2, [] { return std::optional<float>(1.54184f); }), 0);
  flush();
  Form34* f = app->windows.find<Form34>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->buffer(), 2);
  EXPECT_EQ(f->Text3->text(), QString::fromUtf8("  λ = 1.54184"));
  EXPECT_EQ(store->CurBuf, 4);
}

TEST_F(CardWindow, PrintWritesAReadablePdfAndMainMenuCloses) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("card.pdf");
  std::vector<PrintOrientation> asked;
  ui.printer = test::PdfPrinter(path, &asked);
  Form34& f = show(3);
  const PlotGeometry before = store->Plot;
  f.cmdPrint->click();
  EXPECT_EQ(asked, std::vector<PrintOrientation>{PrintOrientation::Portrait});
  EXPECT_EQ(ui.callsOf("print").size(), 1u);
  EXPECT_TRUE(ui.callsOf("message").empty());
  QByteArray bytes;
  ASSERT_TRUE(test::IsWholePdf(path, &bytes));
  EXPECT_GT(bytes.size(), 1000);
  EXPECT_DOUBLE_EQ(store->Plot.PlotBottom.v, before.PlotBottom.v);

  // A cancelled print dialog prints nothing and says nothing.
  ui.clear();
  ui.printer = [](PrintOrientation) { return std::unique_ptr<Canvas>(); };
  f.cmdPrint->click();
  EXPECT_EQ(ui.callsOf("print").size(), 1u);
  EXPECT_TRUE(ui.callsOf("message").empty());

  f.Command3->click();
  flush();
  EXPECT_EQ(app->windows.find<Form34>(), nullptr);
  EXPECT_FALSE(store->Buf[3].IsEmpty());
}

}  // namespace
