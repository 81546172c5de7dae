// Display and Work, Profile manipulation and Peak fit as windows: the
// commands' states along a road, the wavelength frame, printing to a PDF
// file and the mouse in Picture1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>

#include "display/forms/display_and_work.h"
#include "display/forms/picture_box.h"
#include "display/painter_canvas.h"
#include "fitting/forms/peak_fit.h"
#include "processing/forms/profile_manipulation.h"
#include "shell/forms/app.h"
#include "shell/forms/dispatcher.h"
#include "shell/forms/help_window.h"
#include "shell/forms/main_menu.h"
#include "shell/forms/title_dialogs.h"
#include "support/app_fixture.h"
#include "support/pdf_printer.h"
#include "support/read_out.h"
#include "support/scripted_ui.h"
#include "support/real_data.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;

namespace {

// The worked profile: 3501 points 10.00..80.00 in
// steps of 0.02 (32-bit abscissae), intensities rising from 0 to 5000.
void FillExample(ProfileStore& s, int b, float lambda) {
  ProfileBuffer& p = s.Buf[b];
  p.Title = FixedTitle("Sample");
  p.SetFormat(FileFormat::TwoColumns);
  p.NPtsPerm = 3501;
  for (int i = 1; i <= 3501; ++i) {
    p.XPerm[i] = Cell(static_cast<float>(10.0 + 0.02 * (i - 1)));
    p.YPerm[i] = Cell(static_cast<float>((i - 1) * 5000.0 / 3500));
  }
  p.XMinPerm = p.XPerm[1];
  p.XMaxPerm = p.XPerm[3501];
  p.YMinPerm = Cell(0.0f);
  p.YMaxPerm = Cell(5000.0f);
  p.XStep = 0.02f;
  p.Lambda = lambda;
  RestoreWorkingProfile(s, b);
}

class WindowTest : public AppTest {
 public:
  // The display road's dispatcher: buffer b shown without reading a file.
  Form6& display(int b) {
    store->CurBuf = static_cast<std::int16_t>(b);
    int err = 0;
    int buf = b;
    LoadAndShowProfile(*app, buf, true, err);
    EXPECT_EQ(err, 0);
    Form6* f = app->windows.find<Form6>();
    EXPECT_NE(f, nullptr);
    return *f;
  }
  // Which of the nine commands are enabled, top to bottom, as "1"/"0".
  static std::string states(const Form6& f) {
    std::string r;
    for (QPushButton* b : {f.cmdZoom, f.cmdUnzoom, f.cmdEdit, f.cmdMod, f.cmdManExpl, f.cmdPrint,
                           f.Command17, f.cmdSave, f.cmdMain})
      r += b->isEnabled() ? '1' : '0';
    return r;
  }
};

TEST_F(WindowTest, ZoomUndoSaveAndMainMenuAlongTheRoad) {
  FillExample(*store, 1, 1.54056f);
  store->FileName = "nacl01.dat";
  Form6& f = display(1);
  EXPECT_EQ(f.windowTitle(), "Display and Work");
  EXPECT_EQ(f.Text6->text(), "xmin 10");
  EXPECT_EQ(f.Text7->text(), "xmax 80");
  EXPECT_EQ(f.Text2->text(), "buffer a");
  EXPECT_EQ(f.Text1->text(), "nacl01.dat");
  EXPECT_EQ(f.Text16->text(), QString::fromUtf8("λ = 1.54056"));
  EXPECT_FALSE(f.Frame3->isVisible());
  // Zoom, Undo-Zoom, Edit, Arithmetic, Man. Expl., Print, Bitmap, Save, Main Menu.
  EXPECT_EQ(states(f), "101111111");

  // A later picker changes CurBuf; the window keeps working on buffer a.
  store->CurBuf = 3;
  f.cmdZoom->click();
  EXPECT_EQ(states(f), "100000000");
  EXPECT_TRUE(f.Picture1->rubberBandVisible());
  f.Picture1_MouseDown(1, 0, 40, 70);
  f.Picture1_MouseMove(1, 0, 90, 30);
  f.Picture1_MouseUp(1, 0, 90, 30);
  EXPECT_TRUE(f.optOK->isVisible());
  EXPECT_TRUE(f.optNO->isVisible());
  EXPECT_EQ(f.Text6->text(), "xmin 24.737");
  EXPECT_EQ(f.Text7->text(), "xmax 61.579");
  f.optOK->click();
  EXPECT_EQ(store->Buf[1].NPtsTemp, 1842);
  EXPECT_EQ(store->Buf[3].NPtsTemp, 0);
  EXPECT_FALSE(f.optOK->isVisible());
  EXPECT_FALSE(f.Picture1->rubberBandVisible());
  EXPECT_EQ(states(f), "111100111");
  EXPECT_EQ(f.Text6->text(), "xmin 24.737");

  f.cmdUnzoom->click();
  EXPECT_EQ(store->Buf[1].NPtsTemp, 3501);
  EXPECT_EQ(states(f), "101111111");
  EXPECT_EQ(f.Text7->text(), "xmax 80");

  // Zoom again, then Save the cut range; the title window titles buffer a.
  f.cmdZoom->click();
  f.Picture1_MouseDown(1, 0, 40, 70);
  f.Picture1_MouseUp(1, 0, 90, 30);
  f.optOK->click();
  f.cmdSave->click();
  EXPECT_EQ(store->Buf[1].NPtsPerm, 1842);
  EXPECT_EQ(store->Buf[1].Title, FixedTitle("Sample Modified by TORVEL"));
  EXPECT_EQ(store->Buf[1].NPtsPerm, store->Buf[1].NPtsTemp);
  Form3* title = app->windows.find<Form3>();
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->isVisible());
  EXPECT_EQ(title->buffer(), 1);
  EXPECT_EQ(store->CurBuf, 3);
  EXPECT_FALSE(f.cmdUnzoom->isEnabled());
  title->Text1->setText("Rock salt, cut");
  title->Command1->click();
  flush();
  EXPECT_EQ(store->Buf[1].Title, FixedTitle("Rock salt, cut"));
  EXPECT_EQ(f.Text1->text(), "Modified file");
  EXPECT_EQ(f.Text5->text().trimmed(), "Rock salt, cut");
  // The window's own commands keep what the title window wrote.
  f.cmdZoom->click();
  f.Picture1_MouseDown(1, 0, 40, 70);
  f.Picture1_MouseUp(1, 0, 90, 30);
  f.optNO->click();
  EXPECT_EQ(f.Text1->text(), "Modified file");
  EXPECT_EQ(states(f), "101111111");

  f.Command6->click();  // the "?" beside Main Menu
  ASSERT_TRUE(app->windows.isLoaded<Form5>());
  EXPECT_TRUE(app->windows.find<Form5>()->isVisible());

  f.cmdMain->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form6>());
  EXPECT_TRUE(app->windows.isLoaded<Form1>());
  EXPECT_EQ(store->NSelected, 0);
}

// A second load while the window is open (another buffer, or the same
// buffer again after a zoom) draws a fresh figure, not one over the old.
TEST_F(WindowTest, ADisplayIntoTheOpenWindowDrawsAFreshFigure) {
  FillExample(*store, 1, 1.54056f);
  FillExample(*store, 2, 1.54056f);
  store->Buf[2].YMaxPerm = Cell(20000.0f);  // other y ticks, other labels
  RestoreWorkingProfile(*store, 2);
  display(2);
  const QImage alone = app->windows.find<Form6>()->Picture1->canvas().image().copy();
  app->windows.close<Form6>();
  flush();

  Form6& f = display(1);
  f.cmdZoom->click();
  f.Picture1_MouseDown(1, 0, 40, 70);
  f.Picture1_MouseUp(1, 0, 90, 30);
  f.optOK->click();
  Form6& g = display(2);
  ASSERT_EQ(&f, &g);
  EXPECT_EQ(g.Text2->text(), "buffer b");
  EXPECT_TRUE(g.Picture1->canvas().image() == alone);
}

// The title window outlives the Display and Work that opened it: its OK
// titles the buffer; a closed window comes back with its figure, one that
// shows another buffer meanwhile keeps that buffer's boxes.
TEST_F(WindowTest, TitleWindowAfterItsDisplayAndWorkWasClosedOrMovedOn) {
  FillExample(*store, 1, 1.54056f);
  FillExample(*store, 2, 1.54056f);
  store->Buf[2].Title = FixedTitle("Other");
  store->FileName = "scan.dat";
  for (const bool closeIt : {true, false}) {
    SCOPED_TRACE(closeIt ? "closed" : "showing buffer b");
    display(1).cmdSave->click();
    Form3* title = app->windows.find<Form3>();
    ASSERT_NE(title, nullptr);
    if (closeIt) {
      app->windows.close<Form6>();
      flush();
    } else {
      display(2);
    }
    title->Text1->setText("Rock salt");
    title->Command1->click();
    flush();
    EXPECT_EQ(store->Buf[1].Title, FixedTitle("Rock salt"));
    Form6* f = app->windows.find<Form6>();
    ASSERT_NE(f, nullptr);
    if (closeIt) {
      EXPECT_EQ(f->buffer(), 1);
      EXPECT_EQ(f->Text1->text(), "Modified file");
      EXPECT_EQ(f->Text5->text().trimmed(), "Rock salt");
      EXPECT_EQ(states(f[0]), "101111111");
      const QPointF axis = f->Picture1->toPixel(20, 50);  // the y axis is drawn
      EXPECT_EQ(f->Picture1->canvas().image().pixelColor(static_cast<int>(axis.x()),
                                                          static_cast<int>(axis.y())),
                QColor(Qt::black));
    } else {
      EXPECT_EQ(f->Text5->text().trimmed(), "Other");
      EXPECT_EQ(f->Text1->text(), "scan.dat");
    }
  }
}

TEST_F(WindowTest, WavelengthFrameOpensForABufferWithoutWavelength) {
  FillExample(*store, 2, 0.0f);
  Form6& f = display(2);
  EXPECT_TRUE(f.Frame3->isVisible());
  // The frame covers the figure: the y axis, black in the figure, does not
  // show through the frame's empty strip below the combo box.
  f.show();
  flush();
  const int axisX = static_cast<int>(f.Picture1->toPixel(20, 50).x());
  const QPoint strip(axisX, f.Frame3->y() + f.Frame3->height() - 20);
  ASSERT_TRUE(f.Frame3->geometry().contains(strip));
  ASSERT_EQ(f.Picture1->canvas().image().pixelColor(strip), QColor(Qt::black));
  EXPECT_NE(f.Picture1->grab().toImage().pixelColor(strip), QColor(Qt::black));
  EXPECT_EQ(f.Combo1->currentText(), "1.54184   (Cu   K-a1+ K-a2)");
  EXPECT_EQ(f.Combo1->count(), 10);
  EXPECT_EQ(states(f), "000000001");  // only Main Menu
  f.Combo1->setEditText("Mo 0.70930");
  f.cmdComboOK->click();
  EXPECT_FLOAT_EQ(store->Buf[2].Lambda, 0.7093f);
  EXPECT_FALSE(f.Frame3->isVisible());
  EXPECT_EQ(states(f), "101111111");
  EXPECT_EQ(f.Text16->text(), QString::fromUtf8("λ = 0.7093"));
}

TEST_F(WindowTest, ChannelProfileWhoseCalibrationRequestFailsKeepsTheFrame) {
  FillExample(*store, 1, 0.0f);
  ProfileBuffer& p = store->Buf[1];
  for (int i = 1; i <= p.NPtsPerm; ++i) p.XPerm[i] = Cell(static_cast<float>(i));
  p.XMinPerm = p.XPerm[1];
  p.XMaxPerm = p.XPerm[p.NPtsPerm];
  RestoreWorkingProfile(*store, 1);
  Form6& f = display(1);
  ui.files.push_back(std::nullopt);  // the calibration file dialog is cancelled
  f.cmdComboOK->click();
  EXPECT_EQ(ui.callsOf("open").size(), 1u);
  EXPECT_EQ(store->AbortFlag, 0);
  EXPECT_EQ(p.Lambda, 0);
  EXPECT_TRUE(f.Frame3->isVisible());
  EXPECT_EQ(states(f), "000000001");
}

TEST_F(WindowTest, PrintProfileWritesAReadablePdf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("profile.pdf");
  ui.printer = test::PdfPrinter(path);
  FillExample(*store, 1, 1.54056f);
  Form6& f = display(1);
  const double xscale = store->Plot.XScale.v;
  f.cmdPrint->click();
  EXPECT_EQ(ui.callsOf("print").size(), 1u);
  EXPECT_TRUE(ui.callsOf("message").empty());
  QByteArray bytes;
  ASSERT_TRUE(test::IsWholePdf(path, &bytes));
  EXPECT_GT(bytes.size(), 1000);
  // The screen figure keeps its scales.
  EXPECT_DOUBLE_EQ(store->Plot.XScale.v, xscale);
  EXPECT_DOUBLE_EQ(store->Plot.PlotBottom.v, 15);
}

TEST_F(WindowTest, MouseEventsOnPicture1ArriveInMillimetres) {
  FillExample(*store, 1, 1.54056f);
  Form6& f = display(1);
  f.cmdZoom->click();
  auto send = [&](QEvent::Type type, double x, double y, Qt::MouseButton button,
                  Qt::MouseButtons held) {
    const QPointF px = f.Picture1->toPixel(x, y);
    QMouseEvent e(type, px, f.Picture1->mapToGlobal(px), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(f.Picture1, &e);
  };
  send(QEvent::MouseButtonPress, 40, 70, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, 90, 30, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 90, 30, Qt::LeftButton, Qt::NoButton);
  // One pixel is 15 twips = 0.2646 mm: the corner lands within a pixel.
  EXPECT_NEAR(f.state().view.shape.left, 40, 0.27);
  EXPECT_NEAR(f.state().view.shape.top, 70, 0.27);
  EXPECT_NEAR(f.state().view.shape.width, 50, 0.54);
  ASSERT_TRUE(f.optOK->isVisible());
  // 0.27 mm is 0.2 degrees at 95/70 mm a degree.
  EXPECT_NEAR(f.state().SelXmin, 24.737, 0.2);
  EXPECT_NEAR(f.state().SelXmax, 61.579, 0.2);
}

// The cursor read-out carries every digit of an unrounded double: its
// boxes are wide enough to show the whole text, "y = " included.
TEST_F(WindowTest, CursorReadOutFitsItsBoxes) {
  FillExample(*store, 1, 1.54056f);
  store->Buf[1].YMaxPerm = Cell(69920.0f);  // a real scan's five-digit counts
  RestoreWorkingProfile(*store, 1);
  Form6& f = display(1);
  EXPECT_GE(torvel::test::SweepReadOutFits(f), 20);  // "y = 57202.3546434686"
}

TEST_F(WindowTest, ManipulationAndFitWindowsShowTheProfileAndTheirBoxes) {
  FillExample(*store, 4, 1.54056f);
  store->FileName = "scan.dat";
  store->CurBuf = 4;
  store->ManipMode = True;
  Form12& m = app->windows.open<Form12>();
  EXPECT_EQ(app->nav().DrawProfileInWindow(4), 0);
  EXPECT_EQ(m.windowTitle(), "Profile manipulatuion");
  EXPECT_EQ(m.Text6->text(), "xmin 10");
  EXPECT_EQ(m.Text2->text(), "buffer d");
  EXPECT_EQ(m.Text1->text(), "scan.dat");
  EXPECT_EQ(m.Text5->text().size(), 80);
  EXPECT_FALSE(app->windows.isLoaded<Form6>());
  m.cmdMain->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form12>());
  EXPECT_TRUE(app->windows.isLoaded<Form1>());

  store->ManipMode = False;
  store->FitMode = True;
  Form19& fit = app->windows.load<Form19>();
  EXPECT_FALSE(fit.isVisible());
  EXPECT_EQ(app->nav().DrawProfileInWindow(4), 0);
  EXPECT_TRUE(fit.isVisible());
  EXPECT_EQ(fit.windowTitle(), "Peak fit");
  EXPECT_EQ(fit.Text7->text(), "xmax 80");
  EXPECT_EQ(fit.Text9->text(), "step 0.02");
  fit.Command15->click();
  EXPECT_EQ(store->FitMode, False);
  store->FitMode = True;
  fit.cmdMain->click();
  flush();
  EXPECT_EQ(store->FitMode, False);
  EXPECT_FALSE(app->windows.isLoaded<Form19>());

  // A profile that cannot be drawn leaves the fit window hidden.
  store->FitMode = True;
  store->Buf[5].XMaxTemp = store->Buf[5].XMinTemp;  // a window of zero width
  Form19& empty = app->windows.load<Form19>();
  EXPECT_EQ(app->nav().DrawProfileInWindow(5), 1);
  EXPECT_FALSE(empty.isVisible());
}

TEST_F(WindowTest, RealScanLoadsIntoDisplayAndWorkAndZooms) {
  const std::string path = std::string(TORVEL_SHARED_DIR) + "/data/real/nacl01.dat";
  TORVEL_REQUIRE_REAL_DATA(path);
  store->FileName = path;
  store->SetInpFormat(FormatOption::TwoColumns);
  store->CurBuf = 1;
  int b = 1, err = 0;
  LoadAndShowProfile(*app, b, false, err);
  ASSERT_EQ(err, 0);
  Form6* f = app->windows.find<Form6>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(store->Buf[1].NPtsPerm, 840);
  // A two-column file gives no wavelength: the frame asks for it.
  EXPECT_TRUE(f->Frame3->isVisible());
  f->cmdComboOK->click();
  EXPECT_FLOAT_EQ(store->Buf[1].Lambda, 1.54184f);
  EXPECT_EQ(states(*f), "101111111");
  f->cmdZoom->click();
  f->Picture1_MouseDown(1, 0, 40, 80);
  f->Picture1_MouseUp(1, 0, 60, 40);
  f->optOK->click();
  const int kept = store->Buf[1].NPtsTemp;
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 840);
  EXPECT_TRUE(f->cmdUnzoom->isEnabled());
  f->cmdUnzoom->click();
  EXPECT_EQ(store->Buf[1].NPtsTemp, 840);
  EXPECT_FLOAT_EQ(store->Buf[1].XTemp[840].f(), 52.3751f);
}

}  // namespace
