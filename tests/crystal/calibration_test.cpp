#include "crystal/calibration.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "display/recording_canvas.h"
#include "shell/numtext.h"
#include "formats/preview.h"
#include "formats/textfile.h"
#include "shell/dialogs.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

namespace torvel {
namespace {

using test::ScriptedUi;
using test::TempDir;

// A worked calibration (tests/oracles/calibration.py): the true polynomial
// 2θ = -2.5 + 0.0305 ch - 2.0e-7 ch² + 1.5e-11 ch³ at the eleven silicon
// lines converted to 1.54056, channels held with 2 decimals.
constexpr float kWorkedChannels[] = {1020.81f, 1648.49f, 1943.13f, 2379.02f, 2622.35f, 3014.18f,
                                     3247.32f, 3644.11f, 3892.91f, 4347.17f, 4662.87f};

// Silicon at 1.54056, converted in single precision (tests/oracles/calibration.py).
constexpr float kSiAt154056[] = {28.4423f, 47.3028f, 56.1205f,  69.1301f,  76.3768f, 88.0263f,
                                 94.9479f, 106.7152f, 114.0876f, 127.5412f, 136.8898f};

TEST(Standards, ConversionToTheSampleWavelength) {
  const StandardTable si = StandardOf(Standard::Silicon);
  ASSERT_EQ(si.n, 11);
  EXPECT_EQ(si.lambda, 1.5405982f);
  for (int i = 0; i < 11; ++i) {
    auto p = StandardLinePosition(si.lines[i].twoTheta, 1.54056f, si.lambda);
    ASSERT_TRUE(p);
    EXPECT_NEAR(*p, kSiAt154056[i], 1.5e-4) << "line " << i + 1;
  }
  // At 1.54184 (tests/oracles/calibration.py): first and last lines.
  EXPECT_NEAR(*StandardLinePosition(28.443f, 1.54184f, si.lambda), 28.4664f, 1.5e-4);
  EXPECT_NEAR(*StandardLinePosition(136.897f, 1.54184f, si.lambda), 137.1315f, 1.5e-4);
  // At 1.79026 line 9 lies at 154.3689, lines 10 and 11 beyond 180.
  EXPECT_NEAR(*StandardLinePosition(114.092f, 1.79026f, si.lambda), 154.3689f, 2e-3);
  EXPECT_FALSE(StandardLinePosition(127.547f, 1.79026f, si.lambda));
  EXPECT_FALSE(StandardLinePosition(136.897f, 1.79026f, si.lambda));
  // The table's own wavelength keeps the value; no wavelength puts it at 0.
  EXPECT_EQ(*StandardLinePosition(28.443f, 1.5405982f, si.lambda), 28.443f);
  EXPECT_EQ(*StandardLinePosition(28.443f, 0, si.lambda), 0);

  const StandardTable co = StandardOf(Standard::Corundum);
  ASSERT_EQ(co.n, 19);
  EXPECT_EQ(co.lambda, 1.54056f);
  // Line 1 corrected to the 012 reflection of the table's cell (25.576).
  EXPECT_EQ(co.lines[0].twoTheta, 25.576f);
  EXPECT_EQ(co.lines[18].twoTheta, 136.094f);
  EXPECT_NEAR(*StandardLinePosition(116.101f, 1.79026f, co.lambda), 160.834f, 2e-3);
  EXPECT_FALSE(StandardLinePosition(127.677f, 1.79026f, co.lambda));
  EXPECT_FALSE(StandardLinePosition(136.094f, 1.79026f, co.lambda));
}

// The couples' 2-theta: the silicon lines converted to 1.54056 (single).
std::array<float, 11> WorkedTwoTheta() {
  std::array<float, 11> y{};
  const StandardTable si = StandardOf(Standard::Silicon);
  for (int i = 0; i < 11; ++i) y[i] = *StandardLinePosition(si.lines[i].twoTheta, 1.54056f, si.lambda);
  return y;
}

// 11 couples give A0..A3 and their sigmas (tests/oracles/calibration.py); the
// fitted values give the couples back within 0.00012 degrees. The residuals
// are of the size of the couples' single-precision rounding, so sigma and res
// agree with the script to a few per cent only.
TEST(CalibrationFit, WorkedCubicGivesTheCouplesBack) {
  const auto y = WorkedTwoTheta();
  CalFit f = FitCalibrationCouples(kWorkedChannels, y.data(), 11);
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.m, 4);
  EXPECT_NEAR(f.coef[1], -2.500383, 2e-5);
  EXPECT_NEAR(f.coef[2], 0.03050068, 2e-8);
  EXPECT_NEAR(f.coef[3], -2.00299e-07, 5e-11);
  EXPECT_NEAR(f.coef[4], 1.503653e-11, 5e-15);
  EXPECT_NEAR(f.sigma[1], 0.0003829078, 0.05 * 0.0003829078);
  EXPECT_NEAR(f.sigma[4], 2.111276e-14, 0.05 * 2.111276e-14);
  EXPECT_NEAR(f.res, 5.06895e-13, 0.1 * 5.06895e-13);
  for (int i = 0; i < 11; ++i) {
    const double x = kWorkedChannels[i];
    const double c = f.coef[1] + f.coef[2] * x + f.coef[3] * x * x + f.coef[4] * x * x * x;
    EXPECT_NEAR(c, y[i], 1.3e-4) << "couple " << i + 1;
  }
}

// Four couples (lines 1-4): a quadratic (tests/oracles/calibration.py).
TEST(CalibrationFit, FourCouplesGiveAQuadratic) {
  const auto y = WorkedTwoTheta();
  CalFit f = FitCalibrationCouples(kWorkedChannels, y.data(), 4);
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.m, 3);
  EXPECT_NEAR(f.coef[1], -2.436051, 2e-5);
  EXPECT_NEAR(f.coef[2], 0.03037445, 2e-8);
  EXPECT_NEAR(f.coef[3], -1.228973e-07, 5e-11);
  EXPECT_EQ(f.coef[4], 0);
  // Five couples: a cubic again.
  EXPECT_EQ(FitCalibrationCouples(kWorkedChannels, y.data(), 5).m, 4);
}

// Fewer than 4 couples, and couples with too few different channels.
TEST(CalibrationFit, RefusesWhatCannotFix) {
  EXPECT_EQ(FitCalibrationCouples(kWorkedChannels, kSiAt154056, 3).result,
            CalFitResult::TooFewCouples);
  const float ch[] = {1000, 1000, 2000, 2000};
  const float tt[] = {28, 28.1f, 47, 47.2f};
  EXPECT_EQ(FitCalibrationCouples(ch, tt, 4).result, CalFitResult::TooFewChannels);
  const float ch5[] = {1000, 1000, 2000, 2000, 3000};
  const float tt5[] = {28, 28.1f, 47, 47.2f, 60};
  EXPECT_EQ(FitCalibrationCouples(ch5, tt5, 5).result, CalFitResult::TooFewChannels);
  // Exactly as many different channels as coefficients: the polynomial
  // would pass through them with nothing left to judge it by.
  const float ch4[] = {1000, 2000, 2000, 3000, 4000};
  const float tt4[] = {28, 47, 47.2f, 60, 80};
  EXPECT_EQ(FitCalibrationCouples(ch4, tt4, 5).result, CalFitResult::TooFewChannels);
  const float chq[] = {1000, 2000, 3000, 3000};
  EXPECT_EQ(FitCalibrationCouples(chq, tt4, 4).result, CalFitResult::TooFewChannels);
  // Five different channels within a hundredth of a channel: the normal
  // matrix is singular up to rounding, though no pivot is exactly 0.
  const float chn[] = {1000, 1000.01f, 1000.02f, 1000.03f, 1000.04f};
  const float ttn[] = {28, 28.0001f, 28.0002f, 28.0003f, 28.0004f};
  EXPECT_EQ(FitCalibrationCouples(chn, ttn, 5).result, CalFitResult::Singular);
}

// A buffer with the worked sample's peak list (channels, intensities).
struct CalFixture : ::testing::Test {
  std::unique_ptr<ProfileStore> s = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  CalibrationState st;
  RecordingCanvas pic1{kSmallScale}, pic2{kSmallScale};

  void SetUp() override {
    ProfileBuffer& p = s->Buf[2];
    p.Title = FixedTitle("PSD sample");
    p.SetFormat(FileFormat::Cps120);
    const char* chans[] = {"1020.81", "1648.49", "1943.13", "2379.02", "2622.35", "3014.18",
                           "3247.32", "3644.11", "3892.91", "4347.17", "4662.87"};
    for (int i = 1; i <= 11; ++i) {
      p.PeakChan[i] = chans[i - 1];
      p.PeakInt[i] = IntText(10 * i);
    }
    p.NPeaks = 11;
    p.Lambda = 1.54056f;
    s->CurBuf = 2;
  }
  float X1(float twoTheta) { return st.axes.FigAxisLeft + st.axes.FigXScale[1] * (twoTheta - st.FigXMin[1]); }
  float X2(float ch) { return st.axes.FigAxisLeft + st.axes.FigXScale[2] * ch; }
  void Open() {
    ASSERT_TRUE(CalibStartup(st, *s, 2));
    DrawSampleFigure(st, *s, ui, pic2);
    ChooseStandard(st, *s, ui, Standard::Silicon, pic1);
  }
};

TEST_F(CalFixture, SampleFigureAndStandard) {
  Open();
  EXPECT_FALSE(st.view.wavelengthFrameVisible);
  EXPECT_EQ(st.view.sampleWavelengthText, "  l = 1.54056");
  EXPECT_EQ(st.view.standardWavelengthText, " l = 1.54056");
  EXPECT_EQ(st.view.standardXMin, "x-min = 0 ");
  EXPECT_EQ(st.view.standardXMax, "x-max = 120");
  EXPECT_TRUE(st.view.startCouEnabled);
  EXPECT_EQ(st.MaxPeakIntensity, 110);
  // Red sample sticks, the strongest at full height 23.75 (28.5/120·100);
  // channels 4347.17 and 4662.87 lie beyond 4096 and are not drawn: 9.
  int red = 0;
  for (const auto& l : pic2.lines())
    if (l.color == kRed) ++red;
  EXPECT_EQ(red, 9);
  // Standard lines inside 0..120: 9 of 11.
  red = 0;
  for (const auto& l : pic1.lines())
    if (l.color == kRed) {
      ++red;
      if (red == 1) {
        EXPECT_NEAR(l.x1, 13 + 0.825 * 28.4423, 1e-3);
        EXPECT_NEAR(l.y2 - l.y1, 23.75, 1e-4);
      }
    }
  EXPECT_EQ(red, 9);
  EXPECT_TRUE(ui.calls.empty());
}

// Shift 10 then -4: window -6..114, sticks 6 degrees to the right.
TEST_F(CalFixture, ShiftAccumulates) {
  Open();
  ASSERT_TRUE(ShiftStandard(st, *s, ui, "10", pic1));
  pic1.clearOps();
  ASSERT_TRUE(ShiftStandard(st, *s, ui, "-4", pic1));
  EXPECT_EQ(st.FigXMin[1], -6);
  EXPECT_EQ(st.FigXMax[1], 114);
  EXPECT_EQ(st.view.standardXMin, "x-min = -6");
  EXPECT_EQ(st.view.standardXMax, "x-max = 114");
  ASSERT_FALSE(pic1.ops.empty());
  EXPECT_EQ(pic1.ops[0].kind, CanvasOp::Cls);
  bool found = false;
  for (const auto& l : pic1.lines())
    if (l.color == kRed && !found) {
      found = true;
      EXPECT_NEAR(l.x1, 13 + 0.825 * (28.4423 + 6), 1e-3);
    }
  EXPECT_TRUE(found);
  // "," typed under the comma separator; a box without a number is refused.
  ui.separator = std::string(1, ',');
  ASSERT_TRUE(ShiftStandard(st, *s, ui, "0,5", pic1));
  EXPECT_EQ(st.FigXMin[1], -6.5f);
  EXPECT_FALSE(ShiftStandard(st, *s, ui, "abc", pic1));
  EXPECT_EQ(st.FigXMin[1], -6.5f);
  EXPECT_FALSE(ShiftStandard(st, *s, ui, "1e39", pic1));
  EXPECT_EQ(st.FigXMin[1], -6.5f);
  EXPECT_EQ(ui.callsOf("message").size(), 2u);
}

// The cursor at 28.443 with 1.54056: d = 1.54056 / (2 sin 14.2215°) = 3.1354.
TEST_F(CalFixture, CursorReadout) {
  Open();
  StandardReadout(st, *s, ui, X1(28.443f), 10 + 0.2375f * 50);
  EXPECT_EQ(st.view.xReadout, "x = 28.443");
  EXPECT_EQ(st.view.yReadout, "y = 50");
  EXPECT_EQ(st.view.dReadout, "3.1354");
  // Clamped to the axis box.
  StandardReadout(st, *s, ui, 0, 100);
  EXPECT_EQ(st.view.xReadout, "x = 0");
  EXPECT_EQ(st.view.yReadout, "y = 126.3158");
  EXPECT_EQ(st.view.dReadout, "0");
}

// Couple all eleven lines, fit, and check the couples' list and the result
// text (double fit, tests/oracles/calibration.py).
TEST_F(CalFixture, CouplingRoadToTheFit) {
  Open();
  StartCoupling(st);
  EXPECT_FALSE(st.view.standardsEnabled);
  EXPECT_FALSE(st.view.shiftEnabled);
  EXPECT_EQ(st.view.couplesListing, "    2-theta     Channel \n");
  const char* chans[] = {"1020.81", "1648.49", "1943.13", "2379.02", "2622.35", "3014.18",
                         "3247.32", "3644.11", "3892.91", "4347.17", "4662.87"};
  // Picks go by the nearest abscissa, also for lines and peaks outside
  // the figures' windows.
  for (int i = 0; i < 11; ++i) {
    PickSample(st, *s, ui, pic2, X2(std::stof(chans[i])));
    EXPECT_FALSE(st.view.acceptEnabled);
    PickStandard(st, pic1, X1(kSiAt154056[i]));
    ASSERT_TRUE(st.view.acceptEnabled) << i;
    ASSERT_TRUE(AcceptCouple(st, *s, ui, pic1, pic2));
  }
  EXPECT_EQ(st.NCouples, 11);
  EXPECT_EQ(st.view.couplesListing.substr(0, 44), "    2-theta     Channel \n1) 28.442  1020.81\n");
  EXPECT_FLOAT_EQ(s->CoupleChannel[11], 4662.87f);
  EXPECT_NEAR(s->CoupleTwoTheta[11], 136.8898f, 1.5e-4);
  QuitCoupling(st);
  EXPECT_TRUE(st.view.startCalibrationVisible);
  EXPECT_FALSE(st.view.couplingFrameVisible);
  EXPECT_FALSE(st.view.startCouEnabled);
  ASSERT_TRUE(FitCalibration(st, *s, ui));
  EXPECT_EQ(st.NCalParams, 4);
  EXPECT_NEAR(st.CalResult[1], -2.500383f, 2e-5);
  EXPECT_EQ(st.view.fitResults.substr(0, 36), "     Parameter        Sigma\n A0 =  -");
  EXPECT_NE(st.view.fitResults.find("\n A3 =  1.50"), std::string::npos);
  EXPECT_EQ(st.view.fitResults.substr(st.view.fitResults.rfind('\n') + 1, 6), "res = ");
  EXPECT_TRUE(st.view.saveVisible);
  EXPECT_FALSE(st.view.startCalibrationEnabled);
  EXPECT_TRUE(ui.calls.empty());
}

// Picks: a second click in the same figure is ignored until the pair is
// complete; equal distances pick the earlier entry; refuse stores nothing.
TEST_F(CalFixture, PickingRules) {
  Open();
  StartCoupling(st);
  PickSample(st, *s, ui, pic2, X2(1020.81f));
  PickSample(st, *s, ui, pic2, X2(1648.49f));
  EXPECT_EQ(st.PickedSample, 1);
  PickStandard(st, pic1, X1(47.3f));
  EXPECT_EQ(st.PickedStd, 2);
  ASSERT_TRUE(st.view.acceptEnabled);
  // Marks: blue lines in each figure.
  EXPECT_EQ(pic1.lines().back().color, kBlue);
  EXPECT_EQ(pic2.lines().back().color, kBlue);
  RefuseCouple(st, pic1, pic2);
  EXPECT_FALSE(st.view.acceptEnabled);
  EXPECT_EQ(st.NCouples, 0);
  EXPECT_EQ(pic1.lines().back().color, kRed);
  EXPECT_EQ(pic2.lines().back().color, kRed);
  EXPECT_FALSE(AcceptCouple(st, *s, ui, pic1, pic2));
  // Two peaks at equal distance: the first in the list.
  s->Buf[2].PeakChan[1] = "1000";
  s->Buf[2].PeakChan[2] = "1100";
  PickSample(st, *s, ui, pic2, X2(1050));
  EXPECT_EQ(st.PickedSample, 1);
  // Nothing within 1000 channels: the click counts for nothing.
  st.SampleClicks = 0;
  s->Buf[2].NPeaks = 1;
  PickSample(st, *s, ui, pic2, X2(1000) + st.axes.FigXScale[2] * 2500);
  EXPECT_EQ(st.SampleClicks, 0);
}

// More than 100 couples: refused with a message; fewer than 4: no fit.
TEST_F(CalFixture, CouplesLimitAndTooFewCouples) {
  Open();
  StartCoupling(st);
  st.NCouples = 100;
  PickSample(st, *s, ui, pic2, X2(1020.81f));
  PickStandard(st, pic1, X1(28.44f));
  ASSERT_TRUE(st.view.acceptEnabled);
  EXPECT_FALSE(AcceptCouple(st, *s, ui, pic1, pic2));
  EXPECT_EQ(st.NCouples, 100);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->title, "Warning");
  ui.clear();

  QuitCoupling(st);
  st.NCouples = 3;
  EXPECT_FALSE(FitCalibration(st, *s, ui));
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Warning");
  EXPECT_FALSE(st.view.fitResultsVisible);
  EXPECT_FALSE(st.view.saveVisible);
  EXPECT_TRUE(st.view.startCalibrationEnabled);

  // After Quit a completed pair cannot be accepted.
  st.NCouples = 5;
  PickSample(st, *s, ui, pic2, X2(1020.81f));
  PickStandard(st, pic1, X1(28.44f));
  EXPECT_FALSE(AcceptCouple(st, *s, ui, pic1, pic2));
  EXPECT_EQ(st.NCouples, 5);
}

// No wavelength: the frame opens and the standards wait for it; a text
// without a positive number is refused; "1,5406" under "," is 1.5406.
TEST_F(CalFixture, WavelengthFrame) {
  s->Buf[2].Lambda = 0;
  ASSERT_TRUE(CalibStartup(st, *s, 2));
  DrawSampleFigure(st, *s, ui, pic2);
  EXPECT_TRUE(st.view.wavelengthFrameVisible);
  EXPECT_FALSE(st.view.standardsEnabled);
  for (const char* text : {"(Cu)", "1,5,406", "1e40", "-1.5", "10"}) {
    EXPECT_FALSE(CalibWavelengthOk(st, *s, ui, text)) << text;
    EXPECT_EQ(s->Buf[2].Lambda, 0);
    EXPECT_TRUE(st.view.wavelengthFrameVisible);
  }
  // Texts without one number get the reading's own message; numbers
  // outside 0 < lambda < 10 the range's.
  EXPECT_EQ(ui.callsOf("message").size(), 5u);
  EXPECT_EQ(ui.lastMessage()->text, kWavelengthRangeMessage);
  // On a "." system "1,5406" is 1.5406 too, not 1.
  ASSERT_TRUE(CalibWavelengthOk(st, *s, ui, "1,5406"));
  EXPECT_FLOAT_EQ(s->Buf[2].Lambda, 1.5406f);
  ui.separator = std::string(1, ',');
  ASSERT_TRUE(CalibWavelengthOk(st, *s, ui, "1,5406"));
  EXPECT_FLOAT_EQ(s->Buf[2].Lambda, 1.5406f);
  EXPECT_EQ(st.view.sampleWavelengthText, "  l = 1,5406");
  EXPECT_FALSE(st.view.wavelengthFrameVisible);
  EXPECT_TRUE(st.view.standardsEnabled);
  ASSERT_TRUE(CalibWavelengthOk(st, *s, ui, "1.79026   (Co   K-a1 + K-a2)"));
  EXPECT_FLOAT_EQ(s->Buf[2].Lambda, 1.79026f);
  // Silicon at 1.79026 loses its last two lines.
  ChooseStandard(st, *s, ui, Standard::Silicon, pic1);
  EXPECT_FALSE(st.StdHasPos[10]);
  EXPECT_FALSE(st.StdHasPos[11]);
  EXPECT_TRUE(st.StdHasPos[9]);
}

// The empty-list question: only "Y" or "y" go on to the open dialog.
TEST(CalibrationPeakListQuestion, Answers) {
  auto s = std::make_unique<ProfileStore>();
  for (const char* a : {"yes", "N", ""}) {
    ScriptedUi ui;
    ui.inputs.push_back(a);
    EXPECT_FALSE(AskCalibrationPeakList(*s, ui, 3)) << a;
    EXPECT_TRUE(ui.callsOf("open").empty());
  }
  ScriptedUi ui;
  ui.inputs.push_back("y");
  ui.files.push_back(std::string("/tmp/x.pks"));
  EXPECT_TRUE(AskCalibrationPeakList(*s, ui, 3));
  ASSERT_EQ(ui.calls.size(), 2u);
  EXPECT_EQ(ui.calls[0].title, "Input");
  EXPECT_EQ(ui.calls[0].text,
            "No peak was selected or refined in buffer 3.\nDo you want to load peak list from "
            "disk ? (Y/N)");
  EXPECT_EQ(ui.calls[1].file.filter, "All Files (*.*)|*.*| calib. Files (*.pks)|*.pks");
  EXPECT_EQ(ui.calls[1].file.filterIndex, 2);
  EXPECT_EQ(s->FileName, "/tmp/x.pks");
  ScriptedUi ui2;
  ui2.inputs.push_back("Y");
  ui2.files.push_back(std::nullopt);
  EXPECT_FALSE(AskCalibrationPeakList(*s, ui2, 3));
}

// The .cal file: exact bytes under "." and ",", read back through the
// calibration-file reader ("." only: the comma file is refused).
TEST(CalibrationFile, BytesAndReadingBack) {
  const float coef[] = {-2.500383f, 0.03050068f, -2.00299e-07f, 1.503653e-11f};
  const std::string title = "Si calibration";
  const std::string pad(80 - title.size(), ' ');
  const std::string dot = CalibrationFileBytes(title, coef, 4, ".");
  EXPECT_EQ(dot, title + pad + "\r\n-2.500383\r\n0.03050068\r\n-2.00299E-07\r\n1.503653E-11\r\n\r\n\r\n\r\n");
  const std::string comma = CalibrationFileBytes(title, coef, 3, ",");
  EXPECT_EQ(comma, title + pad + "\r\n-2,500383\r\n0,03050068\r\n-2,00299E-07\r\n\r\n\r\n\r\n");
  EXPECT_EQ(CalibrationFileBytes(std::string(90, 'T'), coef, 3, ".").substr(0, 82),
            std::string(80, 'T') + "\r\n");

  TempDir dir;
  ScriptedUi ui;
  auto s = std::make_unique<ProfileStore>();
  Table<double, CalCoefs> read{};
  read[5] = 7;  // beyond the file: kept
  TextFile f = ReadTextLines(dir.write("a.cal", dot));
  ASSERT_TRUE(f.ok);
  EXPECT_EQ(f.lines.size(), 8u);
  ASSERT_TRUE(ReadCalibrationLines(f.lines, "a.cal", read, s->Parsed, ui));
  for (int j = 0; j < 4; ++j) EXPECT_EQ(read[j + 1], static_cast<double>(coef[j])) << j;
  EXPECT_EQ(read[5], 7);
  EXPECT_TRUE(ui.calls.empty());

  Table<double, CalCoefs> before = read;
  TextFile g = ReadTextLines(dir.write("b.cal", comma));
  EXPECT_EQ(g.lines.size(), 7u);
  EXPECT_FALSE(ReadCalibrationLines(g.lines, "b.cal", read, s->Parsed, ui));
  EXPECT_EQ(read, before);
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
}

// Save: a cancelled dialog ends the command; an existing file is replaced
// only on Yes; the title is asked after the name; a failed write is told.
TEST(CalibrationFile, SaveCommand) {
  TempDir dir;
  auto s = std::make_unique<ProfileStore>();
  CalibrationState st;
  st.NCalParams = 3;
  st.CalResult[1] = -2.436051f;
  st.CalResult[2] = 0.03037445f;
  st.CalResult[3] = -1.228973e-07f;
  {
    ScriptedUi ui;
    ui.files.push_back(std::nullopt);
    EXPECT_FALSE(SaveCalibrationFile(st, *s, ui));
    EXPECT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].file.filter, "All Files (*.*)|*.*| .cal Files (*.cal)|*.cal");
    EXPECT_EQ(ui.calls[0].file.filterIndex, 2);
  }
  const std::string path = dir.write("q.cal", "old");
  {
    ScriptedUi ui;
    ui.files.push_back(path);
    ui.answers.push_back(MsgAnswer::No);
    EXPECT_FALSE(SaveCalibrationFile(st, *s, ui));
    EXPECT_EQ(test::ReadBytes(path), "old");
    EXPECT_EQ(ui.calls[1].text, "file  " + path + "  already exists!!\n\nOverwrite ?");
  }
  for (const char* sep : {".", ","}) {
    SCOPED_TRACE(sep);
    ScriptedUi ui;
    ui.separator = sep;  // the file takes "." on either system
    ui.files.push_back(path);
    ui.answers.push_back(MsgAnswer::Yes);
    ui.inputs.push_back("quadratic");
    EXPECT_TRUE(SaveCalibrationFile(st, *s, ui));
    ASSERT_EQ(ui.calls.size(), 3u);
    EXPECT_EQ(ui.calls[2].title, "Input title");
    EXPECT_EQ(ui.calls[2].text,
              "Type a title for the file containing calibration parameters (max 80 char.)");
    EXPECT_EQ(test::ReadBytes(path), FixedTitle("quadratic") +
                                         "\r\n-2.436051\r\n0.03037445\r\n-1.228973E-07\r\n\r\n\r\n\r\n");
    EXPECT_EQ(s->FileName, path);
  }
  {
    ScriptedUi ui;
    ui.files.push_back(dir.path("missing/dir/x.cal"));
    ui.inputs.push_back("");
    EXPECT_FALSE(SaveCalibrationFile(st, *s, ui));
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->title, "Error");
  }
}

}  // namespace
}  // namespace torvel
