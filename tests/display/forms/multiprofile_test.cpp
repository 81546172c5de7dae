// The Multiprofile window and the Zoom window: the road from the display
// picker, the band zoom and Undo Zoom, the explorer's route and its Return,
// the other commands, and Print to a PDF file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "display/forms/bitmap_window.h"
#include "display/forms/multiprofile.h"
#include "display/forms/picture_box.h"
#include "display/forms/zoom_window.h"
#include "display/display_work.h"
#include "display/painter_canvas.h"
#include "display/plot_frame.h"
#include "processing/forms/arithmetic.h"
#include "shell/forms/app.h"
#include "shell/forms/choosers.h"
#include "shell/forms/main_menu.h"
#include "shell/forms/pickers.h"
#include "support/app_fixture.h"
#include "support/images.h"
#include "support/pdf_printer.h"
#include "support/profiles.h"
#include "support/read_out.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::HasColour;
using torvel::test::HasInk;
using torvel::test::ScriptedUi;
using torvel::test::flush;

namespace {

// 3501 points 10.00..80.00 in steps of 0.02 with intensities y(i).
void Fill(ProfileStore& s, int b, float (*y)(int), float lambda = 1.54056f) {
  test::SetProfile(s, b, 3501, 10.0, 0.02, y, std::string("Scan ") + static_cast<char>('a' + b - 1),
                   lambda);
  RestoreWorkingProfile(s, b);
}

float Rising(int i) { return static_cast<float>((i - 1) * 5000.0 / 3500); }
float Flat(int) { return 100.0f; }

class MultiWindow : public AppTest {
 public:
  void SetUp() override {
    AppTest::SetUp();
    Fill(*store, 1, Rising);
    Fill(*store, 3, Flat, 1.5418f);
  }
  // The display picker with buffers a and c ticked.
  Form2& Picked() {
    Form11& picker = app->windows.open<Form11>();
    picker.Check[1]->setChecked(true);
    picker.Check[3]->setChecked(true);
    picker.Command1->click();
    flush();
    Form2* f = shown<Form2>();
    EXPECT_NE(f, nullptr);
    return *f;
  }
  static std::string states(const Form2& f) {
    std::string r;
    for (QPushButton* b : {f.cmdZoom, f.cmdMod, f.Command1, f.cmdBitMap, f.cmdSave, f.cmdMain})
      r += b->isEnabled() ? '1' : '0';
    return r;
  }
};

TEST_F(MultiWindow, PickerWithTwoTicksOpensTheFigure) {
  Form2& f = Picked();
  EXPECT_FALSE(app->windows.isLoaded<Form11>());
  EXPECT_EQ(f.windowTitle(), "Multiprofile");
  EXPECT_TRUE(ui.messageTexts().empty());
  EXPECT_EQ(store->NSelected, 2);
  EXPECT_EQ(store->DispMode, False);
  EXPECT_EQ(f.Text6->text(), "xmin 10");
  EXPECT_EQ(f.Text7->text(), "xmax 80");
  EXPECT_EQ(states(f), "111111");
  EXPECT_FALSE(f.optOK->isVisible());
  EXPECT_FALSE(f.Picture1->rubberBandVisible());
  EXPECT_EQ(f.Picture1->size(), QSize(465, 361));
  EXPECT_EQ(f.Picture2->size(), QSize(441, 81));
  // The curves in magenta (a) and red (c), the legend keys too.
  EXPECT_TRUE(HasColour(f.Picture1->canvas().image(), 0xFF00FF));
  EXPECT_TRUE(HasColour(f.Picture1->canvas().image(), 0x0000FF));
  EXPECT_TRUE(HasColour(f.Picture2->canvas().image(), 0xFF00FF));
  EXPECT_TRUE(HasColour(f.Picture2->canvas().image(), 0x0000FF));
  EXPECT_EQ(f.cmdZoom->toolTip(), "Enlarge a part of the profile");
  EXPECT_EQ(f.cmdSave->toolTip(), "Save a selected profile on the permanent buffer");

  // A refused set leaves the window as it was.
  store->Buf[3].Lambda = 1.789f;
  const QImage before = f.Picture1->canvas().image();
  Form11& picker = app->windows.open<Form11>();
  picker.Check[1]->setChecked(true);
  picker.Check[3]->setChecked(true);
  picker.Command1->click();
  flush();
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(f.Picture1->canvas().image(), before);
}

// The read-out carries every digit of an unrounded double: its boxes show
// the whole text, "y = " included, up to six-digit counts.
TEST_F(MultiWindow, CursorReadOutFitsItsBoxes) {
  Fill(*store, 1, [](int i) { return static_cast<float>(i * 30.0); });  // up to 105030
  Form2& f = Picked();
  EXPECT_GE(torvel::test::SweepReadOutFits(f), 20);  // "y = 101234.567890123"
}

TEST_F(MultiWindow, ZoomShowsTheBandAndUndoZoomComesBack) {
  Form2& f = Picked();
  f.cmdZoom->click();
  EXPECT_EQ(states(f), "100000");
  EXPECT_TRUE(f.Picture1->rubberBandVisible());
  f.Picture1_MouseDown(1, 0, 40, 70);
  f.Picture1_MouseMove(1, 0, 90, 30);
  f.Picture1_MouseUp(1, 0, 90, 30);
  EXPECT_TRUE(f.optOK->isVisible());
  EXPECT_TRUE(f.optNO->isVisible());
  EXPECT_EQ(f.Text6->text(), "xmin 24.737");
  EXPECT_EQ(f.Text7->text(), "xmax 61.579");
  f.optOK->click();
  flush();
  EXPECT_EQ(states(f), "110001");
  EXPECT_FALSE(f.optOK->isVisible());

  Form15* z = shown<Form15>();
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->windowTitle(), "Zoom");
  EXPECT_EQ(z->cmdCancel->text(), "Undo Zoom");
  EXPECT_TRUE(z->cmdCancel->isEnabled());
  EXPECT_FALSE(z->cmdRet->isEnabled());
  EXPECT_FALSE(z->Picture1->cursorLineVisible());
  EXPECT_EQ(z->Picture1->size(), QSize(465, 369));
  EXPECT_EQ(store->CurBuf, 3);
  EXPECT_TRUE(HasColour(z->Picture1->canvas().image(), 0xFF00FF));
  EXPECT_TRUE(HasColour(z->Picture1->canvas().image(), 0x0000FF));
  // The read-out of the worked band (see the model tests).
  z->Picture1_MouseMove(0, 0, 60, 50);
  EXPECT_EQ(z->Text1->text(), "X-pos = 40.249");
  EXPECT_EQ(z->Text2->text(), "d = 2.2406");  // c's 1.5418: 2.2388 x 1.5418/1.54056
  EXPECT_EQ(z->Text3->text(), "1895.97");
  // The Multiprofile read-out keeps its own figure's scales meanwhile.
  f.Picture1_MouseMove(0, 0, 60, 50);
  EXPECT_EQ(f.Text3->text(), "x = 39.4736842105263");
  // A right-button pick files the peak of c.
  z->Picture1_MouseDown(2, 0, 60, 50);
  EXPECT_EQ(store->Buf[3].NPeaks, 1);
  EXPECT_EQ(store->Buf[3].PeakPos[1], "40.249");

  store->ArithResult.ResNPts = 3;
  store->ArithResult.ResLambda = 1.5412f;
  z->cmdCancel->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form15>());
  ASSERT_EQ(shown<Form2>(), &f);
  EXPECT_EQ(states(f), "111111");
  EXPECT_EQ(f.Text6->text(), "xmin 10");
  EXPECT_EQ(f.Text7->text(), "xmax 80");
  EXPECT_EQ(store->ArithResult.ResNPts, 0);
  EXPECT_EQ(store->ArithResult.ResLambda, 1.5412f);
  EXPECT_NEAR(store->Plot.XScale.v, 95.0 / 70, 1e-12);

  // The Zoom window's close box undoes the zoom the same way.
  f.cmdZoom->click();
  f.Picture1_MouseDown(1, 0, 40, 70);
  f.Picture1_MouseUp(1, 0, 90, 70);
  f.optOK->click();
  flush();
  ASSERT_NE(shown<Form15>(), nullptr);
  shown<Form15>()->close();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form15>());
  EXPECT_EQ(states(f), "111111");
}

TEST_F(MultiWindow, ExplorerRouteReturnsToItsOpener) {
  store->CurBuf = 1;
  store->Plot.SavedXScale = 1.25f;
  store->Plot.SavedYScale = 0.5f;
  store->ZoomMode = True;
  std::vector<ZoomPick> picks;
  int returns = 0;
  ExplorerZoomRoute route;
  route.b = 1;
  route.draw = [this](Canvas& c) {
    // What the explorer draws: the frame over its rectangle.
    DrawPlotFrame(*store, ui.separator, c, 1, 20, 40, 0, 2000);
    store->Plot.ZoomXMin = 20;
    store->Plot.ZoomXMax = 40;
    store->Plot.ZoomYMin = 0;
    store->Plot.ZoomYMax = 2000;
    store->TmpX[1] = Cell(20.0f);
    store->TmpX[2] = Cell(20.02f);
  };
  route.onPick = [&picks](const ZoomPick& p) { picks.push_back(p); };
  route.onReturn = [&returns] { ++returns; };
  Form15& z = Form15::OpenExplorerZoom(*app, route);
  flush();
  EXPECT_TRUE(z.isVisible());
  EXPECT_EQ(z.cmdCancel->text(), "Cancel ");
  EXPECT_FALSE(z.cmdCancel->isEnabled());
  EXPECT_TRUE(z.cmdRet->isEnabled());
  EXPECT_TRUE(z.Picture1->cursorLineVisible());
  EXPECT_TRUE(HasInk(z.Picture1->canvas().image()));

  // x = 20 + (67.5 - 20) x 20/95 = 30, d = 1.54056 / (2 sin 15) = 2.9761
  // (computed); 30 is point 1001, so the later pair (1001, 1002) gives the
  // intensity, 1001 x 5000/3500 = 1430.
  z.Picture1_MouseMove(0, 0, 67.5, 50);
  EXPECT_EQ(z.Text1->text(), "X-pos = 30");
  EXPECT_EQ(z.Text2->text(), "d = 2.9761");
  z.Picture1_MouseDown(1, 0, 67.5, 50);  // a left press picks nothing
  EXPECT_TRUE(picks.empty());
  z.Picture1_MouseDown(2, 0, 67.5, 50);
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0].b, 1);
  EXPECT_EQ(picks[0].n, 1);
  EXPECT_EQ(store->Buf[1].PeakInt[1], "1430");
  EXPECT_EQ(picks[0].line, "  1) 30        2.9761   1430  \r\n");

  z.cmdRet->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form15>());
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(store->ZoomMode, False);
  EXPECT_EQ(store->Plot.XScale.v, 1.25);
  EXPECT_EQ(store->Plot.YScale.v, 0.5);

  // A Multiprofile zoom that takes the window over ends the explorer's zoom.
  Form15::OpenExplorerZoom(*app, route);
  Picked();
  Form2& f = *shown<Form2>();
  f.cmdZoom->click();
  f.Picture1_MouseDown(1, 0, 40, 70);
  f.Picture1_MouseUp(1, 0, 90, 70);
  f.optOK->click();
  flush();
  EXPECT_EQ(returns, 2);
  ASSERT_NE(shown<Form15>(), nullptr);
  EXPECT_EQ(shown<Form15>()->cmdCancel->text(), "Undo Zoom");
  EXPECT_TRUE(shown<Form15>()->cmdCancel->isEnabled());
  EXPECT_FALSE(shown<Form15>()->cmdRet->isEnabled());
}

TEST_F(MultiWindow, RealMouseEventsPullTheBand) {
  Form2& f = Picked();
  auto send = [&f](QEvent::Type type, double x, double y, Qt::MouseButton button,
                   Qt::MouseButtons held) {
    const QPointF px = f.Picture1->toPixel(x, y);
    QMouseEvent e(type, px, f.Picture1->mapToGlobal(px), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(f.Picture1, &e);
  };
  f.cmdZoom->click();
  send(QEvent::MouseButtonPress, 40, 70, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, 90, 30, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 90, 30, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(f.optOK->isVisible());
  // Within a pixel (0.26 mm, 0.19 of an abscissa unit) of the worked band.
  EXPECT_NEAR(f.state().SelXmin, 24.737, 0.2);
  EXPECT_NEAR(f.state().SelXmax, 61.579, 0.2);
  EXPECT_TRUE(f.Text3->text().startsWith("x = 61.5"));
}

TEST_F(MultiWindow, CommandsOpenTheirWindows) {
  Form2& f = Picked();
  QTemporaryDir dir;
  const std::string bmp = dir.filePath("figure.bmp").toStdString();
  ui.files.push_back(bmp);
  f.cmdBitMap->click();
  flush();
  ASSERT_NE(shown<Form36>(), nullptr);
  // The saved bitmap is this window's figure (the Zoom window's is 465 x 369).
  EXPECT_EQ(QImage(QString::fromStdString(bmp)).size(), QSize(465, 361));
  f.cmdMod->click();
  flush();
  EXPECT_NE(shown<Form8>(), nullptr);
  // Save: the modal chooser offers the buffers of the figure only; the
  // choice of c stores c's working profile.
  store->Buf[3].NPtsTemp = 2;
  store->Buf[3].YTemp[2] = Cell(777.0f);
  bool offered = false;
  QTimer::singleShot(0, [this, &offered] {
    Form32* c = app->windows.find<Form32>();
    ASSERT_NE(c, nullptr);
    offered = c->opt[1]->isEnabled() && !c->opt[2]->isEnabled() && c->opt[3]->isEnabled();
    c->opt[3]->click();
  });
  f.cmdSave->click();
  flush();
  EXPECT_TRUE(offered);
  EXPECT_EQ(store->Buf[3].NPtsPerm, 2);
  EXPECT_EQ(store->Buf[3].YMaxPerm.v, 777.0);
  // Closed without a choice: nothing is stored.
  QTimer::singleShot(0, [this] {
    if (Form32* c = app->windows.find<Form32>()) c->close();
  });
  f.cmdSave->click();
  flush();
  EXPECT_EQ(store->Buf[1].NPtsPerm, 3501);
  EXPECT_TRUE(ui.messageTexts().empty());

  f.cmdMain->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form2>());
  EXPECT_EQ(store->NSelected, 1);
  EXPECT_NE(shown<Form1>(), nullptr);
}

TEST_F(MultiWindow, PrintWritesAReadablePdf) {
  QTemporaryDir dir;
  const QString path = dir.filePath("multi.pdf");
  ui.printer = test::PdfPrinter(path);
  Form2& f = Picked();
  f.Command1->click();
  flush();
  EXPECT_EQ(ui.callsOf("print").size(), 1u);
  EXPECT_TRUE(ui.messageTexts().empty());
  QByteArray bytes;
  ASSERT_TRUE(test::IsWholePdf(path, &bytes));
  EXPECT_GT(bytes.size(), 1000);
  // The screen geometry is the figure's again.
  EXPECT_EQ(store->Plot.PlotLeft.v, 20);
  EXPECT_NEAR(store->Plot.XScale.v, 95.0 / 70, 1e-12);
}

}  // namespace
