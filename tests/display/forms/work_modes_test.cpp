// Display and Work as a window: the Edit road and the manual explorer's
// road with its zoom window, the commands' states along them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "display/forms/display_and_work.h"
#include "display/forms/picture_box.h"
#include "display/forms/zoom_window.h"
#include "shell/forms/app.h"
#include "shell/forms/dispatcher.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;

namespace {

// 3501 points 10.00..80.00 in steps of 0.02, intensities 100, 101, ...
// (point i has 99 + i), wavelength 1.54056.
void FillExample(ProfileStore& s, int b) {
  // Only the permanent side is filled by hand here; the arrays count from 1.
  ProfileBuffer& p = s.Buf[b];
  p.Title = FixedTitle("Sample");
  p.SetFormat(FileFormat::TwoColumns);
  p.NPtsPerm = 3501;
  for (int i = 1; i <= 3501; ++i) {
    // Each abscissa is computed from its index rather than by adding up steps, so rounding does
    // not build up: point 921 is 10 + 0.02 x 920 = 28.4.
    p.XPerm[i] = Cell(static_cast<float>(10.0 + 0.02 * (i - 1)));
    p.YPerm[i] = Cell(static_cast<float>(99 + i));
  }
  p.XMinPerm = p.XPerm[1];
  p.XMaxPerm = p.XPerm[3501];
  // The extremes are set by hand and must agree with the loop: 99 + 1 = 100 and 99 + 3501 = 3600.
  p.YMinPerm = Cell(100.0f);
  p.YMaxPerm = Cell(3600.0f);
  p.XStep = 0.02f;
  p.Lambda = 1.54056f;
  // Comes last because the working profile is made from the permanent fields set above.
  RestoreWorkingProfile(s, b);
}

// The figure millimetre of a 2-theta in the window 10..80.
double FigX(double x) { return 20 + (x - 10) * 95 / 70; }

// Gives each test a store whose buffer 1 holds the example profile. The two string helpers let one
// comparison check a whole row of buttons, so a command that is wrongly on or off shows by its
// place in the string.
class WorkModesTest : public AppTest {
 public:
  void SetUp() override {
    // The base set-up has to run first, as the next line already uses the store.
    AppTest::SetUp();
    FillExample(*store, 1);
  }
  Form6& display() { return displayBuffer<Form6>(1); }
  // Zoom, Undo-Zoom, Edit, Arithmetic, Man. Expl., Print, Bitmap, Save,
  // Main Menu as "1"/"0".
  static std::string states(const Form6& f) {
    std::string r;
    for (QPushButton* b : {f.cmdZoom, f.cmdUnzoom, f.cmdEdit, f.cmdMod, f.cmdManExpl, f.cmdPrint,
                           f.Command17, f.cmdSave, f.cmdMain})
      r += b->isEnabled() ? '1' : '0';
    return r;
  }
  static std::string listButtons(const Form6& f) {
    // One digit each for cmdErsLaIt, cmdClearPeaks and cmdSavePeaks, in that order.
    std::string r;
    for (QPushButton* b : {f.cmdErsLaIt, f.cmdClearPeaks, f.cmdSavePeaks})
      r += b->isEnabled() ? '1' : '0';
    return r;
  }
};

// Walks one edit from the band selection through typing, showing and accepting to quitting. The
// main commands must stay off at each stage checked until cmdQuitEdit gives them back.
TEST_F(WorkModesTest, EditRoad) {
  Form6& f = display();
  EXPECT_FALSE(f.Frame1->isVisible());
  EXPECT_EQ(f.Frame1->title(), "Edit Commands");
  // Only Undo-Zoom is off, as nothing has been zoomed yet.
  EXPECT_EQ(states(f), "101111111");

  f.cmdEdit->click();
  EXPECT_EQ(states(f), "000000000");
  EXPECT_TRUE(f.Picture1->rubberBandVisible());
  EXPECT_FALSE(f.Frame1->isVisible());
  // Select 28.4 .. 28.5: points 28.40, 28.42, ... 28.50.
  f.Picture1_MouseDown(1, 0, FigX(28.4), 80);
  // The band runs from 20 + 18.4 x 95/70 = 44.97 mm to 45.11 mm, which is less than one pixel, so
  // the handlers are called with millimetres instead of sending mouse events.
  f.Picture1_MouseUp(1, 0, FigX(28.5), 80);
  ASSERT_TRUE(f.optOK->isVisible());
  f.optOK->click();
  EXPECT_TRUE(f.Frame1->isVisible());
  // Accept and cmdEditNO stay off until cmdEditOK has shown an edit.
  EXPECT_FALSE(f.cmdAccept->isEnabled());
  EXPECT_FALSE(f.cmdEditNO->isEnabled());
  EXPECT_TRUE(f.cmdEditOK->isEnabled());
  EXPECT_EQ(states(f), "000000000");
  // Point 921 is 28.40 with intensity 1020.
  const QStringList lines = f.Text8->toPlainText().split('\n');
  // One heading and six points; the check also guards the index 6 used below.
  ASSERT_GE(lines.size(), 7);
  EXPECT_EQ(lines[0], "  X          Y ");
  EXPECT_EQ(lines[1], "  28.4      1020   ");
  // Point 926, so 99 + 926 = 1025.
  EXPECT_EQ(lines[6], "  28.5      1025   ");

  // The user types a new intensity for 28.42, shows and accepts it.
  QStringList typed = lines;
  typed[2] = "  28.42      5000";
  f.Text8->setPlainText(typed.join('\n'));
  f.cmdEditOK->click();
  EXPECT_TRUE(f.cmdAccept->isEnabled());
  EXPECT_TRUE(f.cmdEditNO->isEnabled());
  f.cmdAccept->click();
  EXPECT_FLOAT_EQ(store->Buf[1].YTemp[922].f(), 5000.0f);
  EXPECT_FLOAT_EQ(store->Buf[1].YPerm[922].f(), 1021.0f);  // the permanent profile waits for Save
  EXPECT_EQ(states(f), "000000000");

  // Change all, answered 2.5.
  ui.inputs.push_back("2.5");
  f.Command15->click();
  EXPECT_TRUE(f.Text8->toPlainText().startsWith(" X        Y \n28.4     2.5\n"));

  f.cmdQuitEdit->click();
  EXPECT_FALSE(f.Frame1->isVisible());
  EXPECT_EQ(states(f), "101111111");
  EXPECT_EQ(f.Text6->text(), "xmin 10");
}

// Follows the explorer through a pick, a suspension, a zoom and its return, a resumption and the
// exit. The peak picked at the start must survive all of these, so it is checked again in the
// saved file and in the buffer.
TEST_F(WorkModesTest, ExplorerRoadWithItsZoomWindow) {
  test::TempDir dir;
  Form6& f = display();
  EXPECT_FALSE(f.Frame4->isVisible());
  EXPECT_EQ(f.Frame4->title(), "Selected Peaks (use right button of the mouse)");

  f.cmdManExpl->click();
  EXPECT_TRUE(f.Frame2->isVisible());
  EXPECT_TRUE(f.Frame4->isVisible());
  EXPECT_TRUE(f.Picture1->cursorLineVisible());
  // Print, Bitmap and Main Menu remain on while exploring.
  EXPECT_EQ(states(f), "000001101");
  // The list buttons are off while no peak has been picked.
  EXPECT_EQ(listButtons(f), "000");
  EXPECT_EQ(f.Text12->text(), "2-theta  (deg)");

  // The read-out follows the mouse with no button held; a right press picks.
  f.Picture1_MouseMove(0, 0, FigX(44.1), 50);
  EXPECT_EQ(f.Text10->text(), "44.1");
  EXPECT_EQ(f.Text14->text(), "44.1");
  EXPECT_EQ(f.Text15->text(), "2.0518");  // 1.54056 / (2 sin 22.05 deg)
  EXPECT_EQ(f.Text3->text(), "x = 44.1");
  f.Picture1_MouseDown(2, 0, FigX(44.1), 50);
  f.Picture1_MouseUp(2, 0, FigX(44.1), 50);
  // 44.1 is point 1706, with intensity 1805; the list gives 1806, the intensity of the next point.
  EXPECT_EQ(f.Text17->toPlainText(), "  1) 44.1      2.0518   1806  \n");
  EXPECT_EQ(listButtons(f), "111");
  EXPECT_EQ(store->Buf[1].NPeaks, 1);

  // A left press suspends.
  f.Picture1_MouseDown(1, 0, 60, 50);
  f.Picture1_MouseUp(1, 0, 60, 50);
  EXPECT_EQ(f.cmdManExpl->text(), "Resume");
  // Suspending adds Zoom and the explorer's own button, now Resume, to the three commands that
  // were on.
  EXPECT_EQ(states(f), "100011101");
  EXPECT_FALSE(f.Picture1->cursorLineVisible());
  EXPECT_EQ(store->ManExplMode, False);

  // Zoom, a rectangle over 40..50 and OK open the Zoom window.
  f.cmdZoom->click();
  // While the band is out, Zoom is the only one of the nine left on.
  EXPECT_EQ(states(f), "100000000");
  f.Picture1_MouseDown(1, 0, FigX(40), 80);
  f.Picture1_MouseUp(1, 0, FigX(50), 80);
  f.optOK->click();
  Form15* zoom = app->windows.find<Form15>();
  ASSERT_NE(zoom, nullptr);
  EXPECT_TRUE(zoom->isVisible());
  // Opened from the explorer, the Zoom window is left by cmdRet, and cmdCancel is off.
  EXPECT_FALSE(zoom->cmdCancel->isEnabled());
  EXPECT_TRUE(zoom->cmdRet->isEnabled());
  EXPECT_FLOAT_EQ(store->Plot.ZoomXMin, 40.0f);
  EXPECT_FLOAT_EQ(store->Plot.ZoomXMax, 50.0f);
  EXPECT_EQ(store->Buf[1].NPtsTemp, 3501);  // the working profile is not cut

  zoom->cmdRet->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form15>());
  EXPECT_FALSE(f.optOK->isVisible());
  EXPECT_FALSE(f.Picture1->rubberBandVisible());
  // The explorer is still suspended here; it takes the next click on this button to resume it.
  EXPECT_TRUE(f.cmdManExpl->isEnabled());
  EXPECT_TRUE(f.cmdPrint->isEnabled());
  EXPECT_EQ(listButtons(f), "111");
  EXPECT_EQ(f.Text6->text(), "xmin 10");
  EXPECT_EQ(f.Text7->text(), "xmax 80");
  EXPECT_EQ(store->ZoomMode, False);

  // Resume, then Save list and Quit.
  f.cmdManExpl->click();
  // The caption reads Resume only during a suspension; running and idle share this one.
  EXPECT_EQ(f.cmdManExpl->text(), "Manual Explorer");
  EXPECT_TRUE(f.Picture1->cursorLineVisible());
  ui.files.push_back(dir.path("peaks.pks"));
  f.cmdSavePeaks->click();
  // The file has position, intensity, d and no number, while the list on screen has number,
  // position, d, intensity.
  EXPECT_EQ(test::ReadBytes(dir.path("peaks.pks")), " 44.1  1806  2.0518\r\n");

  f.cmdExiManExp->click();
  EXPECT_FALSE(f.Frame4->isVisible());
  EXPECT_FALSE(f.Frame2->isVisible());
  EXPECT_EQ(f.cmdManExpl->text(), "Manual Explorer");
  EXPECT_EQ(states(f), "101111111");
  // Leaving the explorer empties the text box, but the list stays with the buffer, its line ending
  // in CR LF where the box gave a bare LF.
  EXPECT_EQ(store->Buf[1].PeakListText, "  1) 44.1      2.0518   1806  \r\n");
  EXPECT_EQ(f.Text17->toPlainText(), "");
}

}  // namespace
