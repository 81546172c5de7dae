// The Calibration window as the user meets it: a buffer with peaks opens it
// on its sample figure; coupling, the fit and the saved file; a buffer
// without peaks asks for a peak-list file and shows it in Form25 first.
#include "crystal/forms/calibration.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <memory>
#include <string>

#include "crystal/forms/calibration_input.h"
#include "display/forms/picture_box.h"
#include "formats/preview.h"
#include "formats/textfile.h"
#include "shell/forms/app.h"
#include "shell/forms/choosers.h"
#include "shell/forms/help_window.h"
#include "shell/help_texts.h"
#include "shell/numtext.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;
using torvel::test::TempDir;

namespace {

// The worked calibration of tests/oracles/calibration.py: peaks at these channels.
const char* const kChannels[] = {"1020.81", "1648.49", "1943.13", "2379.02", "2622.35"};

// Shared setup for the tests below: help texts are loaded and buffer 3 gets a title and a format,
// but no peaks and no wavelength. A test adds these before it calls choose, because what the
// window shows on opening depends on them.
class CalibrationWindow : public AppTest {
 public:
  TempDir dir;

  void SetUp() override {
    AppTest::SetUp();
    InitHelpTexts(*store);
    ProfileBuffer& p = store->Buf[3];
    p.Title = FixedTitle("PSD scan");
    p.SetFormat(FileFormat::Cps120);
  }
  // Fills slots 1 to 5, since the peak arrays count from 1 and kChannels from 0. Positions and
  // intensities are stored as text: i = 1 gives channel "1020.81" with intensity 100 - 10 = 90, i
  // = 5 gives 50. The wavelength is left alone, so each test decides whether it is known.
  void GivePeaks(int b) {
    ProfileBuffer& p = store->Buf[b];
    for (int i = 1; i <= 5; ++i) {
      p.PeakChan[i] = kChannels[i - 1];
      p.PeakInt[i] = IntText(100 - 10 * i);
    }
    p.NPeaks = 5;
  }
  // The chooser's road: Calibration mode, buffer b chosen in Form16.
  Form24* choose(int b) {
    // The mode must be set before the click in Form16, which acts on it; the first test checks
    // that it is False again afterwards. The result is null when the window has backed out, so
    // callers test it before use.
    store->CalibMode = True;
    Form16& c = app->windows.open<Form16>();
    c.opt[b]->click();
    flush();
    return app->windows.find<Form24>();
  }
  // Turns a 2-theta value into the x of figure 1, the standard, so that a test can point at a
  // line. It reads the current scale and left limit, so call it after the figure is drawn and
  // again after a redraw.
  float X1(const Form24& f, float t) {
    const CalibrationState& st = f.state();
    return st.axes.FigAxisLeft + st.axes.FigXScale[1] * (t - st.FigXMin[1]);
  }
  // The same for a channel on figure 2, the sample. No lower limit is subtracted, so it holds only
  // for a channel axis that starts at 0.
  float X2(const Form24& f, const char* ch) {
    const CalibrationState& st = f.state();
    return st.axes.FigAxisLeft + st.axes.FigXScale[2] * std::stof(ch);
  }
};

// True as soon as one pixel is close to pure red. The limits leave room for blended edge pixels,
// and the tests use it to tell a figure with sticks from one without.
bool HasRed(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
    }
  return false;
}

TEST_F(CalibrationWindow, PeaksShowTheSampleAndTheRoadEndsInACalibrationFile) {
  GivePeaks(3);
  // Set before opening: with a known wavelength Frame3 stays hidden and the standards can be
  // chosen at once.
  store->Buf[3].Lambda = 1.54056f;
  Form24* f = choose(3);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowTitle(), "Calibration");
  EXPECT_EQ(store->CalibMode, False);
  EXPECT_TRUE(HasRed(f->Picture2->canvas().image()));
  EXPECT_FALSE(HasRed(f->Picture1->canvas().image()));
  EXPECT_FALSE(f->Frame3->isVisible());
  EXPECT_EQ(f->Text1->text(), QString::fromUtf8("  λ = 1.54056"));
  EXPECT_FALSE(f->Frame1->isVisible());
  EXPECT_FALSE(f->Text9->isVisible());
  EXPECT_FALSE(f->Text10->isVisible());
  EXPECT_FALSE(f->Command3->isVisible());
  EXPECT_FALSE(f->Command4->isVisible());
  EXPECT_FALSE(f->cmdStartCou->isEnabled());

  // The standard comes before the coupling: cmdStartCou is still disabled here, and a click on a
  // disabled button does nothing.
  f->cmdSi->click();
  EXPECT_TRUE(HasRed(f->Picture1->canvas().image()));
  EXPECT_EQ(f->Text7->text(), QString::fromUtf8(" λ = 1.54056"));
  EXPECT_EQ(f->Text3->text(), "x-min = 0 ");
  EXPECT_EQ(f->Text4->text(), "x-max = 120");
  f->Picture1_MouseMove(0, 0, X1(*f, 28.443f), 20);
  // The read-out is the spacing by Bragg's law: 1.54056 / (2 sin(28.443 / 2)) = 0.77028 / 0.24567
  // = 3.1354.
  EXPECT_EQ(f->Text5->text(), "3.1354");

  f->cmdStartCou->click();
  EXPECT_TRUE(f->Frame1->isVisible());
  EXPECT_FALSE(f->cmdSi->isEnabled());
  EXPECT_FALSE(f->Command2->isEnabled());
  EXPECT_FALSE(f->cmdAccept->isEnabled());
  // Silicon at 1.54056 (tests/oracles/calibration.py), lines 1 to 5.
  const float lines[] = {28.4423f, 47.3028f, 56.1205f, 69.1301f, 76.3768f};
  // One couple is a pick on the standard, a pick on the sample, then Accept. The check before the
  // click stops the test at the failing couple, since a disabled Accept would drop it silently and
  // leave the fit short.
  for (int i = 0; i < 5; ++i) {
    f->Picture1_MouseDown(1, 0, X1(*f, lines[i]), 20);
    f->Picture2_MouseDown(1, 0, X2(*f, kChannels[i]), 20);
    ASSERT_TRUE(f->cmdAccept->isEnabled()) << i;
    f->cmdAccept->click();
  }
  EXPECT_TRUE(f->Text9->toPlainText().startsWith("    2-theta     Channel \n1) 28.442  1020.81\n"));
  // Leaving the coupling brings up Command3, which runs the fit; the fit in turn disables Command3
  // and brings up Command4, which saves.
  f->cmdQuit->click();
  EXPECT_FALSE(f->Frame1->isVisible());
  ASSERT_TRUE(f->Command3->isVisible());
  f->Command3->click();
  EXPECT_TRUE(f->Text10->isVisible());
  EXPECT_TRUE(f->Text10->toPlainText().contains(" A3 = "));
  EXPECT_FALSE(f->Command3->isEnabled());
  ASSERT_TRUE(f->Command4->isVisible());

  const std::string path = dir.path("si.cal");
  // The answers are queued before the click, because the dialogs take them while the click is
  // being handled.
  ui.files.push_back(path);
  ui.inputs.push_back("Silicon, 5 couples");
  f->Command4->click();
  TextFile file = ReadTextLines(path);
  ASSERT_TRUE(file.ok);
  ASSERT_EQ(file.lines.size(), 8u);
  EXPECT_EQ(file.lines[0], FixedTitle("Silicon, 5 couples"));
  Table<double, CalCoefs> coef{};
  ASSERT_TRUE(ReadCalibrationLines(file.lines, path, coef, store->Parsed, ui));
  // Written with 7 significant digits, as the window showed them.
  for (int j = 1; j <= 4; ++j) {
    const double c = f->state().CalResult[j];
    // Rounding to 7 significant digits shifts a value by at most 5e-7 of its size, so a relative
    // limit of 1e-6 passes rounding but catches a wrong digit further up.
    EXPECT_NEAR(coef[j], c, 1e-6 * std::fabs(c)) << j;
  }
  // The window never touches the buffer's own calibration.
  EXPECT_EQ(store->Buf[3].CalCoef[1], 0);
  EXPECT_TRUE(ui.callsOf("message").empty());

  f->Command5->click();
  ASSERT_TRUE(app->windows.isLoaded<Form5>());
  // The stored help text has CR LF line ends while the text box gives back plain LF, hence the
  // replacement.
  EXPECT_EQ(app->windows.find<Form5>()->Text1->toPlainText(),
            QString::fromStdString(store->HelpText[52]).replace("\r\n", "\n"));

  f->Command1->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form24>());
}

TEST_F(CalibrationWindow, UnknownWavelengthOpensTheFrameAndWaitsForIt) {
  // No wavelength is set here, so the window opens with its question and keeps the standards
  // disabled until cmdComboOK.
  GivePeaks(3);
  Form24* f = choose(3);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->Frame3->isVisible());
  EXPECT_FALSE(f->cmdSi->isEnabled());
  EXPECT_EQ(f->Combo1->count(), 8);
  EXPECT_EQ(f->Combo1->currentText(), "1.54184   (Cu   K-a1+ K-a2)");
  f->Combo1->setCurrentIndex(1);
  f->cmdComboOK->click();
  EXPECT_FALSE(f->Frame3->isVisible());
  EXPECT_FLOAT_EQ(store->Buf[3].Lambda, 1.54056f);
  EXPECT_TRUE(f->cmdSi->isEnabled());
  // The shift and its read-back keep their window across a new opening.
  f->cmdCorundum->click();
  f->Text2->setText("10");
  f->Command2->click();
  // A shift of 10 moves the lower limit from 0 to 0 - 10 = -10.
  EXPECT_EQ(f->Text3->text(), "x-min = -10");
  f->Command1->click();
  flush();
  // The old pointer belongs to the closed window, so f is fetched anew.
  f = choose(3);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->state().FigXMin[1], -10);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(CalibrationWindow, NoPeaksAsksForAPeakListFile) {
  // Refused: the window closes without being shown.
  ui.inputs.push_back("yes");
  EXPECT_EQ(choose(3), nullptr);
  ASSERT_EQ(ui.callsOf("input").size(), 1u);
  EXPECT_EQ(ui.callsOf("input")[0].text,
            "No peak was selected or refined in buffer 3.\nDo you want to load peak list from "
            "disk ? (Y/N)");
  EXPECT_FALSE(app->windows.isLoaded<Form25>());

  // Accepted: the file is shown in Form25; OK fills the list and shows the
  // Calibration window.
  const std::string pks =
      dir.write("s.pks", " 1020.81  812.3  3.14  28.443\r\n 1648.49  400  1.92  47.303\r\n");
  ui.clear();
  ui.inputs.push_back("Y");
  ui.files.push_back(pks);
  Form24* f = choose(3);
  ASSERT_NE(f, nullptr);
  // Form24 is already loaded but stays hidden while Form25 waits for OK or Cancel; the same f is
  // shown later.
  EXPECT_FALSE(f->isVisible());
  Form25* in = app->windows.find<Form25>();
  ASSERT_NE(in, nullptr);
  EXPECT_TRUE(in->isVisible());
  EXPECT_EQ(in->windowTitle(), "Input file (Form25)");
  EXPECT_EQ(in->Text1->toPlainText().toStdString(),
            FixedTitle(" 1020.81  812.3  3.14  28.443") + "\n" +
                FixedTitle(" 1648.49  400  1.92  47.303") + "\n");
  EXPECT_EQ(store->FileName, pks);
  in->cmdOK->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form25>());
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(store->Buf[3].NPeaks, 2);
  // The first column goes to PeakChan and the fourth to PeakPos, one slot per row: row 2 gives
  // PeakChan[2] = "1648.49".
  EXPECT_EQ(store->Buf[3].PeakChan[2], "1648.49");
  EXPECT_EQ(store->Buf[3].PeakPos[1], "28.443");
  EXPECT_TRUE(HasRed(f->Picture2->canvas().image()));
  EXPECT_TRUE(ui.callsOf("message").empty());
}

TEST_F(CalibrationWindow, CancelAndUnreadableFileCloseBothWindows) {
  const std::string pks = dir.write("s.pks", "100 5 1\r\n");
  ui.inputs.push_back("y");
  ui.files.push_back(pks);
  ASSERT_NE(choose(3), nullptr);
  Form25* in = app->windows.find<Form25>();
  ASSERT_NE(in, nullptr);
  // Cancel comes after the file was read and shown, yet the list must stay empty.
  in->cmdCancel->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form25>());
  EXPECT_FALSE(app->windows.isLoaded<Form24>());
  EXPECT_EQ(store->Buf[3].NPeaks, 0);

  ui.clear();
  ui.inputs.push_back("Y");
  // This name was never written to the temporary directory, so reading fails: one message, and
  // neither window stays loaded.
  ui.files.push_back(dir.path("gone.pks"));
  choose(3);
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form25>());
  EXPECT_FALSE(app->windows.isLoaded<Form24>());
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(store->Buf[3].NPeaks, 0);
}

}  // namespace
