#include "fitting/peak_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "fitting/reference_model.h"

namespace torvel {
namespace {

// One peak x0 = 32, I = 1000, wL = 0.25, wR = 0.5, etaL = 0.5, etaR = 0.25 on
// the cubic 100 - 4t + 0.5t^2 + 0.125t^3 with origin 30 (tests/oracles/peak_fit.py).
class PeakModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fit = std::make_unique<FitState>();
    fit->NFitPeaks = 1;
    fit->BkgIsPolynomial = True;
    fit->BkgLine[0] = 30.0f;
    SetPeak(1, 32.0f, 1000.0f, 0.25f, 0.5f, 0.5f, 0.25f);
    p[FitBkgA] = 100.0f;
    p[FitBkgB] = -4.0f;
    p[FitBkgC] = 0.5f;
    p[FitBkgD] = 0.125f;
  }
  void SetPeak(int k, float x0, float h, float wl, float wr, float el, float er) {
    p[PeakSlot(k, 1)] = x0;
    p[PeakSlot(k, 2)] = h;
    p[PeakSlot(k, 3)] = wl;
    p[PeakSlot(k, 4)] = wr;
    p[PeakSlot(k, 5)] = el;
    p[PeakSlot(k, 6)] = er;
  }
  float Eval(float x) {
    fit->FitX[1] = x;
    float value = -1.0f;
    FitPeakModel(*fit, 1, p, value, d, FitParamCount);
    return value;
  }
  std::unique_ptr<FitState> fit;
  FitVector p{};
  FitVector d{};
};

// Expected values: tests/oracles/peak_fit.py (its ~1e-13 for eta at -wL/2
// and +wR/2 is G - L = 0.5 - 0.5).
TEST_F(PeakModelTest, ValuesAndDerivativesAtTheWorkedPoints) {
  struct Row {
    float x, total, dx0, dI, dwl, dwr, detal, detar;
  };
  const Row rows[] = {
      {29.375f, 102.6648f, 0, 0, 0, 0, 0, 0},  // beyond 10 wL
      {29.5f, 103.3563f, -0.9950187f, 0.001246883f, 9.950187f, 0, -2.493766f, 0},  // at 10 wL
      {31.875f, 595.0818f, -4772.588f, 0.5f, 2386.294f, 0, 0, 0},                  // -wL/2
      {32.0f, 1095.0f, 0, 1, 0, 0, 0, 0},  // centre: right side
      {32.25f, 594.9551f, 2193.147f, 0.5f, 0, 1096.574f, 0, 0},                    // +wR/2
      {37.0f, 141.2453f, 0.746264f, 0.001870324f, 0, 7.46264f, 0, -2.493766f},     // at 10 wR
      {37.125f, 142.0959f, 0, 0, 0, 0, 0, 0},                                       // beyond
  };
  auto near = [](float got, float want) {
    return std::fabs(got - want) <= 2e-6f * std::fabs(want) + 2e-4f;
  };
  for (const Row& r : rows) {
    for (int q = 1; q <= 6; ++q) d[q] = 123.0f;  // the model must overwrite them
    const float v = Eval(r.x);
    SCOPED_TRACE(r.x);
    EXPECT_TRUE(near(v, r.total)) << v;
    EXPECT_TRUE(near(d[1], r.dx0)) << d[1];
    EXPECT_TRUE(near(d[2], r.dI)) << d[2];
    EXPECT_TRUE(near(d[3], r.dwl)) << d[3];
    EXPECT_TRUE(near(d[4], r.dwr)) << d[4];
    EXPECT_TRUE(near(d[5], r.detal)) << d[5];
    EXPECT_TRUE(near(d[6], r.detar)) << d[6];
  }
}

TEST_F(PeakModelTest, CubicBackgroundDerivativesAndUntouchedScale) {
  d[FitBkgScale] = 42.0f;
  fit->NFitPeaks = 0;
  EXPECT_FLOAT_EQ(Eval(30.0f), 100.0f);  // t = 0: the background is A
  EXPECT_EQ(d[FitBkgA], 1.0f);
  EXPECT_EQ(d[FitBkgB], 0.0f);
  EXPECT_EQ(d[FitBkgC], 0.0f);
  EXPECT_EQ(d[FitBkgD], 0.0f);
  // t = 2: 100 - 8 + 2 + 1 = 95 by hand.
  EXPECT_FLOAT_EQ(Eval(32.0f), 95.0f);
  EXPECT_EQ(d[FitBkgB], 2.0f);
  EXPECT_EQ(d[FitBkgC], 4.0f);
  EXPECT_EQ(d[FitBkgD], 8.0f);
  EXPECT_EQ(d[FitBkgScale], 42.0f);
}

TEST_F(PeakModelTest, LoadedBackgroundScalesTheProfileAndLeavesTheCubicAlone) {
  fit->BkgIsPolynomial = False;
  fit->FitBkg[1] = 80.0f;
  for (int q = FitBkgA; q <= FitBkgD; ++q) d[q] = 7.0f;
  p[FitBkgScale] = 0.0f;
  EXPECT_FLOAT_EQ(Eval(32.0f), 1000.0f);  // peak only
  EXPECT_EQ(d[FitBkgScale], 80.0f);       // still the background's value
  p[FitBkgScale] = 0.5f;
  EXPECT_FLOAT_EQ(Eval(32.0f), 1040.0f);
  for (int q = FitBkgA; q <= FitBkgD; ++q) EXPECT_EQ(d[q], 7.0f);
}

TEST_F(PeakModelTest, WidthsOfZeroAndBelow) {
  fit->BkgIsPolynomial = False;  // background 0
  SetPeak(1, 32.0f, 1000.0f, 0.25f, 0.0f, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(Eval(32.0f), 1000.0f);  // the centre acts with width 0.0001
  EXPECT_EQ(Eval(32.00001f), 0.0f);       // but nothing beside it
  for (int q = 1; q <= 6; ++q) EXPECT_EQ(d[q], 0.0f);
  SetPeak(1, 32.0f, 1000.0f, -0.25f, 0.5f, 0.5f, 0.5f);
  EXPECT_EQ(Eval(31.99f), 0.0f);  // a negative width never acts
}

TEST_F(PeakModelTest, HalfHeightAtHalfWidthAndEtaOutsideItsRange) {
  fit->BkgIsPolynomial = False;
  for (float eta : {0.0f, 1.0f, 0.3f}) {
    SetPeak(1, 32.0f, 1000.0f, 0.25f, 0.5f, eta, eta);
    EXPECT_NEAR(Eval(32.25f), 500.0f, 1e-3f);
    EXPECT_NEAR(Eval(31.875f), 500.0f, 1e-3f);
  }
  // At dx = w: G = exp(-4 ln 2) = 1/16, L = 1/5; eta = 1.5 gives
  // 1000 (1.5/16 - 0.5/5) = -6.25 (hand).
  SetPeak(1, 32.0f, 1000.0f, 0.25f, 0.5f, 1.5f, 1.5f);
  EXPECT_NEAR(Eval(32.5f), -6.25f, 1e-3f);
}

// Analytic derivatives against central differences of an independent
// double-precision model, for two overlapping peaks on both sides.
TEST_F(PeakModelTest, DerivativesAgreeWithFiniteDifferences) {
  fit->NFitPeaks = 2;
  fit->BkgLine[0] = 28.0f;
  SetPeak(1, 29.40f, 1200.0f, 0.12f, 0.18f, 0.60f, 0.40f);
  SetPeak(2, 30.10f, 800.0f, 0.15f, 0.22f, 0.30f, 0.50f);
  p[FitBkgA] = 150.0f;
  p[FitBkgB] = -12.0f;
  p[FitBkgC] = 3.0f;
  p[FitBkgD] = -0.4f;
  // The double model at x with parameter `slot` moved by delta.
  auto ref = [&](double x, int slot, double delta) {
    test::RefModel m;
    double q[78];
    for (int w = 1; w <= 77; ++w) q[w] = p[w];
    q[slot] += delta;
    for (int k = 1; k <= 2; ++k)
      m.peaks.push_back({q[PeakSlot(k, 1)], q[PeakSlot(k, 2)], q[PeakSlot(k, 3)],
                         q[PeakSlot(k, 4)], q[PeakSlot(k, 5)], q[PeakSlot(k, 6)]});
    m.cubic = {q[73], q[74], q[75], q[76]};
    m.origin = 28.0;
    return m(x);
  };
  const int slots[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 73, 74, 75, 76};
  // Points on both sides of both peaks, 29.47 to 30.2 inside both windows.
  for (float x : {29.3f, 29.47f, 29.55f, 29.93f, 30.2f, 30.5f}) {
    SCOPED_TRACE(x);
    const float v = Eval(x);
    EXPECT_NEAR(v, ref(x, 1, 0.0), 2e-6 * std::fabs(v));
    for (int s : slots) {
      const double h = 1e-6;  // keeps every point on its side and in its windows
      const double central = (ref(x, s, h) - ref(x, s, -h)) / (2 * h);
      EXPECT_NEAR(d[s], central, 1e-4 * std::fabs(central) + 1e-3) << "slot " << s;
    }
  }
}

TEST_F(PeakModelTest, EngineVariantReportsTheActingPeaks) {
  fit->NFitPeaks = 2;
  SetPeak(2, 40.0f, 500.0f, 0.1f, 0.1f, 0.5f, 0.5f);
  fit->FitX[1] = 32.1f;
  float full = 0, fast = 0;
  FitVector d2{};
  FitPeakModel(*fit, 1, p, full, d, FitParamCount);
  const PeakModelPass pass(*fit, p.data());
  std::uint32_t right = 0;
  EXPECT_EQ(pass.Eval(1, fast, d2.data(), &right), 1u);  // peak 2 lies 79 widths away
  EXPECT_EQ(right, 1u);
  EXPECT_EQ(fast, full);
  for (int q = 1; q <= 6; ++q) EXPECT_EQ(d2[q], d[q]);
  for (int q = 73; q <= 76; ++q) EXPECT_EQ(d2[q], d[q]);
}

}  // namespace
}  // namespace torvel
