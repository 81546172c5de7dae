#include "fitting/marquardt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "fitting/peak_fit.h"
#include "fitting/peak_model.h"
#include "fitting/reference_model.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::ScriptedUi;

struct Engine {
  std::unique_ptr<FitState> fit = std::make_unique<FitState>();
  std::unique_ptr<FitEngineState> eng = std::make_unique<FitEngineState>();
  ScriptedUi ui;
  int ndata = 0;

  // A step as the fit makes it: the engine's result, told as the fit tells it.
  FitStepResult Step() {
    const FitStepResult r = FitMarquardtStep(*fit, *eng, ndata);
    TellFitStepResult(ui, r);
    return r;
  }
  FitStepResult Start() {
    eng->FitLambda = -1.0f;
    return Step();
  }
  void Refine(std::initializer_list<int> slots) {
    fit->NFit = 0;
    for (int s : slots) fit->FitList[++fit->NFit] = s;
  }
  void SetPeak(int k, std::initializer_list<float> v) {
    int w = 1;
    for (float x : v) fit->FitParam[PeakSlot(k, w++)] = x;
  }
  void SetCubic(float a, float b, float c, float d) {
    fit->FitParam[73] = a;
    fit->FitParam[74] = b;
    fit->FitParam[75] = c;
    fit->FitParam[76] = d;
  }
};

// ---------------------------------------------------------------------------
// The refined list and the damping factor.

TEST(FitInitialisation, AppendsTheFixedParametersInAscendingOrder) {
  Engine e;
  e.Refine({2, 5, 9});
  e.ndata = 0;
  EXPECT_NE(e.Start(), FitStepResult::ImproperPermutation);
  // The fixed slots follow in ascending order: FitList(4..) = 1, 3, 4, 6, 7, 8,
  // 10, 11, ..., 77.
  std::vector<int> want = {2, 5, 9, 1, 3, 4, 6, 7, 8};
  for (int q = 10; q <= 77; ++q) want.push_back(q);
  for (int j = 1; j <= 77; ++j) EXPECT_EQ(e.fit->FitList[j], want[j - 1]) << j;
}

TEST(FitInitialisation, RefusesAListThatIsNoPermutation) {
  const std::vector<std::vector<int>> lists = {{2, 5, 5}, {2, 5, 78}, {0, 1}, {-3}};
  for (const auto& list : lists) {
    Engine e;
    e.fit->NFit = 0;
    for (int s : list) e.fit->FitList[++e.fit->NFit] = s;
    e.fit->FitParam[1] = 3.0f;
    EXPECT_EQ(e.Start(), FitStepResult::ImproperPermutation);
    ASSERT_EQ(e.ui.calls.size(), 1u);
    EXPECT_EQ(e.ui.calls[0].text, "Improper permutation in LISTA");
    EXPECT_EQ(e.ui.calls[0].title, "Error");
    EXPECT_EQ(e.ui.calls[0].icon, MsgIcon::Critical);
    EXPECT_EQ(e.eng->FitLambda, -1.0f);  // nothing initialised
    EXPECT_EQ(e.fit->FitParam[1], 3.0f);
  }
}

TEST(FitInitialisation, AListSpoiledBetweenStepsIsRefused) {
  Engine e;
  e.Refine({73});
  e.fit->BkgIsPolynomial = True;
  e.Start();
  e.fit->FitList[1] = 90;  // no longer a parameter of the fit
  EXPECT_EQ(e.Step(), FitStepResult::ImproperPermutation);
  EXPECT_EQ(e.ui.messageTexts().back(), "Improper permutation in LISTA");
}

// NFit = 0: every trial equals the current set, its chi-square is equal and
// so not lower, and each step is rejected: 0.001 x 10 = 0.01, then 0.1, 1, 10.
TEST(FitDamping, EqualChiSquareIsRejectedAndTheDampingGrows) {
  Engine e;
  e.fit->BkgIsPolynomial = True;
  e.SetCubic(10, 0, 0, 0);
  e.ndata = 3;
  for (int i = 1; i <= 3; ++i) {
    e.fit->FitX[i] = static_cast<float>(i);
    e.fit->FitY[i] = 12.0f;
  }
  EXPECT_EQ(e.Start(), FitStepResult::Rejected);
  EXPECT_FLOAT_EQ(e.eng->FitLambda, 0.01f);
  EXPECT_FLOAT_EQ(e.eng->FitChiSq, 12.0f);  // 3 points of residual 2
  for (float want : {0.1f, 1.0f, 10.0f}) {
    EXPECT_EQ(e.Step(), FitStepResult::Rejected);
    EXPECT_FLOAT_EQ(e.eng->FitLambda, want);
    EXPECT_FLOAT_EQ(e.eng->FitChiSq, 12.0f);
  }
  // Unbounded, the factor would reach +inf after 42 more rejections.
  for (int c = 0; c < 60; ++c) e.Step();
  EXPECT_EQ(e.eng->FitLambda, FitLambdaMax);
  EXPECT_EQ(e.Step(), FitStepResult::Rejected);

  e.eng->FitLambda = 0.0f;
  EXPECT_EQ(e.Step(), FitStepResult::FinalPass);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(e.fit->FitYCalc[i], 10.0f);
}

// ---------------------------------------------------------------------------
// Gauss-Jordan solve and covariance sorting; solutions and inverses by hand
// (adjugate over the determinant).

TEST(GaussJordan, SolvesAndInverts) {
  FitMatrix a;
  FitVector b{};
  const float m[3][3] = {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a(r + 1, c + 1) = m[r][c];
  b[1] = 1;
  b[2] = 2;
  b[3] = 3;
  ASSERT_EQ(GaussJordanSolve(a, b, 3), GaussJordanResult::Ok);
  EXPECT_NEAR(b[1], -0.3023256f, 1e-6f);
  EXPECT_NEAR(b[2], 0.7674419f, 1e-6f);
  EXPECT_NEAR(b[3], 0.7209302f, 1e-6f);
  EXPECT_NEAR(a(1, 1), 0.3488372f, 1e-6f);
  EXPECT_NEAR(a(1, 2), -0.1162791f, 1e-6f);
  EXPECT_NEAR(a(1, 3), -0.1395349f, 1e-6f);
}

TEST(GaussJordan, SingularAndNonFiniteAreKeptApart) {
  FitMatrix a;
  FitVector b{};
  a(1, 1) = 1;
  a(1, 2) = 2;
  a(2, 1) = 2;
  a(2, 2) = 4;
  EXPECT_EQ(GaussJordanSolve(a, b, 2), GaussJordanResult::Singular);

  FitMatrix c;
  FitVector y{};
  c(1, 1) = 1;
  c(2, 2) = 1;
  y[2] = std::nanf("");
  EXPECT_EQ(GaussJordanSolve(c, y, 2), GaussJordanResult::NonFinite);
  // A pivot so small that its inverse leaves single precision.
  FitMatrix t;
  FitVector z{};
  t(1, 1) = 1e-39f;
  z[1] = 1.0f;
  EXPECT_EQ(GaussJordanSolve(t, z, 1), GaussJordanResult::NonFinite);
}

// The engine returns what it could not do; the fit tells it in these words.
TEST(GaussJordan, TheFitTellsTheEngineFailures) {
  struct Case {
    FitStepResult r;
    const char* text;
    const char* title;
  };
  for (const Case& c : {Case{FitStepResult::SingularMatrix, "Singular matrix", "Warning"},
                        Case{FitStepResult::ImproperPermutation, "Improper permutation in LISTA",
                             "Error"}}) {
    ScriptedUi ui;
    TellFitStepResult(ui, c.r);
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].text, c.text);
    EXPECT_EQ(ui.calls[0].title, c.title);
    EXPECT_EQ(ui.calls[0].icon, MsgIcon::Critical);
    EXPECT_EQ(ui.calls[0].buttons, MsgButtons::Ok);
  }
  ScriptedUi ui;
  for (FitStepResult r : {FitStepResult::Accepted, FitStepResult::Rejected,
                          FitStepResult::FinalPass, FitStepResult::NonFinite,
                          FitStepResult::LeftRange})
    TellFitStepResult(ui, r);
  EXPECT_TRUE(ui.calls.empty());
}

// Pivots are judged against the curvature of their parameter: a matrix
// singular up to rounding is "Singular matrix" whatever the units of the
// parameters; a well-posed one is solved however badly scaled.
TEST(GaussJordan, NearSingularIsSingularWhateverTheScale) {
  // D·[[1, 1], [1, 1 + e]]·D with D = diag(0.01, 1000).
  for (double e : {3e-7, 0.1}) {
    FitMatrix a;
    FitVector b{};
    a(1, 1) = 1e-4f;
    a(1, 2) = a(2, 1) = 10.0f;
    a(2, 2) = static_cast<float>(1e6 * (1 + e));
    b[1] = 1;
    const GaussJordanResult r = GaussJordanSolve(a, b, 2);
    EXPECT_EQ(r, e < 1e-6 ? GaussJordanResult::Singular : GaussJordanResult::Ok) << e;
  }
}

TEST(GaussJordan, TheLastOfEqualLargestCandidatesIsThePivot) {
  FitMatrix a;
  FitVector b{};
  // |a| = 2 at (1,2) and (2,1): row by row, column by column, (2,1) comes last.
  a(1, 1) = 1;
  a(1, 2) = 2;
  a(2, 1) = -2;
  a(2, 2) = 1;
  GaussJordanPivots piv;
  ASSERT_EQ(GaussJordanSolve(a, b, 2, &piv), GaussJordanResult::Ok);
  EXPECT_EQ(piv.row[1], 2);
  EXPECT_EQ(piv.col[1], 1);
  // Inverse of [[1,2],[-2,1]] = [[1,-2],[2,1]]/5 (hand).
  EXPECT_NEAR(a(1, 1), 0.2f, 1e-7f);
  EXPECT_NEAR(a(1, 2), -0.4f, 1e-7f);
  EXPECT_NEAR(a(2, 1), 0.4f, 1e-7f);
  EXPECT_NEAR(a(2, 2), 0.2f, 1e-7f);
}

TEST(FitCovariance, SpreadsOverAllParameters) {
  // MA = 5, refined 2 and 4: their 2 x 2 covariance moves to (2,2), (2,4),
  // (4,2), (4,4); every other entry is 0.
  FitMatrix c;
  for (int r = 1; r <= 5; ++r)
    for (int q = 1; q <= 5; ++q) c(r, q) = 9.0f;  // leftovers of earlier steps
  c(1, 1) = 0.5f;
  c(1, 2) = 0.1f;
  c(2, 1) = 0.1f;
  c(2, 2) = 0.2f;
  FitIndexList l{};
  const int order[] = {2, 4, 1, 3, 5};
  for (int j = 0; j < 5; ++j) l[j + 1] = order[j];
  FitSortCovariance(c, 100, 5, l, 2);
  for (int r = 1; r <= 5; ++r)
    for (int q = 1; q <= 5; ++q) {
      float want = 0;
      if (r == 2 && q == 2) want = 0.5f;
      if (r == 4 && q == 4) want = 0.2f;
      if ((r == 2 && q == 4) || (r == 4 && q == 2)) want = 0.1f;
      EXPECT_EQ(c(r, q), want) << r << "," << q;
    }
}

// ---------------------------------------------------------------------------
// Fits.

// Noise-free single peak (tests/oracles/peak_fit.py): x = 29..31 step 0.01, peak
// (30, 1000, 0.10, 0.15, 0.6, 0.4) on 100 - 5t, t = x - 29.
Engine NoiseFree() {
  Engine e;
  test::RefModel truth;
  truth.peaks = {{30, 1000, 0.10, 0.15, 0.6, 0.4}};
  truth.cubic = {100, -5, 0, 0};
  truth.origin = 29;
  e.ndata = 201;
  for (int i = 1; i <= e.ndata; ++i) {
    const double x = 29.0 + 0.01 * (i - 1);
    e.fit->FitX[i] = static_cast<float>(x);
    e.fit->FitY[i] = static_cast<float>(truth(x));
  }
  e.fit->NFitPeaks = 1;
  e.fit->BkgIsPolynomial = True;
  e.fit->BkgLine[0] = 29.0f;
  e.SetPeak(1, {30.02f, 900.0f, 0.12f, 0.12f, 0.5f, 0.5f});
  e.SetCubic(95.0f, 0.0f, 0.0f, 0.0f);
  e.Refine({1, 2, 3, 4, 5, 6, 73, 74});
  return e;
}

TEST(FitCycles, NoiseFreePeakChiSquareSequenceAndConvergence) {
  Engine e = NoiseFree();
  e.fit->FitParam[75] = 0.0f;
  e.fit->FitParam[90] = 5.5f;  // a slot the fit never uses
  // The float32 emulation: "CHI square start" 20502.93 (after the first
  // step), then 187.93, 1.0017, 0.02496.
  ASSERT_EQ(e.Start(), FitStepResult::Accepted);
  EXPECT_NEAR(e.eng->FitChiSq, 20502.93f, 0.05f);
  const float want[] = {187.93f, 1.0017f, 0.02496f};
  for (float w : want) {
    ASSERT_EQ(e.Step(), FitStepResult::Accepted);
    EXPECT_NEAR(e.eng->FitChiSq, w, 2e-4f * w + 1e-5f);
  }
  for (int c = 0; c < 12; ++c) e.Step();  // three clicks in all
  const FitVector& p = e.fit->FitParam;
  EXPECT_NEAR(p[1], 30.0f, 1e-5f);
  EXPECT_NEAR(p[2], 1000.0f, 0.01f);
  EXPECT_NEAR(p[3], 0.10f, 1e-5f);
  EXPECT_NEAR(p[4], 0.15f, 1e-5f);
  EXPECT_NEAR(p[5], 0.6f, 2e-4f);
  EXPECT_NEAR(p[6], 0.4f, 2e-4f);
  EXPECT_NEAR(p[73], 100.0f, 0.01f);
  EXPECT_NEAR(p[74], -5.0f, 0.01f);
  // Fixed parameters never move.
  EXPECT_EQ(p[75], 0.0f);
  EXPECT_EQ(p[76], 0.0f);
  EXPECT_EQ(p[90], 5.5f);
  EXPECT_TRUE(e.ui.messageTexts().empty());
}

TEST(FitCycles, TheFirstCallReturnsTheChiSquareAfterItsStep) {
  Engine e = NoiseFree();
  FitMatrix alpha;
  FitVector beta{};
  float start = 0;
  FitNormalEquations(*e.fit, e.ndata, e.fit->FitParam, 77, e.fit->FitList, e.fit->NFit, alpha,
                     beta, 100, start);
  ASSERT_EQ(e.Start(), FitStepResult::Accepted);
  EXPECT_LT(e.eng->FitChiSq, start);  // the lower trial value
  EXPECT_EQ(e.eng->FitChiSq, e.fit->ChiSqPrev);
  // A rejected first step returns the starting value: see
  // FitDamping.EqualChiSquareIsRejectedAndTheDampingGrows.
}

TEST(FitCycles, TheDampingFactorNeverReachesZero) {
  Engine e = NoiseFree();
  e.Start();
  e.eng->FitLambda = 1.5e-20f;
  EXPECT_EQ(e.Step(), FitStepResult::Accepted);
  EXPECT_EQ(e.eng->FitLambda, FitLambdaMin);
  EXPECT_EQ(e.Step(), FitStepResult::Accepted);
  EXPECT_EQ(e.eng->FitLambda, FitLambdaMin);  // still a step, not the final pass
}

TEST(FitFinalPass, FillsTheProfileAndTheCovarianceWithoutMoving) {
  Engine e = NoiseFree();
  e.Start();
  for (int c = 0; c < 5; ++c) e.Step();
  const FitVector before = e.fit->FitParam;
  const float chisq = e.eng->FitChiSq;
  e.eng->FitLambda = 0.0f;
  EXPECT_EQ(e.Step(), FitStepResult::FinalPass);
  EXPECT_EQ(e.fit->FitParam, before);
  EXPECT_EQ(e.eng->FitChiSq, chisq);
  FitVector d{};
  for (int i : {1, 77, 101, 201}) {
    float v = 0;
    FitPeakModel(*e.fit, i, e.fit->FitParam, v, d, 77);
    EXPECT_EQ(e.fit->FitYCalc[i], v);
  }
  const FitMatrix& c = e.eng->FitCovar;
  for (int s : {1, 2, 3, 4, 5, 6, 73, 74}) EXPECT_GT(c(s, s), 0.0f) << s;
  for (int s : {7, 12, 75, 76, 77}) {
    EXPECT_EQ(c(s, s), 0.0f);
    EXPECT_EQ(c(s, 1), 0.0f);
    EXPECT_EQ(c(2, s), 0.0f);
  }
  EXPECT_EQ(c(1, 73), c(73, 1));
}

TEST(FitCycles, LoadedBackgroundScaleIsRefined) {
  Engine e;
  e.fit->BkgIsPolynomial = False;
  e.ndata = 50;
  for (int i = 1; i <= e.ndata; ++i) {
    e.fit->FitX[i] = 20.0f + 0.02f * i;
    e.fit->FitBkg[i] = 50.0f + i;
    e.fit->FitY[i] = 2.0f * e.fit->FitBkg[i];  // twice the loaded background
  }
  e.fit->FitParam[77] = 1.0f;
  e.SetCubic(500.0f, 1.0f, 1.0f, 1.0f);  // not part of this model
  e.Refine({77});
  ASSERT_EQ(e.Start(), FitStepResult::Accepted);
  // A linear problem: the damped step is 1/(1 + 0.001) of the way (hand).
  EXPECT_NEAR(e.fit->FitParam[77], 1.0f + 1.0f / 1.001f, 1e-5f);
  for (int c = 0; c < 4; ++c) e.Step();
  EXPECT_NEAR(e.fit->FitParam[77], 2.0f, 1e-5f);
  EXPECT_EQ(e.fit->FitParam[73], 500.0f);
  e.eng->FitLambda = 0.0f;
  EXPECT_EQ(e.Step(), FitStepResult::FinalPass);
  EXPECT_NEAR(e.fit->FitYCalc[10], 120.0f, 1e-3f);
  EXPECT_GT(e.eng->FitCovar(77, 77), 0.0f);
}

// ---------------------------------------------------------------------------
// Failures: each its own result, never a silently accepted step.

TEST(FitFailures, ARefinedParameterNothingDependsOnIsSingular) {
  Engine e = NoiseFree();
  e.Refine({1, 2, 3, 4, 5, 6, 73, 74, 8});  // peak 2 is not in the fit
  const FitVector before = e.fit->FitParam;
  EXPECT_EQ(e.Start(), FitStepResult::SingularMatrix);
  EXPECT_EQ(e.ui.messageTexts(), std::vector<std::string>{"Singular matrix"});
  EXPECT_EQ(e.fit->FitParam, before);
  EXPECT_EQ(e.eng->FitChiSq, e.fit->ChiSqPrev);
  EXPECT_EQ(e.eng->FitLambda, 0.001f);  // initialised, but no step taken
  EXPECT_EQ(e.Step(), FitStepResult::SingularMatrix);
  EXPECT_EQ(e.fit->FitParam, before);
  // The final pass still gives the fitted profile, with no covariance.
  e.ui.clear();
  e.eng->FitLambda = 0.0f;
  EXPECT_EQ(e.Step(), FitStepResult::SingularMatrix);
  EXPECT_EQ(e.ui.messageTexts(), std::vector<std::string>{"Singular matrix"});
  FitVector d{};
  float v = 0;
  FitPeakModel(*e.fit, 101, e.fit->FitParam, v, d, 77);
  EXPECT_EQ(e.fit->FitYCalc[101], v);
  EXPECT_GT(v, 900.0f);  // near the top of the peak
  EXPECT_EQ(e.eng->FitCovar(1, 1), 0.0f);
}

TEST(FitFailures, NonFiniteParametersOrDataStopTheInitialisation) {
  {
    Engine e = NoiseFree();
    e.fit->FitParam[1] = std::nanf("");  // a position: the window test alone would hide it
    EXPECT_EQ(e.Start(), FitStepResult::NonFinite);
    EXPECT_EQ(e.eng->FitLambda, -1.0f);
  }
  {
    Engine e = NoiseFree();
    e.fit->FitY[50] = INFINITY;
    EXPECT_EQ(e.Start(), FitStepResult::NonFinite);
    EXPECT_EQ(e.eng->FitLambda, -1.0f);
    EXPECT_TRUE(e.ui.calls.empty());
  }
}

TEST(FitFailures, AStepThatLeavesTheRangeIsRejected) {
  // Slope only, on abscissae of 1e-20: the curvature is a subnormal number
  // whose inverse overflows single precision.
  Engine e;
  e.fit->BkgIsPolynomial = True;
  e.ndata = 3;
  for (int i = 1; i <= 3; ++i) {
    e.fit->FitX[i] = 1e-20f * i;
    e.fit->FitY[i] = 5.0f;
  }
  e.Refine({74});
  EXPECT_EQ(e.Start(), FitStepResult::NonFinite);
  EXPECT_EQ(e.fit->FitParam[74], 0.0f);
  EXPECT_FLOAT_EQ(e.eng->FitLambda, 0.01f);
  EXPECT_EQ(e.eng->FitChiSq, e.fit->ChiSqPrev);
  EXPECT_TRUE(std::isfinite(e.fit->ChiSqPrev));
}

// ---------------------------------------------------------------------------
// The synthetic two-peak profile of tests/oracles/peak_fit.py.

struct Synthetic {
  Engine e;
  test::RefModel truth;
  Synthetic() {
    truth.peaks = {{29.40, 1200, 0.12, 0.18, 0.60, 0.40}, {30.10, 800, 0.15, 0.22, 0.30, 0.50}};
    truth.cubic = {150, -12, 3, -0.4};
    truth.origin = 28;
    test::Lcg rng{20240517ull};
    e.ndata = 401;
    for (int i = 1; i <= 401; ++i) {
      const double x = 28.0 + 0.01 * (i - 1);
      const double yt = truth(x);
      const double y = std::max(0.0, std::floor(yt + std::sqrt(yt) * rng.gauss() + 0.5));
      e.fit->FitX[i] = static_cast<float>(x);
      e.fit->FitY[i] = static_cast<float>(y);
    }
    e.fit->FitNPoints = 401;
    e.fit->NFitPeaks = 2;
    e.fit->BkgIsPolynomial = True;
    e.fit->BkgLine[0] = 28.0f;
    e.SetPeak(1, {29.38f, 1160.28f, 0.15f, 0.15f, 0.5f, 0.5f});
    e.SetPeak(2, {30.12f, 764.72f, 0.15f, 0.15f, 0.5f, 0.5f});
    e.SetCubic(148.0f, -6.0f, 0.0f, 0.0f);
    e.Refine({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 73, 74, 75, 76});
  }
  // The float64 sum of squared residuals of the current parameters.
  double ChiSq64() const {
    test::RefModel m;
    const FitVector& p = e.fit->FitParam;
    for (int k = 1; k <= 2; ++k)
      m.peaks.push_back({p[PeakSlot(k, 1)], p[PeakSlot(k, 2)], p[PeakSlot(k, 3)],
                         p[PeakSlot(k, 4)], p[PeakSlot(k, 5)], p[PeakSlot(k, 6)]});
    m.cubic = {p[73], p[74], p[75], p[76]};
    m.origin = 28;
    double s = 0;
    for (int i = 1; i <= 401; ++i) {
      const double r = e.fit->FitY[i] - m(28.0 + 0.01 * (i - 1));
      s += r * r;
    }
    return s;
  }
};

TEST(SyntheticProfile, TheDataAreTheOracleProfile) {
  Synthetic s;
  const auto& y = s.e.fit->FitY;
  EXPECT_EQ(y[1], 183);
  EXPECT_EQ(y[2], 134);
  EXPECT_EQ(y[3], 162);
  EXPECT_EQ(y[4], 160);
  EXPECT_EQ(y[5], 160);
  EXPECT_EQ(y[141], 1336);  // 29.40
  EXPECT_EQ(y[211], 966);   // 30.10
  EXPECT_EQ(y[401], 109);
  double sum = 0;
  for (int i = 1; i <= 401; ++i) sum += y[i];
  EXPECT_EQ(sum, 97573);
}

TEST(SyntheticProfile, ChiSquareSequenceOfTheClicks) {
  Synthetic s;
  s.e.Start();
  // This engine's single-precision steps: "CHI square start" 245627, then
  // 94834.73, 91045.25, 91042.09, 91042.07, 91042.03, every step accepted,
  // the damping at 1e-9 after the click. The single-precision emulation of
  // tests/oracles/peak_fit.py gives 245627.0 and 94834.86, 91045.26,
  // 91042.05, ...: the last digits depend on the order of the roundings; its
  // double-precision optimum is 91042.97.
  EXPECT_NEAR(s.e.eng->FitChiSq, 245627.0f, 0.1f);
  const float want[] = {94834.73f, 91045.25f, 91042.09f, 91042.07f, 91042.03f};
  for (float w : want) {
    EXPECT_EQ(s.e.Step(), FitStepResult::Accepted);
    EXPECT_NEAR(s.e.eng->FitChiSq, w, 0.011f);
  }
  EXPECT_FLOAT_EQ(s.e.eng->FitLambda, 1e-9f);
  // Four more clicks: 91042.03 -> 91042.02 while the damping climbs to 1e9.
  for (int c = 0; c < 20; ++c) s.e.Step();
  EXPECT_NEAR(s.e.eng->FitChiSq, 91042.02f, 0.011f);
  EXPECT_FLOAT_EQ(s.e.eng->FitLambda, 1e9f);
  // The emulation's parameters after those 25 cycles.
  const std::pair<int, float> emulated[] = {
      {1, 29.39632f}, {2, 1206.4758f}, {3, 0.11240f},  {4, 0.18794f},  {5, 0.48334f},
      {6, 0.42591f},  {7, 30.09970f},  {8, 798.5729f}, {9, 0.15246f},  {10, 0.22557f},
      {11, 0.37392f}, {12, 0.57888f},  {73, 155.3494f}, {74, -30.1571f}, {75, 13.3536f},
      {76, -1.94139f}};
  for (const auto& [slot, v] : emulated)
    EXPECT_NEAR(s.e.fit->FitParam[slot], v, 2e-5f * std::fabs(v) + 1e-5f) << "slot " << slot;
  EXPECT_TRUE(s.e.ui.calls.empty());
}

TEST(SyntheticProfile, TwoClicksReachTheLeastSquaresParameters) {
  Synthetic s;
  s.e.Start();
  for (int c = 0; c < 10; ++c) s.e.Step();
  // scipy least_squares (float64, the same windowed model) and its esd.
  struct Want {
    int slot;
    double value, esd;
  };
  const Want want[] = {
      {1, 29.39632, 0.0012},   {2, 1206.4747, 7.42},   {3, 0.11239, 0.0029},
      {4, 0.18794, 0.0032},    {5, 0.48334, 0.052},    {6, 0.42592, 0.039},
      {7, 30.09971, 0.0020},   {8, 798.5724, 6.65},    {9, 0.15246, 0.0052},
      {10, 0.22557, 0.0051},   {11, 0.37393, 0.069},   {12, 0.57888, 0.055},
      {73, 155.3491, 3.42},    {74, -30.1561, 8.94},   {75, 13.3531, 4.92},
      {76, -1.94133, 0.77},
  };
  for (const Want& w : want)
    EXPECT_NEAR(s.e.fit->FitParam[w.slot], w.value, 0.02 * w.esd) << "slot " << w.slot;
  EXPECT_NEAR(s.ChiSq64(), 91042.97, 0.05);
}

}  // namespace
}  // namespace torvel
