#include "crystal/cell_refinement.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "display/recording_canvas.h"
#include "shell/numtext.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::ScriptedUi;

struct Hkl {
  int h, k, l;
  double obs;  // observed 2-theta
};

constexpr double kPi = 3.14159265358979323846;

// A window state with system `sys`, wavelength `lambda` and the trial cell
// of the six box texts, accepted through the cell OK.
std::unique_ptr<CellRefinementState> Trial(int sys, float lambda,
                                           std::array<std::string, 6> boxes, ScriptedUi& ui) {
  auto st = std::make_unique<CellRefinementState>();
  st->CrystalSystem = static_cast<std::int16_t>(sys);
  st->CellLambda = lambda;
  EXPECT_TRUE(AcceptTrialCell(*st, ui, boxes, ui.separator));
  return st;
}

void Accept(CellRefinementState& st, const std::vector<Hkl>& refl) {
  st.NAccepted = 0;
  for (const Hkl& r : refl) {
    const int n = ++st.NAccepted;
    st.AccH[n] = static_cast<std::int16_t>(r.h);
    st.AccK[n] = static_cast<std::int16_t>(r.k);
    st.AccL[n] = static_cast<std::int16_t>(r.l);
    st.Acc2Theta[n] = static_cast<float>(r.obs);
  }
}

// The numbers after `label` on its line of the text ("." or ",").
std::vector<double> Numbers(const std::string& text, const std::string& label) {
  std::vector<double> out;
  const std::size_t p = text.find(label);
  if (p == std::string::npos) return out;
  std::string line = text.substr(p + label.size(), text.find("\r\n", p) - p - label.size());
  for (char& c : line)
    if (c == ',') c = '.';
  std::istringstream in(line);
  double v;
  while (in >> v) out.push_back(v);
  return out;
}

// Independent reference: 2-theta of h k l of a direct cell (double precision
// metric tensor), plus a zero correction in 2-theta.
double Reference2Theta(double a, double b, double c, double al, double be, double ga, int h,
                       int k, int l, double lambda, double zero2Theta) {
  const double ca = std::cos(al * kPi / 180), cb = std::cos(be * kPi / 180),
               cg = std::cos(ga * kPi / 180);
  const double g[3][3] = {{a * a, a * b * cg, a * c * cb},
                          {a * b * cg, b * b, b * c * ca},
                          {a * c * cb, b * c * ca, c * c}};
  // inverse of g by cofactors
  const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                     g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                     g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
  double inv[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
      inv[i][j] = (g[i1][j1] * g[i2][j2] - g[i1][j2] * g[i2][j1]) / det;
    }
  const int v[3] = {h, k, l};
  double s2 = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s2 += v[i] * inv[i][j] * v[j];
  return 2 * std::asin(lambda * std::sqrt(s2) / 2) * 180 / kPi + zero2Theta;
}

// ---------------------------------------------------------------------------
// Reflection generation

TEST(CellGeneration, CubicListingAndBounds) {
  ScriptedUi ui;
  auto st = Trial(6, 1.54056f, {"4", "", "", "", "", ""}, ui);
  // The listing of a = 4 over 5..40 (tests/oracles/cell_refinement.py).
  std::optional<GeneratedList> g = GenerateReflections(*st, ui, "5", "40", ".");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->count, 7);
  EXPECT_EQ(g->listing,
            "  22.206   1   0  0\r\n  22.206   0   1  0\r\n  22.206   0   0  1\r\n"
            "  31.607   1   1  0\r\n  31.607   1   0  1\r\n  31.607   0   1  1\r\n"
            "  38.968   1   1  1\r\n");
  // The default window: 77 lines, no warning.
  g = GenerateReflections(*st, ui, "5", "120", ".");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->count, 77);
  EXPECT_TRUE(ui.calls.empty());
  // Under "," the angle is written with a comma; the columns stay.
  g = GenerateReflections(*st, ui, "5", "40", ",");
  EXPECT_EQ(g->listing.substr(0, 21), "  22,206   1   0  0\r\n");
  // A limit exactly on a reflection lists it; an empty window lists nothing.
  g = GenerateReflections(*st, ui, "22.206", "22.206", ".");
  EXPECT_EQ(g->count, 0);  // 22.2056 rounds only in the listing
  g = GenerateReflections(*st, ui, "40", "5", ".");
  EXPECT_EQ(g->count, 0);
  EXPECT_EQ(g->listing, "");
}

// Equal angles keep the order they were generated in: l, then k, then h
// rising. 77 reflections, enough for a sort that is not stable to move ties.
TEST(CellGeneration, EqualAnglesKeepTheirGenerationOrder) {
  ScriptedUi ui;
  auto st = Trial(6, 1.54056f, {"4", "", "", "", "", ""}, ui);
  std::optional<GeneratedList> g = GenerateReflections(*st, ui, "5", "120", ".");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->count, 77);
  int ties = 0;
  for (int j = 2; j <= g->count; ++j) {
    ASSERT_LE(st->Sort2Theta[j - 1], st->Sort2Theta[j]);
    if (st->Sort2Theta[j - 1] != st->Sort2Theta[j]) continue;
    ++ties;
    const auto key = [&](int i) {
      return std::array<int, 3>{st->SortL[i], st->SortK[i], st->SortH[i]};
    };
    EXPECT_LT(key(j - 1), key(j)) << "line " << j;
  }
  EXPECT_GT(ties, 40);
}

TEST(CellGeneration, ListingLines) {
  // 8-character angle field with the point in column 5, then h, k, l in
  // 3 characters each; two-digit negative k and l touch.
  struct Case {
    float t;
    int h, k, l;
    const char* sep;
    const char* line;
  } cases[] = {
      {22.2056f, 1, 0, 0, ".", "  22.206   1   0  0\r\n"},
      {18.0f, 1, 0, 0, ".", "  18       1   0  0\r\n"},
      {100.0f, 1, -10, -10, ".", " 100       1 -10-10\r\n"},
      {125.4321f, -3, 2, 11, ",", " 125,432  -3   2 11\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReflectionLine(c.t, c.h, c.k, c.l, c.sep), c.line);
}

TEST(CellGeneration, MonoclinicWindowAndWarning) {
  ScriptedUi ui;
  auto st = Trial(2, 1.54056f, {"5", "6", "7", "90", "100", "90"}, ui);
  std::optional<GeneratedList> g = GenerateReflections(*st, ui, "5", "30", ".");
  ASSERT_TRUE(g);
  // Its 14 lines (tests/oracles/cell_refinement.py).
  EXPECT_EQ(g->listing,
            "  12.831   0   0  1\r\n  14.752   0   1  0\r\n  18       1   0  0\r\n"
            "  19.598   0   1  1\r\n  20.244  -1   0  1\r\n  23.351  -1   1  0\r\n"
            "  23.351   1   1  0\r\n  23.944   1   0  1\r\n  25.141  -1   1  1\r\n"
            "  25.826   0   0  2\r\n  28.239   1   1  1\r\n  28.901  -1   0  2\r\n"
            "  29.756   0   2  0\r\n  29.87    0   1  2\r\n");
  EXPECT_TRUE(ui.calls.empty());
  g = GenerateReflections(*st, ui, "5", "120", ".");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->count, 300);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.calls[0].title, "Warning");
  EXPECT_EQ(ui.calls[0].text,
            "Maximum number of peaks (300) reached!!\r\nReduce 2-theta range for peak "
            "generation, otherwise some peak will be lost.");
  for (int j = 2; j <= 300; ++j) EXPECT_LE(st->Sort2Theta[j - 1], st->Sort2Theta[j]);
}

TEST(CellGeneration, ObliqueCellListsEveryReflection) {
  // Monoclinic a 9, b 6, c 8, beta 120 over 100..120: the reciprocal bounds
  // |h| <= s/a* would miss -10 0 4 and -10 0 5; every reflection of the window
  // is counted here by brute force over a wide index box.
  ScriptedUi ui;
  auto st = Trial(2, 1.54056f, {"9", "6", "8", "90", "120", "90"}, ui);
  std::optional<GeneratedList> g = GenerateReflections(*st, ui, "100", "120", ".");
  ASSERT_TRUE(g);
  int expected = 0;
  for (int l = 0; l <= 12; ++l)
    for (int k = 0; k <= 12; ++k)
      for (int h = -14; h <= 14; ++h) {
        if ((h == 0 && k == 0 && l == 0) || (h < 0 && k == 0 && l == 0)) continue;
        const double t = Reference2Theta(9, 6, 8, 90, 120, 90, h, k, l, 1.54056, 0);
        if (std::isfinite(t) && t >= 100.0001 && t <= 119.9999) ++expected;
      }
  EXPECT_EQ(expected, 200);
  EXPECT_EQ(g->count, 200);
  EXPECT_NE(g->listing.find(" -10   0  4"), std::string::npos);
  EXPECT_NE(g->listing.find(" -10   0  5"), std::string::npos);
  // Triclinic cells list both members of h -k 0 pairs, never -h 0 0.
  auto tri = Trial(1, 1.54056f, {"5", "6", "7", "80", "100", "110"}, ui);
  g = GenerateReflections(*tri, ui, "5", "40", ".");
  EXPECT_NE(g->listing.find("   1  -1  0"), std::string::npos);
  EXPECT_NE(g->listing.find("  -1   1  0"), std::string::npos);
  EXPECT_EQ(g->listing.find("  -1   0  0"), std::string::npos);
}

TEST(CellGeneration, RefusalsWithoutWavelengthOrCell) {
  ScriptedUi ui;
  CellRefinementState st;  // no trial cell
  st.CellLambda = 1.54f;
  EXPECT_FALSE(GenerateReflections(st, ui, "5", "120", "."));
  auto c = Trial(6, 1.54056f, {"4", "", "", "", "", ""}, ui);
  c->CellLambda = 0;
  EXPECT_FALSE(GenerateReflections(*c, ui, "5", "120", "."));
  EXPECT_EQ(ui.callsOf("message").size(), 2u);
  // An upper limit beyond 180 scans as far as 180.
  c->CellLambda = 1.54056f;
  auto g = GenerateReflections(*c, ui, "100", "360", ".");
  ASSERT_TRUE(g);
  EXPECT_GT(g->count, 0);
  EXPECT_EQ(g->count, GenerateReflections(*c, ui, "100", "180", ".")->count);
}

// ---------------------------------------------------------------------------
// Trial cell

TEST(CellTrial, SystemsLocksAndRefusals) {
  ScriptedUi ui;
  EXPECT_EQ(CrystalSystemFromText("Monoclinic (b unique axis)", CrystalSystem::None,
                                  *std::make_unique<ParsedLineData>(), ui),
            CrystalSystem::Monoclinic);
  auto parsed = std::make_unique<ParsedLineData>();
  EXPECT_EQ(CrystalSystemFromText("Trigonal-Hexagonal", CrystalSystem::Triclinic, *parsed, ui),
            CrystalSystem::Trigonal);
  EXPECT_EQ(CrystalSystemFromText("cubic", CrystalSystem::Orthorhombic, *parsed, ui),
            CrystalSystem::Orthorhombic);  // case-sensitive
  EXPECT_EQ(LocksOfSystem(CrystalSystem::Trigonal).text[5], "120");
  EXPECT_EQ(LocksOfSystem(CrystalSystem::Cubic).text[2], " a");

  auto hex = Trial(5, 1.54056f, {"3", " a", "5", "90", "90", "120"}, ui);
  EXPECT_EQ(hex->DirectCell[6], -0.5f);
  EXPECT_NEAR(hex->RecipCell[6], 0.5f, 1e-7);
  EXPECT_NEAR(hex->QCoef[1], 100.0 / 27, 1e-5);
  EXPECT_TRUE(hex->IndexingOn);
  ScriptedUi comma;
  comma.separator = ",";
  auto tet = Trial(4, 1.54056f, {"4,5", "9", "3", "", "", ""}, comma);  // "," accepted
  EXPECT_EQ(tet->DirectCell[2], 4.5f);
  auto tri = Trial(1, 1.54056f, {"5", "6", "7", "90", "90", "90"}, ui);
  EXPECT_NEAR(tri->DirectCell[4], 1.2e-8, 1e-8);

  CellRefinementState st;
  EXPECT_FALSE(AcceptTrialCell(st, ui, {"5", "5", "5", "90", "90", "90"}, "."));  // no system
  st.CrystalSystem = CodeOfSystem(CrystalSystem::Triclinic);
  EXPECT_FALSE(AcceptTrialCell(st, ui, {"5", "5", "5", "90", "180", "90"}, "."));
  EXPECT_FALSE(AcceptTrialCell(st, ui, {"0", "5", "5", "90", "90", "90"}, "."));
  EXPECT_FALSE(AcceptTrialCell(st, ui, {"5", "5", "5", "10", "10", "170"}, "."));  // no volume
  EXPECT_FALSE(st.IndexingOn);
  EXPECT_EQ(st.DirectCell[1], 0.0f);
  EXPECT_EQ(ui.callsOf("message").size(), 4u);
}

// ---------------------------------------------------------------------------
// Peak figure, read-out and indexing

std::unique_ptr<ProfileBuffer> TwoThetaList() {
  auto p = std::make_unique<ProfileBuffer>();
  const char* pos[] = {"", "22.206", "31.607", "38.968"};
  const char* in[] = {"", "50", "100", "25"};
  for (int i = 1; i <= 3; ++i) {
    p->PeakPos[i] = pos[i];
    p->PeakChan[i] = pos[i];
    p->PeakInt[i] = in[i];
  }
  p->NPeaks = 3;
  p->Lambda = 1.54056f;
  return p;
}

TEST(CellIndexing, FigurePickEvaluateAccept) {
  ScriptedUi ui;
  auto p = TwoThetaList();
  auto st = Trial(6, 0, {"4", "", "", "", "", ""}, ui);
  RecordingCanvas pic(kSmallScale);
  PeakFigureTexts t = DrawPeakFigure(*st, ui, pic, *p, ".");
  EXPECT_EQ(t.xmin, "xmin = 17.206");
  EXPECT_EQ(t.xmax, "xmax = 43.968");
  EXPECT_EQ(t.wavelength, "  l = 1.54056");
  EXPECT_FALSE(t.needsWavelength);
  EXPECT_EQ(st->CellLambda, 1.54056f);
  EXPECT_EQ(st->MaxPeakIntensity, 100.0f);
  int red = 0;
  for (const CanvasOp& op : pic.lines())
    if (op.color == kRed) {
      ++red;
      if (op.x1 > 60 && op.x1 < 70) {
        EXPECT_NEAR(op.y2 - op.y1, 23.75, 1e-4);  // tallest
      }
    }
  EXPECT_EQ(red, 3);

  // Read-out at the tallest stick: x, y and d.
  const double X = StickX(st->Axes, CellFigure, st->FigXMin[CellFigure], 31.607f);
  CellReadout r = CellCursorReadout(*st, *p, X, 20, ",");
  EXPECT_EQ(r.xReadout, "x = 31,607");
  EXPECT_EQ(r.dReadout, "2,8284");  // d of 1 1 0 at a = 4
  EXPECT_FALSE(r.twoThetaReadout);

  // Accept is not possible before a pick and an OK.
  EXPECT_FALSE(AcceptAllowed(*st));
  std::optional<CellPick> pk = PickCellPeak(*st, ui, *p, X + 0.5, ".");
  ASSERT_TRUE(pk);
  EXPECT_EQ(pk->peak, 2);
  EXPECT_EQ(pk->positionText, " 31.607");
  EXPECT_NEAR(pk->top - pk->bottom, 23.75, 1e-4);
  EXPECT_FALSE(AcceptAllowed(*st));
  EXPECT_EQ(EvaluateTriplet(*st, ui, "1", "1", "0", "."), "31.607");
  EXPECT_TRUE(AcceptAllowed(*st));
  EXPECT_TRUE(AcceptReflection(*st, ui, pk->positionText, "."));
  EXPECT_TRUE(AcceptReflection(*st, ui, pk->positionText, "."));  // twice: stored twice
  EXPECT_EQ(st->NAccepted, 2);
  EXPECT_EQ(st->AccH[2], 1);
  EXPECT_EQ(st->AccL[2], 0);
  EXPECT_FLOAT_EQ(st->Acc2Theta[1], 31.607f);
  // 0 0 0 places no reflection to accept; sin theta above 1 gives no text.
  EXPECT_EQ(EvaluateTriplet(*st, ui, "0", "0", "0", "."), "0");
  EXPECT_FALSE(AcceptAllowed(*st));
  EXPECT_FALSE(EvaluateTriplet(*st, ui, "9", "9", "9", "."));
  // Indices that are not whole numbers within 16 bits are refused at the
  // OK, so that Accept cannot store another reflection than the one shown
  // ("1.5 0 0" was stored as 2 0 0, 40000 wrapped).
  for (const char* h : {"1.5", "2.5", "40000", "-32768", "1e40"}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(EvaluateTriplet(*st, ui, "1", "1", "0", "."), "31.607");
    ui.clear();
    EXPECT_FALSE(EvaluateTriplet(*st, ui, h, "0", "0", "."));
    ASSERT_EQ(ui.callsOf("message").size(), 1u);
    EXPECT_EQ(ui.calls[0].text,
              "The indices H, K and L must be whole numbers between -32767 and 32767.");
    EXPECT_FALSE(AcceptAllowed(*st));
  }
  // A text that is not a number is refused as such, not read as index 0
  // (which made 0 0 0 with nothing to accept); an empty box is index 0.
  for (const char* h : {"abc", "0x10", "inf", "1 2"}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(EvaluateTriplet(*st, ui, "1", "1", "0", "."), "31.607");
    ui.clear();
    EXPECT_FALSE(EvaluateTriplet(*st, ui, h, "0", "0", "."));
    ASSERT_EQ(ui.callsOf("message").size(), 1u);
    EXPECT_EQ(ui.calls[0].text.rfind('"' + std::string(h) + "\" is not a number.", 0), 0u)
        << ui.calls[0].text;
    EXPECT_FALSE(AcceptAllowed(*st));
  }
  ui.clear();
  EXPECT_EQ(EvaluateTriplet(*st, ui, "1", "", "1", "."), EvaluateTriplet(*st, ui, "1", "0", "1", "."));
  EXPECT_TRUE(ui.callsOf("message").empty());
  ui.clear();
  EXPECT_TRUE(EvaluateTriplet(*st, ui, "-2", "0", "0", "."));
  EXPECT_TRUE(AcceptReflection(*st, ui, "45,3", ","));
  EXPECT_EQ(st->AccH[3], -2);
  EXPECT_FLOAT_EQ(st->Acc2Theta[3], 45.3f);
  // An observed 2-theta of 0 is refused, and a 301st reflection.
  EXPECT_FALSE(AcceptReflection(*st, ui, "", "."));
  EXPECT_EQ(st->NAccepted, 3);
  st->NAccepted = 300;
  EXPECT_FALSE(AcceptReflection(*st, ui, "45.3", "."));
  EXPECT_EQ(st->NAccepted, 300);
  EXPECT_EQ(ui.callsOf("message").size(), 2u);
}

TEST(CellIndexing, PickRulesAndChannelLists) {
  ScriptedUi ui;
  auto p = TwoThetaList();
  auto st = Trial(6, 1.54056f, {"4", "", "", "", "", ""}, ui);
  RecordingCanvas pic(kSmallScale);
  DrawPeakFigure(*st, ui, pic, *p, ".");
  // Midway between the first two peaks: the first in the list wins.
  const double mid = StickX(st->Axes, CellFigure, st->FigXMin[CellFigure], 26.9065f);
  EXPECT_EQ(PickCellPeak(*st, ui, *p, mid, ".")->peak, 1);
  // Left of the axis still picks the nearest peak.
  EXPECT_EQ(PickCellPeak(*st, ui, *p, 0, ".")->peak, 1);
  // Indexing off: nothing.
  st->IndexingOn = false;
  EXPECT_FALSE(PickCellPeak(*st, ui, *p, mid, "."));
  st->IndexingOn = true;

  // A channel list: window 0..4096, 2-theta from the calibration.
  p->XUnits = FileFormatCode(FileFormat::Cps120);
  p->PeakChan[1] = "1020.81";
  p->PeakChan[2] = "2000";
  p->PeakChan[3] = "5000";  // beyond the window: not drawn
  RecordingCanvas pic2(kSmallScale);
  PeakFigureTexts t = DrawPeakFigure(*st, ui, pic2, *p, ".");
  EXPECT_EQ(t.xmin, "xmin = 0");
  EXPECT_EQ(t.xmax, "xmax = 4096");
  int red = 0;
  for (const CanvasOp& op : pic2.lines()) red += op.color == kRed;
  EXPECT_EQ(red, 2);
  const double X = StickX(st->Axes, CellFigure, 0, 1020.81f);
  // Without calibration a pick is refused with a message.
  EXPECT_TRUE(ChannelListWithoutCalibration(*p));
  EXPECT_TRUE(WavelengthAsksCalibration(*p));
  EXPECT_FALSE(PickCellPeak(*st, ui, *p, X, "."));
  EXPECT_EQ(ui.callsOf("message").size(), 1u);
  // The double calibration of tests/oracles/calibration.py: channel 1020.81
  // reads 28.442.
  p->CalCoef[1] = -2.500383;
  p->CalCoef[2] = 0.03050068;
  p->CalCoef[3] = -2.00299E-07;
  p->CalCoef[4] = 1.503653E-11;
  EXPECT_FALSE(ChannelListWithoutCalibration(*p));
  std::optional<CellPick> pk = PickCellPeak(*st, ui, *p, X, ",");
  ASSERT_TRUE(pk);
  EXPECT_EQ(pk->positionText, "28,442");
  CellReadout r = CellCursorReadout(*st, *p, X, 100, ".");
  EXPECT_EQ(r.twoThetaReadout, "2q = 28.442");
  EXPECT_EQ(r.yReadout, "y = 126.3158");  // clamped to the axis top (30 / 0.2375)
}

// ---------------------------------------------------------------------------
// Refinement and report

std::vector<Hkl> SiliconLines() {
  // The Si lines at 1.54056 rounded to 3 decimals (tests/oracles/calibration.py).
  return {{1, 1, 1, 28.442},  {2, 2, 0, 47.303},  {3, 1, 1, 56.12},  {4, 0, 0, 69.13},
          {3, 3, 1, 76.377},  {4, 2, 2, 88.026},  {5, 1, 1, 94.948}, {4, 4, 0, 106.715},
          {5, 3, 1, 114.088}, {6, 2, 0, 127.541}, {5, 3, 3, 136.89}};
}

// A reported value and its e.s.d. against the oracle's: equal to the
// printed digits (one unit of the last printed decimal for the rounding of
// single precision).
struct Reported {
  const char* label;
  double value, esd;
};
int PrintedDecimals(const std::string& label, bool esd) {
  if (label.rfind("Zero", 0) == 0) return esd ? 6 : 4;
  if (label == "   V  = ") return esd ? 4 : 3;
  return esd ? 5 : 4;
}
void ExpectReport(const std::string& text, const std::vector<Reported>& want) {
  for (const Reported& w : want) {
    SCOPED_TRACE(w.label);
    double v, e;
    if (std::string(w.label).rfind("Zero", 0) == 0) {
      v = Numbers(text, w.label).at(0);
      e = Numbers(text, " Standard deviation = ").at(0);
    } else {
      const std::vector<double> n = Numbers(text, w.label);
      ASSERT_EQ(n.size(), 2u) << text;
      v = n[0];
      e = n[1];
    }
    EXPECT_NEAR(v, w.value, 1.01 * std::pow(10.0, -PrintedDecimals(w.label, false)));
    EXPECT_NEAR(e, w.esd, 1.01 * std::pow(10.0, -PrintedDecimals(w.label, true)));
  }
}

TEST(CellRefinement, CubicSilicon) {
  ScriptedUi ui;
  auto st = Trial(6, 1.54056f, {"5.40", "", "", "", "", ""}, ui);
  Accept(*st, SiliconLines());
  std::optional<std::string> t = RefineCell(*st, ui, ".");
  ASSERT_TRUE(t);
  // Click 1 (tests/oracles/cell_refinement.py): a 5.430774, factors 12.612
  // and 0.052.
  EXPECT_NEAR(st->DirectCell[1], 5.430774, 2e-5);
  EXPECT_NEAR(Numbers(*t, "Disagreement factor before refinement = ")[0], 12.612, 0.002);
  EXPECT_NEAR(Numbers(*t, "Disagreement factor after refinement = ")[0], 0.052, 0.002);
  EXPECT_EQ(t->substr(0, 40), "  h   k   l   2th(Obs)    2th(Calc) ')\r\n");
  EXPECT_NE(t->find("\r\n1  1  1    28.442    "), std::string::npos);
  t = RefineCell(*st, ui, ".");
  t = RefineCell(*st, ui, ".");
  ASSERT_TRUE(t);
  EXPECT_NEAR(st->DirectCell[1], 5.430862, 2e-5);
  EXPECT_EQ(st->DirectCell[1], st->DirectCell[2]);
  EXPECT_EQ(st->RecipCell[1], st->RecipCell[3]);
  // Report: a 5.4309 (9.35e-05 -> "9E-05"), zero -0.0001 (0.002462),
  // V 160.179 with the volume e.s.d. 3·a²·sigma(a) = 0.0083
  // (tests/oracles/cell_refinement.py).
  EXPECT_NE(t->find("   a   = 5.4309   9E-05\r\n"), std::string::npos) << *t;
  EXPECT_NE(t->find("   c   = 5.4309   9E-05\r\n"), std::string::npos);
  EXPECT_NE(t->find(" alpha = 90   0\r\n"), std::string::npos);
  EXPECT_NEAR(Numbers(*t, "Zero correction (2-theta) = ")[0], -0.0001, 0.00011);
  EXPECT_NEAR(Numbers(*t, " Standard deviation = ")[0], 0.002462, 0.00005);
  const std::vector<double> V = Numbers(*t, "   V  = ");
  ASSERT_EQ(V.size(), 2u);
  EXPECT_NEAR(V[0], 160.179, 0.0015);
  EXPECT_NEAR(V[1], 0.0083, 0.00015);
  EXPECT_TRUE(ui.calls.empty());
}

TEST(CellRefinement, MonoclinicMainCheck) {
  ScriptedUi ui;
  auto st = Trial(2, 1.54056f, {"5.10", "6.20", "7.30", "", "101.0", ""}, ui);
  Accept(*st, {{0, 0, 1, 12.328},  {1, 0, 0, 17.681},  {0, 1, 1, 18.859},
               {-1, 0, 1, 19.498}, {1, 1, 0, 22.76},   {1, 0, 1, 23.506},
               {-1, 1, 1, 24.211}, {1, 1, 1, 27.573},  {0, 2, 0, 28.658},
               {0, 0, 2, 24.745},  {-1, 1, 2, 31.115}, {0, 2, 1, 31.293},
               {2, 0, 0, 35.751},  {-2, 1, 1, 38.406}, {1, 2, 1, 37.368},
               {-1, 0, 3, 38.279}, {2, 2, 0, 46.422},  {0, 3, 1, 45.434}});
  std::optional<std::string> t = RefineCell(*st, ui, ".");
  ASSERT_TRUE(t);
  // Click 1: a 5.12381, b 6.23448, c 7.34479, beta 101.2317, zero 0.0505
  // (tests/oracles/cell_refinement.py).
  EXPECT_NEAR(st->DirectCell[1], 5.12381, 5e-5);
  EXPECT_NEAR(st->DirectCell[2], 6.23448, 5e-5);
  EXPECT_NEAR(st->DirectCell[3], 7.34479, 5e-5);
  EXPECT_NEAR(Numbers(*t, " beta  = ")[0], 101.2317, 2e-4);
  EXPECT_NEAR(Numbers(*t, "Zero correction (2-theta) = ")[0], 0.0505, 2e-4);
  EXPECT_NEAR(Numbers(*t, "Disagreement factor before refinement = ")[0], 11.616, 0.005);
  EXPECT_NEAR(Numbers(*t, "Disagreement factor after refinement = ")[0], 0.308, 0.003);
  // The zero is carried: the next cycle starts where this one ended, so
  // its "before" factor is this one's "after" factor.
  const double after1 = Numbers(*t, "Disagreement factor after refinement = ")[0];
  t = RefineCell(*st, ui, ".");
  ASSERT_TRUE(t);
  EXPECT_NEAR(Numbers(*t, "Disagreement factor before refinement = ")[0], after1, 0.0015);
  for (int c = 0; c < 3; ++c) t = RefineCell(*st, ui, ".");
  ASSERT_TRUE(t);
  // tests/oracles/cell_refinement_esd.py, "monoclinic": the least-squares
  // optimum with the e.s.d.s of the full covariance (sigma(V) 0.0565, not
  // the 0.039 of the variances alone).
  ExpectReport(*t, {{"   a   = ", 5.123887, 0.000424},
                    {"   b   = ", 6.234575, 0.000458},
                    {"   c   = ", 7.344943, 0.000827},
                    {" beta  = ", 101.233540, 0.006513},
                    {"   V  = ", 230.1408, 0.05653},
                    {"Zero correction (2-theta) = ", 0.05066, 0.002814}});
  EXPECT_NE(t->find(" alpha = 90   0\r\n"), std::string::npos);
  EXPECT_NE(t->find(" gamma = 90   0\r\n"), std::string::npos);
  EXPECT_NEAR(Numbers(*t, "Disagreement factor after refinement = ")[0], 0.292, 0.003);
}

TEST(CellRefinement, HexagonalCorundum) {
  // Corundum lines 2..19 at 1.54056, trial 4.75 / 13.0.
  ScriptedUi ui;
  auto st = Trial(5, 1.54056f, {"4.75", " a", "13.0", "", "", "120"}, ui);
  Accept(*st, {{0, 1, 4, 35.150},  {1, 1, 0, 37.784},  {0, 0, 6, 41.683},
               {1, 1, 3, 43.362},  {0, 2, 2, 46.183},  {0, 2, 4, 52.558},
               {1, 1, 6, 57.502},  {1, 2, 1, 59.763},  {0, 1, 8, 61.303},
               {1, 2, 4, 66.520},  {0, 3, 0, 68.207},  {0, 1, 10, 76.880},
               {2, 2, 0, 80.692},  {2, 2, 6, 95.248},  {1, 2, 10, 101.064},
               {2, 3, 4, 116.101}, {1, 3, 10, 127.677}, {1, 4, 6, 136.094}});
  std::optional<std::string> t;
  for (int c = 0; c < 4; ++c) t = RefineCell(*st, ui, ".");
  ASSERT_TRUE(t);
  EXPECT_FLOAT_EQ(st->RecipCell[6], 0.5f);
  EXPECT_EQ(st->RecipCell[1], st->RecipCell[2]);
  const std::vector<double> a = Numbers(*t, "   a   = "), b = Numbers(*t, "   b   = ");
  EXPECT_EQ(a, b);
  // tests/oracles/cell_refinement_esd.py, "trigonal-hexagonal corundum".
  ExpectReport(*t, {{"   a   = ", 4.758859, 0.000170},
                    {"   c   = ", 12.992898, 0.000808},
                    {"   V  = ", 254.8251, 0.02542},
                    {"Zero correction (2-theta) = ", 0.00477, 0.003915}});
  EXPECT_NE(t->find(" gamma = 120   0\r\n"), std::string::npos);
}

// Measured-like sets (a few thousandths of a degree of scatter) of an
// orthorhombic and a triclinic cell: after enough cycles every reported
// value and e.s.d. is the independent least squares' to its printed digits.
TEST(CellRefinement, FullCovarianceEsdsMatchTheOracle) {
  struct Case {
    const char* name;
    int sys;
    std::array<std::string, 6> trial;
    std::vector<Hkl> obs;
    std::vector<Reported> want;
  };
  // tests/oracles/cell_refinement_esd.py, "orthorhombic" and "triclinic".
  const Case cases[] = {
      {"orthorhombic", 3, {"5.38", "6.33", "7.18", "", "", ""},
       {{1, 0, 0, 16.426}, {0, 1, 0, 14.063}, {0, 0, 1, 12.305}, {1, 1, 0, 21.673},
        {1, 0, 1, 20.563}, {0, 1, 1, 18.723}, {1, 1, 1, 24.990}, {2, 0, 0, 33.176},
        {0, 2, 0, 28.328}, {0, 0, 2, 24.732}, {2, 1, 1, 38.349}, {1, 2, 1, 35.253},
        {1, 1, 2, 33.111}, {2, 2, 2, 51.258}, {3, 1, 0, 52.877}, {0, 3, 1, 44.942}},
       {{"   a   = ", 5.399941, 0.000273},
        {"   b   = ", 6.300737, 0.000390},
        {"   c   = ", 7.199856, 0.000778},
        {"   V  = ", 244.9651, 0.04463},
        {"Zero correction (2-theta) = ", 0.02144, 0.002212}}},
      {"triclinic", 1, {"5.48", "6.52", "7.47", "80.3", "99.8", "110.2"},
       {{1, 0, 0, 17.319},  {0, 1, 0, 14.638},  {0, 0, 1, 12.107},  {1, 1, 0, 26.143},
        {1, -1, 0, 18.751}, {1, 0, 1, 22.368},  {1, 0, -1, 19.890}, {0, 1, 1, 17.829},
        {0, 1, -1, 20.149}, {1, 1, 1, 29.027},  {-1, 1, 1, 20.081}, {1, -1, 1, 24.447},
        {1, 1, -1, 28.737}, {2, 0, 0, 35.002},  {0, 2, 0, 29.492},  {0, 0, 2, 24.304},
        {2, 1, 0, 42.467},  {1, 2, 0, 39.087},  {0, 1, 2, 26.849},  {2, 0, 1, 38.607},
        {1, 2, 1, 40.587},  {2, -1, 1, 37.657}},
       {{"   a   = ", 5.500560, 0.000713},
        {"   b   = ", 6.500629, 0.000961},
        {"   c   = ", 7.501444, 0.001333},
        {" alpha = ", 80.014457, 0.008640},
        {" beta  = ", 99.998294, 0.008718},
        {" gamma = ", 110.000731, 0.006891},
        {"   V  = ", 246.3333, 0.09156},
        {"Zero correction (2-theta) = ", 0.04355, 0.003098}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUi ui;
    auto st = Trial(c.sys, 1.54056f, c.trial, ui);
    Accept(*st, c.obs);
    std::optional<std::string> t;
    for (int k = 0; k < 6; ++k) t = RefineCell(*st, ui, ".");
    ASSERT_TRUE(t);
    ExpectReport(*t, c.want);
    EXPECT_TRUE(ui.calls.empty());
  }
}

// tests/oracles/cell_refinement_small_residuals.py: a well-measured set
// whose residuals (a few 1e-6 in Q) are near the rounding of single-
// precision Q values; the e.s.d.s still hold to their printed digits.
TEST(CellRefinement, SmallResidualsKeepTheEsdsToTheirDigits) {
  ScriptedUi ui;
  auto st = Trial(4, 1.54056f, {"4.73", "", "3.19", "", "", ""}, ui);
  Accept(*st, {{-1, 0, 0, 18.753}, {0, 0, -1, 28.019}, {-2, -1, -1, 51.807},
               {-3, 0, 0, 58.414}, {-1, 0, -2, 61.373}, {-2, -1, -2, 74.475},
               {-2, -2, -2, 83.731}, {-3, -1, -2, 89.798}, {-1, -1, -3, 99.088},
               {-2, 0, -3, 105.288}, {-3, -4, 0, 108.763}, {-3, -3, -2, 114.782}});
  std::optional<std::string> t;
  for (int k = 0; k < 6; ++k) t = RefineCell(*st, ui, ".");
  ASSERT_TRUE(t);
  ExpectReport(*t, {{"   a   = ", 4.739127, 0.0000757},
                    {"   c   = ", 3.186970, 0.0000574},
                    {"   V  = ", 71.57718, 0.003182},
                    {"Zero correction (2-theta) = ", 0.046671, 0.00177755}});
}

// The same script's triclinic set: the angles 101.5002784, 96.1970314 and
// 88.7020523 degrees round to their 4 decimals (a single-precision gamma,
// 88.7020493, would show 88.702).
TEST(CellRefinement, DirectAnglesRoundFromTheirFullValue) {
  ScriptedUi ui;
  auto st = Trial(1, 1.54056f, {"7.08", "8.32", "9.41", "101.3", "96.4", "88.9"}, ui);
  Accept(*st, {{0, 0, -1, 9.699},    {-1, 1, 0, 16.673},  {-1, 0, -1, 16.680},
               {0, -1, 2, 20.311},   {-1, 0, 2, 22.021},  {-1, -2, 1, 24.970},
               {-2, -1, 0, 27.563},  {-1, -2, 2, 28.291}, {-2, 1, 1, 29.125},
               {-2, 1, -1, 29.465},  {-2, 2, 0, 33.664},  {-2, 0, -2, 33.678},
               {-1, 2, 2, 33.924},   {-1, -2, 3, 34.286}, {0, -3, 2, 34.982},
               {-2, -2, 2, 35.232},  {-1, -2, -2, 35.467}, {-1, -1, 4, 39.450},
               {-2, 2, 2, 40.012},   {-2, 1, 3, 40.258},  {-3, 1, 1, 40.696},
               {-2, -3, 1, 40.929},  {0, -2, 4, 41.248},  {-3, -1, 2, 41.707},
               {-2, -3, 0, 42.013},  {-2, -3, 2, 42.285}, {-3, -1, -1, 42.679},
               {-1, 3, -3, 42.953},  {-3, -2, 1, 43.638}, {-1, 1, 4, 43.817}});
  std::optional<std::string> t;
  for (int k = 0; k < 8; ++k) t = RefineCell(*st, ui, ".");
  ASSERT_TRUE(t);
  EXPECT_NE(t->find(" alpha = 101.5003   "), std::string::npos) << *t;
  EXPECT_NE(t->find(" beta  = 96.197   "), std::string::npos) << *t;
  EXPECT_NE(t->find(" gamma = 88.7021   "), std::string::npos) << *t;
}

// Exact synthetic observations of a true cell with a zero correction,
// rounded to 3 decimals: the refinement finds the cell and the zero back.
struct Synthetic {
  int sys;
  std::array<double, 6> cell;  // a b c alpha beta gamma
  double zero;
  std::array<std::string, 6> trial;
  std::vector<std::array<int, 3>> hkl;
};

TEST(CellRefinement, TetragonalOrthorhombicTriclinicFindTheCell) {
  const Synthetic cases[] = {
      {4, {4.5932, 4.5932, 2.9592, 90, 90, 90}, -0.03, {"4.6", " a", "2.95", "", "", ""},
       {{1, 1, 0}, {1, 0, 1}, {1, 1, 1}, {2, 0, 0}, {2, 1, 0}, {2, 1, 1}, {2, 2, 0},
        {0, 0, 2}, {3, 1, 0}, {3, 0, 1}, {1, 1, 2}, {3, 1, 1}, {2, 0, 2}, {3, 2, 1},
        {4, 0, 0}}},
      {3, {5.4, 6.3, 7.2, 90, 90, 90}, 0.02, {"5.38", "6.33", "7.18", "", "", ""},
       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1},
        {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {2, 1, 1}, {1, 2, 1}, {1, 1, 2}, {2, 2, 2}}},
      {1, {5.5, 6.5, 7.5, 80, 100, 110}, 0.04, {"5.48", "6.52", "7.47", "80.3", "99.8", "110.2"},
       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, -1, 0}, {1, 0, 1}, {1, 0, -1},
        {0, 1, 1}, {0, 1, -1}, {1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, -1}, {2, 0, 0},
        {0, 2, 0}, {0, 0, 2}, {2, 1, 0}, {1, 2, 0}, {0, 1, 2}, {2, 0, 1}, {1, 2, 1},
        {2, -1, 1}}},
  };
  for (const Synthetic& s : cases) {
    SCOPED_TRACE(s.sys);
    ScriptedUi ui;
    auto st = Trial(s.sys, 1.54056f, s.trial, ui);
    std::vector<Hkl> refl;
    for (const auto& h : s.hkl) {
      const double t = Reference2Theta(s.cell[0], s.cell[1], s.cell[2], s.cell[3], s.cell[4],
                                       s.cell[5], h[0], h[1], h[2], 1.54056, s.zero);
      refl.push_back({h[0], h[1], h[2], RoundHalfEven(t, 3)});
    }
    Accept(*st, refl);
    std::optional<std::string> t;
    for (int c = 0; c < 4; ++c) t = RefineCell(*st, ui, ".");
    ASSERT_TRUE(t);
    EXPECT_NEAR(st->DirectCell[1], s.cell[0], 1.5e-3);
    EXPECT_NEAR(st->DirectCell[2], s.cell[1], 1.5e-3);
    EXPECT_NEAR(st->DirectCell[3], s.cell[2], 1.5e-3);
    EXPECT_NEAR(Numbers(*t, " alpha = ")[0], s.cell[3], 0.02);
    EXPECT_NEAR(Numbers(*t, " beta  = ")[0], s.cell[4], 0.02);
    EXPECT_NEAR(Numbers(*t, " gamma = ")[0], s.cell[5], 0.02);
    EXPECT_NEAR(Numbers(*t, "Zero correction (2-theta) = ")[0], s.zero, 0.005);
    EXPECT_LT(Numbers(*t, "Disagreement factor after refinement = ")[0], 0.5);
    if (s.sys == 4) {
      EXPECT_EQ(st->RecipCell[1], st->RecipCell[2]);
    }
    EXPECT_TRUE(ui.calls.empty());
  }
}

TEST(CellRefinement, RefusalsLeaveTheCellAlone) {
  ScriptedUi ui;
  // Too few reflections for the parameters.
  auto st = Trial(6, 1.54056f, {"5.40", "", "", "", "", ""}, ui);
  Accept(*st, {{1, 1, 1, 28.442}});
  const CellArray before = st->RecipCell;
  EXPECT_FALSE(RefineCell(*st, ui, "."));
  EXPECT_EQ(st->RecipCell, before);
  EXPECT_EQ(ui.lastMessage()->text,
            "At least 3 accepted reflections are needed to refine the zero shift and the cell "
            "of this crystal system; 1 are accepted.");
  // Wrong crystal system.
  st->CrystalSystem = CodeOfSystem(CrystalSystem::None);
  EXPECT_FALSE(RefineCell(*st, ui, "."));
  EXPECT_EQ(ui.lastMessage()->text, "Wrong definition of crystal system");
  EXPECT_EQ(ui.lastMessage()->icon, MsgIcon::Critical);
  // Tetragonal without any l: c* cannot be refined (singular matrix).
  auto tet = Trial(4, 1.54056f, {"4.6", " a", "2.95", "", "", ""}, ui);
  Accept(*tet, {{1, 0, 0, 19.3}, {1, 1, 0, 27.4}, {2, 0, 0, 39.2}, {2, 1, 0, 44.0},
                {2, 2, 0, 56.6}, {3, 1, 0, 63.9}});
  const CellArray tb = tet->RecipCell;
  ui.clear();
  EXPECT_FALSE(RefineCell(*tet, ui, "."));
  EXPECT_EQ(tet->RecipCell, tb);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_NE(ui.calls[0].text.find("Singular matrix"), std::string::npos);
  // A reflection the cell cannot place (0 0 0).
  Accept(*st, SiliconLines());
  st->CrystalSystem = CodeOfSystem(CrystalSystem::Cubic);
  st->AccH[3] = st->AccK[3] = st->AccL[3] = 0;
  EXPECT_FALSE(RefineCell(*st, ui, "."));
  EXPECT_EQ(st->RecipCell, before);
  EXPECT_EQ(ui.lastMessage()->text,
            "Reflection 0 0 0 cannot be placed by the current cell at this wavelength: the "
            "cell is not refined.");
  // The cycle itself names what stopped it; the message is built from that.
  st->AccH[3] = 7;
  st->AccK[3] = -8;
  st->AccL[3] = 90;  // beyond 2-theta 180 at this wavelength
  const CellCycle c = RefineCellCycle(*st, ".");
  EXPECT_EQ(c.result, CellCycleResult::UnplacedReflection);
  EXPECT_EQ(CellCycleMessage(c).substr(0, 19), "Reflection 7 -8 90 ");
  EXPECT_EQ(st->RecipCell, before);
}

// A covariance without correlations: the variances E[j]².
CellCovariance Diagonal(const Table<float, 7>& E) {
  CellCovariance C{};
  for (int j = 1; j <= 7; ++j) C[j][j] = double(E[j]) * E[j];
  return C;
}

// Cycles that cannot determine their parameters are refused with a
// message; the trial cell, the zero shift and the accepted reflections stay.
TEST(CellRefinement, IllPosedCyclesAreRefused) {
  struct Case {
    const char* name;
    int sys;
    std::array<std::string, 6> trial;
    std::vector<Hkl> obs;
    const char* says;
  };
  std::vector<Hkl> copies300(300, Hkl{1, 1, 1, 28.442});
  const Case cases[] = {
      // One d-spacing cannot separate the zero from a: three copies of one
      // peak, 300 copies, and 1 1 1 with its equivalents in a cubic cell.
      {"111 three times", 6, {"5.40", "", "", "", "", ""},
       {{1, 1, 1, 28.442}, {1, 1, 1, 28.442}, {1, 1, 1, 28.442}},
       "give only 1 different observation"},
      {"111 300 times", 6, {"5.40", "", "", "", "", ""}, copies300,
       "give only 1 different observation"},
      {"equivalents", 6, {"5.40", "", "", "", "", ""},
       {{1, 1, 1, 28.442}, {-1, 1, 1, 28.45}, {1, -1, -1, 28.44}, {2, 2, 0, 47.303},
        {0, 2, 2, 47.3}},
       "give only 2 different observations"},
      // Orthorhombic reflections with h = k only: a* and b* move together,
      // the normal matrix is singular up to rounding (no pivot exactly 0).
      {"h = k only", 3, {"5.38", "5.77", "7.18", "", "", ""},
       {{1, 1, 0, 23.3}, {2, 2, 0, 47.6}, {3, 3, 0, 74.4}, {0, 0, 1, 12.3},
        {0, 0, 2, 24.7}, {1, 1, 1, 26.3}, {2, 2, 1, 48.8}},
       "Singular matrix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUi ui;
    auto st = Trial(c.sys, 1.54056f, c.trial, ui);
    Accept(*st, c.obs);
    st->ZeroShift = 0.001f;
    const CellArray rc = st->RecipCell, dc = st->DirectCell;
    EXPECT_FALSE(RefineCell(*st, ui, "."));
    ASSERT_EQ(ui.callsOf("message").size(), 1u);
    EXPECT_NE(ui.calls[0].text.find(c.says), std::string::npos) << ui.calls[0].text;
    EXPECT_EQ(ui.calls[0].title, "Error");
    EXPECT_EQ(st->RecipCell, rc);
    EXPECT_EQ(st->DirectCell, dc);
    EXPECT_EQ(st->ZeroShift, 0.001f);
    EXPECT_EQ(st->NAccepted, static_cast<int>(c.obs.size()));
  }
}

// tests/oracles/cell_zero_shift.py: noise-free silicon with a zero error of
// +0.5 degrees. Carrying the zero from cycle to cycle reaches the least-
// squares optimum a = 5.431020 (restarting it at 0 stops at 5.431123).
TEST(CellRefinement, ZeroShiftIsCarriedToTheOptimum) {
  ScriptedUi ui;
  auto st = Trial(6, 1.54056f, {"5.40", "", "", "", "", ""}, ui);
  const double obs[] = {28.941240, 47.800808, 56.620003, 69.626945, 76.872734, 88.525887,
                        95.447678, 107.202522, 114.585327, 128.035538, 137.381989};
  std::vector<Hkl> refl;
  const int hkl[][3] = {{1, 1, 1}, {2, 2, 0}, {3, 1, 1}, {4, 0, 0}, {3, 3, 1}, {4, 2, 2},
                        {5, 1, 1}, {4, 4, 0}, {5, 3, 1}, {6, 2, 0}, {5, 3, 3}};
  for (int i = 0; i < 11; ++i) refl.push_back({hkl[i][0], hkl[i][1], hkl[i][2], obs[i]});
  Accept(*st, refl);
  std::optional<std::string> t;
  for (int c = 0; c < 8; ++c) t = RefineCell(*st, ui, ".");
  ASSERT_TRUE(t);
  EXPECT_NEAR(st->DirectCell[1], 5.431020, 3e-6);
  EXPECT_NE(t->find("Zero correction (2-theta) = 0.5\r\n"), std::string::npos) << *t;
  // The table still compares the observed with the calculated 2-theta.
  EXPECT_NE(t->find("1  1  1    28.941    28.941\r\n"), std::string::npos) << *t;
  // A new trial cell starts from a zero shift of 0 again.
  ASSERT_TRUE(AcceptTrialCell(*st, ui, {"5.40", "", "", "", "", ""}, "."));
  EXPECT_EQ(st->ZeroShift, 0.0f);
}

TEST(CellReport, LayoutAndPropagationPerSystem) {
  // Hand values: z = 0.001 rad gives 0.1146 (2z in degrees), E1 = 1e-4 gives
  // 0.011459; sigma(a) = a²·sigma(a*) for a = 1/a*.
  Table<float, 7> Es{};
  Es[1] = 1e-4f;
  for (int j = 2; j <= 7; ++j) Es[j] = 1e-4f;
  const CellCovariance E = Diagonal(Es);
  ScriptedUi ui;
  auto cub = Trial(6, 1.54056f, {"4", "", "", "", "", ""}, ui);
  // Cubic: V = 64, sigma(V) = 3·V·a·sigma(a*) = 0.0768.
  EXPECT_EQ(RefinementReport(*cub, 90, 90, 90, E, 0.001f, ","),
            "\r\n\r\nZero correction (2-theta) = 0,1146\r\n Standard deviation = 0,011459"
            "\r\n\r\nDirect parameters and standard deviations \r\n   a   = 4   0,0016\r\n"
            "   b   = 4   0,0016\r\n   c   = 4   0,0016\r\n alpha = 90   0\r\n"
            " beta  = 90   0\r\n gamma = 90   0\r\n\r\nCell volume and standard deviation"
            "\r\n   V  = 64   0,0768\r\n\r\nFor a new refinement cycle click again on the "
            "\"Refine\" button.");
  // Tetragonal a 4, c 3: sigma(c) = 0.0009, V 48,
  // sigma(V) = sqrt((2·48·4e-4)² + (48·3e-4)²) = 0.041.
  auto tet = Trial(4, 1.54056f, {"4", " a", "3", "", "", ""}, ui);
  std::string t = RefinementReport(*tet, 90, 90, 90, E, 0, ".");
  EXPECT_NE(t.find("   b   = 4   0.0016\r\n   c   = 3   0.0009\r\n"), std::string::npos);
  EXPECT_NE(t.find("   V  = 48   0.041\r\n"), std::string::npos) << t;
  EXPECT_NE(t.find("Zero correction (2-theta) = 0\r\n"), std::string::npos);
  // Hexagonal a 3, c 5: sigma(a) = (sqrt 3 / 2)·9e-4 = 0.00078, sigma(c)
  // 0.0025, V = 38.971, sigma(V) = sqrt(3·(V·3e-4)² + (V·5e-4)²) = 0.0281.
  auto hex = Trial(5, 1.54056f, {"3", " a", "5", "", "", "120"}, ui);
  t = RefinementReport(*hex, 90, 90, 120, E, 0, ".");
  EXPECT_NE(t.find("   a   = 3   0.00078\r\n   b   = 3   0.00078\r\n   c   = 5   0.0025\r\n"),
            std::string::npos) << t;
  EXPECT_NE(t.find("   V  = 38.971   0.0281\r\n"), std::string::npos) << t;
  // Orthorhombic 4 5 6: V 120, sigma(V) = 120·sqrt(16 + 25 + 36)·1e-4 = 0.1053.
  auto ort = Trial(3, 1.54056f, {"4", "5", "6", "", "", ""}, ui);
  t = RefinementReport(*ort, 90, 90, 90, E, 0, ".");
  EXPECT_NE(t.find("   c   = 6   0.0036\r\n"), std::string::npos);
  EXPECT_NE(t.find("   V  = 120   0.1053\r\n"), std::string::npos) << t;
  // No variance, no e.s.d.
  t = RefinementReport(*ort, 90, 90, 90, CellCovariance{}, 0, ".");
  EXPECT_NE(t.find("   V  = 120   0\r\n"), std::string::npos);
}

// The opening's ways: peaks draw at once; a buffer without peaks asks, and
// a "No", a cancelled dialog or no buffer at all leave the road (CurBuf 0,
// AbortFlag 1); "y" and a file name the list to read.
TEST(CellRoad, OpeningAsksForAPeakListOrLeaves) {
  struct Case {
    const char* name;
    int curBuf, peaks;
    std::vector<std::string> inputs;
    std::vector<std::optional<std::string>> files;
    CellOpening step;
  };
  const std::vector<Case> cases = {
      {"peaks", 2, 3, {}, {}, CellOpening::Draw},
      {"no buffer", 0, 0, {}, {}, CellOpening::BackOut},
      {"answer no", 2, 0, {"n"}, {}, CellOpening::BackOut},
      {"dialog cancelled", 2, 0, {"Y"}, {std::nullopt}, CellOpening::BackOut},
      {"file chosen", 2, 0, {"y"}, {std::string("/tmp/q.pks")}, CellOpening::ReadPeakList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = std::make_unique<ProfileStore>();
    CellRefinementState st;
    st.NAccepted = 4;
    st.IndexingOn = true;
    s->CurBuf = static_cast<std::int16_t>(c.curBuf);
    s->Buf[2].NPeaks = static_cast<std::int16_t>(c.peaks);
    ScriptedUi ui;
    ui.inputs.assign(c.inputs.begin(), c.inputs.end());
    ui.files.assign(c.files.begin(), c.files.end());
    EXPECT_EQ(OpenCellRefinement(st, *s, ui), c.step);
    EXPECT_EQ(st.NAccepted, 0);
    EXPECT_FALSE(st.IndexingOn);
    const bool left = c.step == CellOpening::BackOut;
    EXPECT_EQ(s->CurBuf, left ? 0 : c.curBuf);
    EXPECT_EQ(s->AbortFlag, left ? 1 : 0);
    EXPECT_EQ(ui.callsOf("input").size(), c.inputs.size());
    if (!c.inputs.empty()) {
      EXPECT_EQ(ui.callsOf("input")[0].title, "Input");
      EXPECT_EQ(ui.callsOf("input")[0].text, LoadPeakListPrompt(2));
    }
    if (!c.files.empty()) {
      const FileDialogRequest req = ui.callsOf("open").at(0).file;
      EXPECT_EQ(req.fileName, "*.pks");
      EXPECT_EQ(req.filterIndex, 2);
    }
    if (c.step == CellOpening::ReadPeakList) {
      EXPECT_EQ(s->FileName, "/tmp/q.pks");
    }
  }
}

// A channel list without calibration asks for a file; none taken takes the
// wavelength back and clears AbortFlag.
TEST(CellRoad, CalibrationAskedForAChannelList) {
  auto s = std::make_unique<ProfileStore>();
  ProfileBuffer& p = s->Buf[3];
  p.XUnits = FileFormatCode(FileFormat::Cps120);
  p.Lambda = 1.54f;
  int asked = 0;
  const auto refuse = [&] { ++asked; s->AbortFlag = 1; };
  EXPECT_FALSE(CellWavelengthCalibrated(*s, p, refuse));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s->AbortFlag, 0);
  EXPECT_EQ(p.Lambda, 0);

  p.Lambda = 1.54f;
  const auto take = [&] { ++asked; p.CalCoef[2] = 0.03; };
  EXPECT_TRUE(CellWavelengthCalibrated(*s, p, take));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(p.Lambda, 1.54f);
  // Calibrated now: neither step asks again.
  EXPECT_TRUE(CellWavelengthCalibrated(*s, p, refuse));
  AskCellChannelCalibration(*s, 3, refuse);
  EXPECT_EQ(asked, 2);

  // The cell OK asks for an uncalibrated channel list and clears AbortFlag
  // whatever came of it; a 2-theta list or no buffer asks nothing.
  p.CalCoef[2] = 0;
  AskCellChannelCalibration(*s, 3, refuse);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(s->AbortFlag, 0);
  AskCellChannelCalibration(*s, 0, refuse);
  p.XUnits = FileFormatCode(FileFormat::SiemensBruker);
  AskCellChannelCalibration(*s, 3, refuse);
  EXPECT_TRUE(CellWavelengthCalibrated(*s, p, refuse));
  EXPECT_EQ(asked, 3);
}

}  // namespace
}  // namespace torvel
