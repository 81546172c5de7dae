// Profile manipulation as a window: opening, the background road to its
// store, the smoothing and Fourier roads to Form18, the zoom with real
// mouse events, printing to a PDF file, help, Bitmap and Main Menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "display/forms/picture_box.h"
#include "display/painter_canvas.h"
#include "processing/forms/profile_manipulation.h"
#include "processing/forms/smoothed_chooser.h"
#include "processing/manip_fixture.h"
#include "shell/forms/app.h"
#include "shell/forms/choosers.h"
#include "shell/forms/dispatcher.h"
#include "shell/forms/help_window.h"
#include "shell/forms/main_menu.h"
#include "shell/help_texts.h"
#include "support/app_fixture.h"
#include "support/pdf_printer.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;

namespace {

// Fixture with one profile in buffer a, leaving the other buffers free as targets for the stores.
// The tests drive the window by its buttons, with the answers to its prompts queued in advance.
class ManipWindow : public AppTest {
 public:
  void SetUp() override {
    AppTest::SetUp();
    // 101 points from x = 20 in steps of 0.02, with a narrow peak of 1000 at point 51, x = 20 + 50
    // * 0.02 = 21.
    test::FillProfile(*store, 1, test::Values(101, [](int i) {
                        return static_cast<float>(100 + 900 * std::exp(-0.5 * std::pow((i - 51) / 2.0, 2)));
                      }),
                      20, 0.02, "Quartz scan");
  }
  // The manipulation road of the dispatcher for buffer b.
  Form12& open(int b) {
    store->ManipMode = True;
    store->CurBuf = static_cast<std::int16_t>(b);
    int err = 0, buf = b;
    LoadAndShowProfile(*app, buf, false, err);
    EXPECT_EQ(err, 0);
    store->ManipMode = False;  // the picker clears the road's flag
    Form12* f = app->windows.find<Form12>();
    EXPECT_NE(f, nullptr);
    return *f;
  }
  // Clicks option k of an open chooser.
  template <class F>
  void choose(int k) {
    F* c = app->windows.find<F>();
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(c, nullptr);
    c->opt[k]->click();
    flush();
  }
};

TEST_F(ManipWindow, OpensInNormalModeWithItsBoxes) {
  // Set before opening because the window fills its file name box as it opens.
  store->FileName = "quartz.dat";
  Form12& f = open(1);
  EXPECT_EQ(f.windowTitle(), "Profile manipulatuion");
  EXPECT_FALSE(f.Frame1->isHidden());
  EXPECT_FALSE(f.Frame3->isHidden());
  EXPECT_TRUE(f.Frame2->isHidden());
  EXPECT_TRUE(f.optOK->isHidden());
  EXPECT_EQ(f.Text1->text(), "quartz.dat");
  EXPECT_EQ(f.Text2->text(), "buffer a");
  EXPECT_EQ(f.Text6->text(), "xmin 20");
  // 20 + 100 * 0.02 = 22: 101 points span 100 steps.
  EXPECT_EQ(f.Text7->text(), "xmax 22");
  EXPECT_EQ(f.Text9->text(), "step 0.02");
  EXPECT_EQ(f.Frame2->title(), "Background manipulation");
  EXPECT_EQ(f.cmdRes->text(), "Rescaling  bckg");
  EXPECT_EQ(f.cmdSave->toolTip(), "Save background on buffer");
  EXPECT_TRUE(f.cmdMain->isEnabled());
  // These two belong to the Fourier road and stay off until it has begun.
  EXPECT_FALSE(f.cmdFilter->isEnabled());
  EXPECT_FALSE(f.Command7->isEnabled());
}

TEST_F(ManipWindow, BackgroundRoadStoresBackgroundAndNetProfile) {
  Form12& f = open(1);
  // The background road asks two questions, answered in this order.
  ui.inputs = {"10", "N"};
  f.cmdBckg->click();
  EXPECT_TRUE(f.Frame1->isHidden());
  EXPECT_TRUE(f.Frame3->isHidden());
  EXPECT_FALSE(f.Frame2->isHidden());
  // Main Menu and a second background run are locked until cmdQuitBckg ends the road.
  EXPECT_FALSE(f.cmdMain->isEnabled());
  EXPECT_FALSE(f.cmdBckg->isEnabled());
  // The same button stores the background now and, once cmdSubtr has run, the net profile.
  f.cmdSave->click();
  choose<Form16>(3);
  EXPECT_EQ(store->Buf[3].Title, FixedTitle("Quartz scan BACKGROUND"));
  EXPECT_EQ(store->Buf[3].NPtsPerm, 101);
  // Storing into buffer c must not move the current buffer away from the source profile.
  EXPECT_EQ(store->CurBuf, 1);
  f.cmdSubtr->click();
  // The background can be subtracted only once, so the button goes off after use.
  EXPECT_FALSE(f.cmdSubtr->isEnabled());
  EXPECT_FALSE(f.cmdZoom->isEnabled());
  f.cmdSave->click();
  choose<Form16>(4);
  EXPECT_EQ(store->Buf[4].Title, FixedTitle("Quartz scan WITHOUT BACKGROUND"));
  f.cmdQuitBckg->click();
  EXPECT_FALSE(f.Frame1->isHidden());
  EXPECT_TRUE(f.Frame2->isHidden());
  EXPECT_TRUE(f.cmdMain->isEnabled());
  // Leaving the road clears the background curve.
  EXPECT_EQ(store->Bkg[50], 0.0f);
  // Buffers c and d were empty, so neither store had to ask about overwriting.
  EXPECT_TRUE(ui.callsOf("message").empty());
}

TEST_F(ManipWindow, SaveWithoutABackgroundOfThisBufferIsRefused) {
  Form12& f = open(1);
  ui.inputs = {""};
  f.cmdBckg->click();  // background mode, nothing estimated
  f.cmdSave->click();
  flush();
  // The refusal comes before the chooser opens, so no target buffer can be picked.
  EXPECT_FALSE(app->windows.isLoaded<Form16>());
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, kNoBackgroundText);
}

TEST_F(ManipWindow, SmoothingRoadStoresThroughForm18) {
  Form12& f = open(1);
  ui.inputs = {"5"};
  f.cmdSmo->click();
  EXPECT_TRUE(f.Frame1->isHidden());
  EXPECT_FALSE(f.cmdMain->isEnabled());
  f.Command14->click();
  Form18* c = app->windows.find<Form18>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->windowTitle(), "Select buffer (form18)");
  EXPECT_EQ(c->Text[1]->text().trimmed(), "Quartz scan");
  EXPECT_EQ(c->Text[2]->text(), " Empty");
  choose<Form18>(2);
  EXPECT_FALSE(app->windows.isLoaded<Form18>());
  EXPECT_EQ(store->Buf[2].Title, FixedTitle("Quartz scan SMOOTHED"));
  // The smoothed curve sits in the working values of the source and is copied unchanged into the
  // permanent values of the target.
  EXPECT_EQ(store->Buf[2].YPerm[51].v, store->Buf[1].YTemp[51].v);
  // Smoothing mixes the peak point of 1000 with its lower neighbours, so it must come out below
  // 1000.
  EXPECT_LT(store->Buf[2].YPerm[51].v, 1000.0);
  EXPECT_EQ(store->CurBuf, 1);
  f.Command17->click();
  EXPECT_FALSE(f.Frame1->isHidden());
  EXPECT_TRUE(f.cmdMain->isEnabled());
}

TEST_F(ManipWindow, FourierRoadStoresWithItsSuffix) {
  Form12& f = open(1);
  f.cmdDFT->click();
  EXPECT_TRUE(f.Frame3->isHidden());
  // The road has a fixed order: the transform enables the filter, and only the inverse enables the
  // store through Command7.
  EXPECT_TRUE(f.cmdFilter->isEnabled());
  EXPECT_FALSE(f.Command7->isEnabled());
  ui.inputs = {"1"};
  f.cmdFilter->click();
  f.cmdDFTInv->click();
  ASSERT_TRUE(f.Command7->isEnabled());
  f.Command7->click();
  // Closed without a choice: nothing stored, and the next smoothing store
  // is not titled as a Fourier one.
  app->windows.find<Form18>()->close();
  flush();
  EXPECT_EQ(store->SmoothedByDft, False);
  EXPECT_TRUE(store->Buf[5].IsEmpty());
  f.Command7->click();
  choose<Form18>(5);
  EXPECT_EQ(store->Buf[5].Title, FixedTitle("Quartz scan SMOOTHED by DFT"));
  // The flag goes off after a completed store as well as after a cancelled one.
  EXPECT_EQ(store->SmoothedByDft, False);
  f.Command16->click();
  EXPECT_FALSE(f.Frame3->isHidden());
  EXPECT_TRUE(f.cmdMain->isEnabled());
}

TEST_F(ManipWindow, ZoomWithTheMouse) {
  Form12& f = open(1);
  ui.inputs = {"10", "N"};
  f.cmdBckg->click();
  f.cmdZoom->click();
  EXPECT_EQ(f.cmdZoom->text(), "Un-zoom");
  // Positions are given in plot millimetres and turned into widget pixels. sendEvent delivers at
  // once, so no flush is needed between the steps.
  auto send = [&](QEvent::Type type, double x, double y, Qt::MouseButton button,
                  Qt::MouseButtons held) {
    const QPointF px = f.Picture1->toPixel(x, y);
    QMouseEvent e(type, px, f.Picture1->mapToGlobal(px), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(f.Picture1, &e);
  };
  // x = 21 at 67.5 mm, 21.5 at 91.25 mm (95 mm for 2 degrees).
  send(QEvent::MouseButtonPress, 67.5, 60, Qt::LeftButton, Qt::LeftButton);
  // In Qt a move event names no button of its own; the left button appears only among those held.
  // On release it is the reverse.
  send(QEvent::MouseMove, 91.25, 30, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 91.25, 30, Qt::LeftButton, Qt::NoButton);
  // The confirm option appears only after a range has been dragged.
  ASSERT_FALSE(f.optOK->isHidden());
  // One pixel is 0.2646 mm, 0.0056 degrees here.
  EXPECT_NEAR(app->formState<ManipFields>().ZoomWinXMin, 21.0, 0.006);
  EXPECT_NEAR(app->formState<ManipFields>().ZoomWinXMax, 21.5, 0.006);
  f.optOK->click();
  EXPECT_TRUE(f.optOK->isHidden());
  EXPECT_TRUE(f.state().zoomShown);
  // Saving is locked while the zoomed view is shown and comes back with Un-zoom.
  EXPECT_FALSE(f.cmdSave->isEnabled());
  f.cmdZoom->click();  // Un-zoom
  EXPECT_EQ(f.cmdZoom->text(), "Zoom");
  EXPECT_TRUE(f.cmdSave->isEnabled());
  // Un-zoom returns to the background mode, not to the normal one, so Main Menu stays locked.
  EXPECT_FALSE(f.cmdMain->isEnabled());
}

TEST_F(ManipWindow, PrintsProfileAndBackgroundToPdf) {
  // The directory is deleted with its contents at the end of the test.
  QTemporaryDir dir;
  const QString path = dir.filePath("bkg.pdf");
  ui.printer = test::PdfPrinter(path);
  Form12& f = open(1);
  ui.inputs = {"10", "N"};
  f.cmdBckg->click();
  bool colours = false;
  // Stands in for the colour choice, so no window waits for an answer; the flag proves that
  // printing asked for it.
  f.ChooseColors = [&] {
    colours = true;
    store->PrintProfileColor = "Blue";
    store->PrintBkgColor = "Red";
  };
  // Remembered because printing must leave the screen's plot scale as it was; mouse positions
  // depend on it.
  const double xscale = store->Plot.XScale.v;
  f.cmdPrint->click();
  EXPECT_TRUE(colours);
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_GT(QFile(path).size(), 1000);
  EXPECT_DOUBLE_EQ(store->Plot.XScale.v, xscale);
  EXPECT_EQ(app->formState<ManipFields>().CurveColour[1], 16711680u);
}

TEST_F(ManipWindow, HelpBitmapAndMainMenu) {
  InitHelpTexts(*store);
  Form12& f = open(1);
  f.Command6->click();
  Form5* help = app->windows.find<Form5>();
  ASSERT_NE(help, nullptr);
  // Both lambdas read afresh at each call, since the second help button changes the text in the
  // same window.
  auto shown = [&] { return help->Text1->toPlainText().toStdString(); };
  auto text = [&](int k) {
    QString t = QString::fromLatin1(store->HelpText[k]);
    // The help texts use CR LF line ends, while toPlainText gives LF alone.
    t.replace("\r\n", "\n");
    return t.toStdString();
  };
  EXPECT_EQ(shown(), text(25));
  f.Command20->click();
  EXPECT_EQ(shown(), text(67));
  f.Command13->click();  // no action
  EXPECT_EQ(shown(), text(67));
  // Bitmap: the Bitmap window asks for a file name for this figure.
  ui.files.push_back(std::nullopt);
  f.Command18->click();
  flush();
  EXPECT_EQ(ui.callsOf("save").size(), 1u);
  // Main Menu: BkgExt cleared, the background curve kept.
  ui.inputs = {"10", "N"};
  f.cmdBckg->click();
  EXPECT_FALSE(f.cmdMain->isEnabled());  // only from the normal mode
  f.cmdQuitBckg->click();
  // Marked only after the background road has ended, because leaving it clears the curve and would
  // wipe the marker.
  store->Bkg[7] = 3;
  store->BkgExt[7] = 3;
  ASSERT_TRUE(f.cmdMain->isEnabled());
  f.cmdMain->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form12>());
  EXPECT_TRUE(app->windows.isLoaded<Form1>());
  EXPECT_EQ(store->BkgExt[7], 0.0f);
  EXPECT_EQ(store->Bkg[7], 3.0f);
  // The window's fields outlive it: the colours of the background mode.
  Form12& g = open(1);
  EXPECT_EQ(app->formState<ManipFields>().CurveColour[2], kRed);
  // The kept fields do not bring the old mode back: the new window starts in the normal one.
  EXPECT_TRUE(g.Frame2->isHidden());
}

}  // namespace
