// The parameter table: texts from the fit state and back, under "." and
// ",", the refined list it builds, deleting a peak and the printed table.
#include "fitting/fit_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "display/recording_canvas.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

std::unique_ptr<FitState> StateWithPeaks(int n, bool polynomial) {
  auto fit = std::make_unique<FitState>();
  fit->NFitPeaks = static_cast<std::int16_t>(n);
  fit->BkgIsPolynomial = polynomial ? True : False;
  for (int k = 1; k <= n; ++k) {
    const float v[] = {29.39632f + k, 1206.4758f, 0.1124f, 0.18794f, 0.48334f, 0.42591f};
    for (int w = 1; w <= 6; ++w) fit->FitParam[PeakSlot(k, w)] = v[w - 1];
  }
  fit->FitParam[73] = 155.3494f;
  fit->FitParam[74] = -30.1571f;
  fit->FitParam[75] = 13.3536f;
  fit->FitParam[76] = -1.94139f;
  fit->FitParam[77] = 1.25f;
  return fit;
}

TEST(ParamTable, CountsAndListsForBothBackgrounds) {
  // 3 peaks: 22 parameters and 1..18, 73..76 with the cubic; 19 and
  // 1..18, 77 with the loaded background.
  for (bool poly : {true, false}) {
    auto fit = StateWithPeaks(3, poly);
    ParamTable t = LoadParamTable(*fit, ".");
    EXPECT_EQ(t.paramCount, poly ? "22" : "19");
    EXPECT_EQ(t.peakCount, "3");
    EXPECT_EQ(ApplyParamTable(t, *fit, "."), poly ? 22 : 19);
    EXPECT_EQ(fit->NFit, poly ? 22 : 19);
    for (int j = 1; j <= 18; ++j) EXPECT_EQ(fit->FitList[j], j);
    if (poly) {
      for (int j = 19; j <= 22; ++j) EXPECT_EQ(fit->FitList[j], 73 + j - 19);
      EXPECT_TRUE(t.bkgScale.empty());
    } else {
      EXPECT_EQ(fit->FitList[19], 77);
      EXPECT_EQ(t.bkgScale, "1.25");
      EXPECT_TRUE(t.bkgValues[0].empty());
    }
  }
  // Unticked eta boxes leave slots 6(k-1)+5 and 6(k-1)+6 out.
  auto fit = StateWithPeaks(2, true);
  ParamTable t = LoadParamTable(*fit, ".");
  for (int k = 1; k <= 2; ++k) t.peakRefined[PeakSlot(k, 5) - 1] = t.peakRefined[PeakSlot(k, 6) - 1] = false;
  ApplyParamTable(t, *fit, ".");
  const int want[] = {1, 2, 3, 4, 7, 8, 9, 10, 73, 74, 75, 76};
  ASSERT_EQ(fit->NFit, 12);
  for (int j = 1; j <= 12; ++j) EXPECT_EQ(fit->FitList[j], want[j - 1]);
}

TEST(ParamTable, RoundTripUnderPointAndComma) {
  for (const char* sep : {".", ","}) {
    auto fit = StateWithPeaks(1, true);
    ParamTable t = LoadParamTable(*fit, sep);
    const std::string s(sep);
    // Values to 5 decimals, the intensity to 3.
    EXPECT_EQ(t.peakValues[0], "30" + s + "39632");
    EXPECT_EQ(t.peakValues[1], "1206" + s + "476");
    EXPECT_EQ(t.peakValues[4], "0" + s + "48334");
    EXPECT_EQ(t.bkgValues[3], "-1" + s + "94139");
    EXPECT_TRUE(t.peakRefined[0]);
    EXPECT_FALSE(t.peakRefined[6]);  // row 2 is empty
    // The user's own "0.5" also reads under ",".
    t.peakValues[5] = "0.5";
    ApplyParamTable(t, *fit, sep);
    EXPECT_FLOAT_EQ(fit->FitParam[1], 30.39632f) << sep;
    EXPECT_FLOAT_EQ(fit->FitParam[2], 1206.476f) << sep;
    EXPECT_FLOAT_EQ(fit->FitParam[5], 0.48334f) << sep;
    EXPECT_FLOAT_EQ(fit->FitParam[6], 0.5f) << sep;
    EXPECT_FLOAT_EQ(fit->FitParam[76], -1.94139f) << sep;
    EXPECT_EQ(fit->FitParam[7], 0.0f);  // empty boxes give 0
  }
}

// A parameter typed "0,5" is a half on a "." system too (it used to become
// 0); a box that holds no number stops the OK with a message, nothing taken.
TEST(ParamTable, TypedParametersAreOneNumber) {
  auto fit = StateWithPeaks(1, true);
  ParamTable t = LoadParamTable(*fit, ".");
  test::ScriptedUi ui;
  t.peakValues[5] = "0,5";
  t.peakValues[3] = " 0.25 ";
  ASSERT_TRUE(CheckParamTable(t, ui));
  EXPECT_TRUE(ui.calls.empty());
  ApplyParamTable(t, *fit, ".");
  EXPECT_FLOAT_EQ(fit->FitParam[6], 0.5f);
  EXPECT_FLOAT_EQ(fit->FitParam[4], 0.25f);
  for (const char* bad : {"0,5,1", "abc", "0.1 0.2", "1e"}) {
    ParamTable u = t;
    u.bkgValues[1] = bad;
    ui.clear();
    EXPECT_FALSE(CheckParamTable(u, ui)) << bad;
    ASSERT_EQ(ui.callsOf("message").size(), 1u) << bad;
    EXPECT_EQ(ui.calls[0].title, "Error");
  }
}

TEST(ParamTable, AreaAndMeanWidth) {
  // I 1000, widths 0.1 / 0.2, eta 0.5 / 0.3: 207.7713 (tests/oracles/peak_fit.py).
  EXPECT_NEAR(PeakArea(1000, 0.1f, 0.2f, 0.5f, 0.3f), 207.7713, 1e-3);
  // Pure Gaussian and pure Lorentzian of equal widths.
  const double w = 0.2, I = 500;
  EXPECT_NEAR(PeakArea(500, 0.2f, 0.2f, 1, 1), I * std::sqrt(M_PI) * w / (2 * std::sqrt(std::log(2.0))), 1e-3);
  EXPECT_NEAR(PeakArea(500, 0.2f, 0.2f, 0, 0), I * M_PI * w / 2, 1e-3);
  auto fit = StateWithPeaks(1, true);
  fit->FitParam[2] = 1000;
  fit->FitParam[3] = 0.1f;
  fit->FitParam[4] = 0.2f;
  fit->FitParam[5] = 0.5f;
  fit->FitParam[6] = 0.3f;
  ParamTable t = LoadParamTable(*fit, ",");
  EXPECT_EQ(t.peakArea[0], "207,771");
  EXPECT_EQ(t.meanFwhm[0], "0,15");
  EXPECT_TRUE(t.peakArea[1].empty());
}

TEST(ParamTable, DeletingAPeakMovesTheRowsAndTheParameters) {
  test::ScriptedUi ui;
  auto fit = StateWithPeaks(4, true);
  ParamTable t = LoadParamTable(*fit, ".");
  const std::string row3 = t.peakValues[PeakSlot(3, 1) - 1], row4 = t.peakValues[PeakSlot(4, 1) - 1];
  t.peakRefined[PeakSlot(3, 5) - 1] = false;
  ASSERT_TRUE(DeleteParamPeak(t, *fit, 1, ui));
  EXPECT_EQ(fit->NFitPeaks, 3);
  EXPECT_EQ(t.peakCount, "3");
  EXPECT_EQ(t.peakValues[PeakSlot(2, 1) - 1], row3);
  EXPECT_EQ(t.peakValues[PeakSlot(3, 1) - 1], row4);
  EXPECT_FALSE(t.peakRefined[PeakSlot(2, 5) - 1]);
  EXPECT_TRUE(t.peakValues[PeakSlot(4, 1) - 1].empty());
  EXPECT_FALSE(t.peakRefined[PeakSlot(4, 1) - 1]);
  // The area labels keep what the load showed; the state follows the grid.
  EXPECT_FALSE(t.peakArea[3].empty());
  EXPECT_EQ(fit->FitParam[PeakSlot(2, 1)], 32.39632f);
  EXPECT_EQ(fit->FitParam[PeakSlot(3, 1)], 33.39632f);
  EXPECT_EQ(fit->FitParam[PeakSlot(4, 1)], 0.0f);
  EXPECT_TRUE(ui.calls.empty());
  // Button 7 with 3 peaks: refused, nothing changes.
  ParamTable before = t;
  EXPECT_FALSE(DeleteParamPeak(t, *fit, 6, ui));
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(ui.messageTexts()[0], "Unacceptable peak number");
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(fit->NFitPeaks, 3);
  EXPECT_EQ(t.peakValues, before.peakValues);
  // The last of twelve, and the first of twelve.
  auto twelve = StateWithPeaks(12, true);
  ParamTable u = LoadParamTable(*twelve, ".");
  const std::string second = u.peakValues[PeakSlot(2, 1) - 1];
  ASSERT_TRUE(DeleteParamPeak(u, *twelve, 0, ui));
  EXPECT_EQ(u.peakValues[0], second);
  EXPECT_TRUE(u.peakValues[PeakSlot(12, 1) - 1].empty());
  ASSERT_TRUE(DeleteParamPeak(u, *twelve, 10, ui));
  EXPECT_TRUE(u.peakValues[PeakSlot(11, 1) - 1].empty());
  EXPECT_EQ(twelve->NFitPeaks, 10);
}

TEST(ParamTable, PrintedTable) {
  for (bool poly : {true, false}) {
    auto fit = StateWithPeaks(2, poly);
    fit->FitParam[PeakSlot(2, 2)] = 1206.4758f;
    RecordingCanvas page(UserScale{0, 0, 56.6929, 56.6929, false, 210, 297});
    PrintParamTable(page, *fit, ",");
    const double cw = page.textWidth("0");
    const CanvasOp* head = page.findText("Eta (right)");
    ASSERT_NE(head, nullptr);
    EXPECT_NEAR(head->x1, 104 * cw, 1e-9);
    EXPECT_EQ(head->fontSize, 10);
    // Peak rows from the state: intensity with 2 decimals, area with 3.
    EXPECT_NE(page.findText("31,3963"), nullptr);
    const CanvasOp* inten = page.findText("1206,48");
    ASSERT_NE(inten, nullptr);
    EXPECT_NEAR(inten->x1, 15 * cw, 1e-9);
    if (poly) {
      EXPECT_NE(page.findText("Calculated background Y=A + BX + CX^2 + DX^3"), nullptr);
      const CanvasOp* d = page.findText("D = -1,94139");
      ASSERT_NE(d, nullptr);
      EXPECT_NEAR(d->x1, 60 * cw, 1e-9);
    } else {
      EXPECT_NE(page.findText("Scale factor for background"), nullptr);
      EXPECT_NE(page.findText(" SF = 1,25"), nullptr);
    }
    EXPECT_EQ(page.ops.back().kind, CanvasOp::EndDoc);
  }
}


// OK asks before the fit goes on; Print asks for a landscape page, prints
// nothing when cancelled and the numbers with the system's separator.
TEST(ParamTable, OkAsksAndPrintGoesThroughTheDialog) {
  test::ScriptedUi ui;
  ui.answers = {MsgAnswer::No, MsgAnswer::Yes};
  EXPECT_FALSE(ConfirmParamTable(ui));
  EXPECT_TRUE(ConfirmParamTable(ui));
  ASSERT_EQ(ui.calls.size(), 2u);
  EXPECT_EQ(ui.calls[1].text, "Everything OK?");
  EXPECT_EQ(ui.calls[1].title, "Sure?");
  EXPECT_EQ(ui.calls[1].buttons, MsgButtons::YesNo);

  auto fit = StateWithPeaks(2, true);
  ui.clear();
  PrintParamTable(ui, *fit);  // cancelled
  EXPECT_EQ(ui.callsOf("print").size(), 1u);

  struct Kept : RecordingCanvas {
    Kept(const UserScale& s, std::vector<CanvasOp>* o) : RecordingCanvas(s), out(o) {}
    ~Kept() override { *out = ops; }
    std::vector<CanvasOp>* out;
  };
  std::vector<CanvasOp> ops;
  PrintOrientation asked = PrintOrientation::Portrait;
  ui.separator = ",";
  ui.printer = [&](PrintOrientation o) -> std::unique_ptr<Canvas> {
    asked = o;
    return std::make_unique<Kept>(UserScale{0, 0, 56.6929, 56.6929, false, 297, 210}, &ops);
  };
  PrintParamTable(ui, *fit);
  EXPECT_EQ(asked, PrintOrientation::Landscape);
  bool intensity = false;
  for (const CanvasOp& op : ops) intensity = intensity || op.text == "1206,48";
  EXPECT_TRUE(intensity);
}

}  // namespace
}  // namespace torvel
