#include "processing/background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "display/recording_canvas.h"
#include "processing/manipulation.h"
#include "processing/manip_fixture.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::FillProfile;
using test::ScriptedUi;
using test::Values;

TEST(BackgroundAnswer, PointsWidthsAndRefusals) {
  using K = BkgWindowAnswer;
  struct {
    const char* answer;
    float step;
    K::Kind kind;
    int npts;
  } cases[] = {
      {"30", 0.02f, K::Points, 30},   {"31", 0.02f, K::Points, 32},
      {"30.5", 0.02f, K::Points, 30}, {"20", 0.02f, K::Points, 20},
      {"6", 0, K::Points, 6},          {"300", 0.02f, K::Points, 300},
      {"0.1", 0.02f, K::Points, 16},  // 3 x 0.1 / 0.02 = 15, then 16
      {"5", 0.1f, K::Points, 150},    // exactly 5 is a peak width
      {"5", 0, K::VariableStep, 0},   {"0.1", 0, K::VariableStep, 0},
      {"", 0.02f, K::Empty, 0},       {"abc", 0.02f, K::NotANumber, 0},
      {"0,1", 0.02f, K::Points, 16},  // a comma between digits is the point
      {"0.1 deg", 0.02f, K::NotANumber, 0}, {"0", 0.02f, K::OutOfRange, 0},
      {"399", 0.02f, K::OutOfRange, 0}, {"-40", 0.02f, K::OutOfRange, 0},
      {"4", 0.002f, K::OutOfRange, 0},  // 6000 points
      {"1e40", 0.02f, K::OutOfRange, 0},
  };
  for (const auto& c : cases) {
    const BkgWindowAnswer a = ReadBkgWindowAnswer(c.answer, ".", c.step, 200);
    EXPECT_EQ(a.kind, c.kind) << c.answer;
    EXPECT_EQ(a.npts, c.npts) << c.answer;
  }
}

// The worked example of tests/oracles/processing.py: N = 200, x = 20 + 0.02 (n-1),
// y = round1(100 + 0.2 (n-1) + 900 g(n; 81, 3) + 400 g(n; 141, 2.5)),
// answer "0.1" (16 points, distances 5..8).
std::vector<float> WorkedProfile() {
  return Values(200, [](int n) {
    const double v = 100 + 0.2 * (n - 1) + 900 * std::exp(-0.5 * std::pow((n - 81) / 3.0, 2)) +
                     400 * std::exp(-0.5 * std::pow((n - 141) / 2.5, 2));
    return static_cast<float>(std::round(v * 10) / 10);
  });
}

class BackgroundRoad : public test::ManipRecord {
 protected:
  void SetUp() override {
    FillProfile(*s, 1, WorkedProfile());
    Open();
  }
  void Run(std::initializer_list<const char*> answers) {
    for (const char* a : answers) ui.inputs.push_back(a);
    ManipBackground(*s, ui, st, f, pic);
  }
};

// Expected: tests/oracles/processing.py (single precision throughout, the
// cell past the end pad holding the end mean: a zero there would give 137.9309
// at point 200 and a sum of 28251.266 after one cycle).
TEST_F(BackgroundRoad, OneCycleOfTheWorkedExample) {
  Run({"0.1", "N"});
  EXPECT_EQ(f.HalfWindow, 8);
  const int idx[] = {1, 50, 70, 81, 141, 200};
  const double bkg[] = {101.0359, 110.2865, 179.2864, 191.2587, 155.3890, 138.7477};
  double sum = 0;
  for (int i = 1; i <= 200; ++i) sum += s->Bkg[i];
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(s->Bkg[idx[k]], bkg[k], 2e-4) << idx[k];
  EXPECT_NEAR(sum, 28265.968, 0.01);
  EXPECT_EQ(s->BkgOwner, 1);
  EXPECT_EQ(s->BkgPoints, 200);
  // The padding: start and end means around the smoothed curve.
  EXPECT_NEAR(s->BkgExt[1], 100.4, 1e-4);
  EXPECT_NEAR(s->BkgExt[200 + 8 + 2], 139.4, 1e-4);
  // The questions, word for word.
  ASSERT_EQ(ui.callsOf("input").size(), 2u);
  EXPECT_EQ(ui.callsOf("input")[0].text, kBkgPrompt);
  EXPECT_EQ(ui.callsOf("input")[0].title, "Background estimate");
  EXPECT_EQ(ui.callsOf("input")[1].text, "Repeat smoothing? (Y/N)");
  EXPECT_EQ(ui.callsOf("input")[1].title, "Continue?");
  EXPECT_EQ(ui.callsOf("input")[1].defaultText, "y");
  // Net profile at the two peaks (tests/oracles/processing.py).
  ManipSubtract(*s, ui, st, f, pic);
  EXPECT_NEAR(s->NetProfile[81], 824.7413, 2e-4);
  EXPECT_NEAR(s->NetProfile[141], 372.6110, 2e-4);
  EXPECT_EQ(s->BkgSubtracted, 1);
}

TEST_F(BackgroundRoad, RepeatsOnYOnly) {
  Run({"0.1", "y", "Y", "yes"});
  const int idx[] = {1, 50, 70, 81, 141, 200};
  const double bkg[] = {101.0359, 110.2267, 127.5707, 135.2377, 134.9089, 138.5768};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(s->Bkg[idx[k]], bkg[k], 2e-4) << idx[k];
  double sum = 0;
  for (int i = 1; i <= 200; ++i) sum += s->Bkg[i];
  EXPECT_NEAR(sum, 24778.144, 0.01);
  EXPECT_EQ(ui.callsOf("input").size(), 4u);
}

TEST_F(BackgroundRoad, EmptyAnswerEndsInBackgroundMode) {
  Run({""});
  EXPECT_EQ(st.mode, ManipMode::Background);
  EXPECT_TRUE(st.view.bkgFrameVisible);
  EXPECT_FALSE(st.view.dftFrameVisible);
  EXPECT_FALSE(st.view.isOn(ManipButton::Main));
  EXPECT_EQ(s->BkgOwner, 0);
  EXPECT_EQ(s->Bkg[81], 0.0f);
}

TEST_F(BackgroundRoad, BadCountsAndVariableStepAskAgain) {
  s->Buf[1].XStep = 0;
  Run({"0.1", "0", "500", "30", "N"});
  const auto msgs = ui.callsOf("message");
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[0].text, "Profile with variable step!!! Give number of POINTS!");
  EXPECT_EQ(msgs[0].title, "Warning");
  EXPECT_EQ(msgs[1].text, msgs[0].text);  // "0" is a peak width too
  EXPECT_EQ(msgs[2].text, kBkgRangeText);
  EXPECT_EQ(f.HalfWindow, 15);
}

TEST_F(BackgroundRoad, ContinuesOnlyFromItsOwnBuffer) {
  Run({"0.1", "N"});
  const float first81 = s->Bkg[81];
  // A second run on the same buffer continues from the curve: no clipping,
  // so the curve comes down further.
  Run({"0.1", "N"});
  EXPECT_LT(s->Bkg[81], first81 - 1);
  // Buffer 2 holds the same profile: an estimate there starts afresh and
  // gives the first curve again (another buffer's curve is not carried over).
  FillProfile(*s, 2, WorkedProfile());
  ASSERT_EQ(ManipDrawFigure(*s, ui, st, f, pic, 2), 0);
  Run({"0.1", "N"});
  EXPECT_NEAR(s->Bkg[81], first81, 1e-4);
  EXPECT_EQ(s->BkgOwner, 2);
}

TEST_F(BackgroundRoad, ShortProfilesAreRefused) {
  FillProfile(*s, 3, {1, 2, 3, 4});
  ASSERT_EQ(ManipDrawFigure(*s, ui, st, f, pic, 3), 0);
  ManipBackground(*s, ui, st, f, pic);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.callsOf("input").size(), 0u);
  EXPECT_EQ(st.mode, ManipMode::Normal);
}

TEST(RobustAverage, ConstantProfileGivesItsOwnValue) {
  auto s = std::make_unique<ProfileStore>();
  // Something left beyond the padding by an earlier, longer estimate does
  // not reach the curve.
  for (int i = 1; i <= 400; ++i) s->BkgExt[i] = 999;
  for (int i = 1; i <= 100; ++i) s->Bkg[i] = 50;
  PadBackground(*s, 100, 30, 50, 50);
  RobustAverage(*s, 100, 30);
  for (int i = 1; i <= 100; ++i) EXPECT_FLOAT_EQ(s->BkgExt[i + 15], 50) << i;
}

TEST(RobustAverage, OneHighPointRaisesOnlyTheUsedDistances) {
  // npts 30: h = 15, distances 10..15; one pass over a spike of 26 at point
  // 60 adds 26 / 12 at distances 10..15 and nothing elsewhere.
  auto s = std::make_unique<ProfileStore>();
  for (int i = 1; i <= 120; ++i) s->Bkg[i] = i == 60 ? 26.0f : 0.0f;
  PadBackground(*s, 120, 30, 0, 0);
  // After three passes a position is reached by sums of three distances
  // of +-10..15: never 0..4 (two of the same sign exceed 15, two of
  // opposite signs leave at most 5), but 5 (10 - 15 + 10) and 10..15.
  RobustAverage(*s, 120, 30);
  for (int d = 0; d <= 4; ++d) {
    EXPECT_EQ(s->BkgExt[60 + 15 + d], 0.0f) << d;
    EXPECT_EQ(s->BkgExt[60 + 15 - d], 0.0f) << d;
  }
  EXPECT_GT(s->BkgExt[60 + 15 + 5], 0.0f);
  for (int d = 10; d <= 15; ++d) EXPECT_GT(s->BkgExt[60 + 15 + d], 0.0f) << d;
  // Distances 1..3 for h = 3: a straight line survives every pass.
  auto t = std::make_unique<ProfileStore>();
  for (int i = 1; i <= 40; ++i) t->Bkg[i] = 3.0f * i;
  PadBackground(*t, 40, 6, 0, 0);
  RobustAverage(*t, 40, 6);
  for (int i = 10; i <= 30; ++i) EXPECT_FLOAT_EQ(t->BkgExt[i + 3], 3.0f * i) << i;
}

// The averaging gives bit for bit the values of the plain loop (each
// centre summed over k = k0..h in that order, pairs in single precision,
// the sum in double precision) for short and long windows, a profile that
// is not a multiple of the block of centres, and the longest profile with
// the largest window; values of very different sizes, where another order
// of summation would round differently.
TEST(RobustAverage, SameValuesAsThePlainLoop) {
  auto plain = [](std::vector<float> e, int n, int npts) {
    const int h = npts / 2;
    int k0 = h < 10 ? h - 3 : 10;
    if (k0 < 1) k0 = 1;
    for (int pass = 0; pass < 3; ++pass) {
      const std::vector<float> old = e;
      for (int p = h + 1; p <= h + 1 + n; ++p) {
        double sum = 0;
        int m = 0;
        for (int k = k0; k <= h; ++k) {
          const float pair = old[p + k] + old[p - k];
          sum += pair;
          m += 2;
        }
        e[p] = static_cast<float>(sum / m);
      }
    }
    return e;
  };
  struct {
    int n, npts;
  } cases[] = {{5, 2}, {40, 6}, {300, 20}, {1000, 100}, {777, 398}, {MaxPoints, MaxBkgPoints}};
  unsigned seed = 7;
  for (const auto& c : cases) {
    auto s = std::make_unique<ProfileStore>();
    for (int i = 1; i <= c.n; ++i) {
      seed = seed * 1103515245u + 12345u;
      const float v = static_cast<float>((seed >> 8) % 100000) / 7.0f;
      s->Bkg[i] = i % 97 == 0 ? v * 1e6f : (i % 89 == 0 ? v * 1e-6f : v);
    }
    PadBackground(*s, c.n, c.npts, s->Bkg[1], s->Bkg[c.n]);
    const std::vector<float> want =
        plain(std::vector<float>(s->BkgExt.begin(), s->BkgExt.end()), c.n, c.npts);
    RobustAverage(*s, c.n, c.npts);
    const std::vector<float> got(s->BkgExt.begin(), s->BkgExt.end());
    ASSERT_EQ(got, want) << c.n << " points, window " << c.npts;
  }
}

TEST(Background, ClippingStartsTheMinimumAtTheFirstValue) {
  // All counts above 10000: mean 20100, min 20000, d 100, clip 20320.
  auto s = std::make_unique<ProfileStore>();
  auto y = std::make_unique<PointCells>();
  for (int i = 1; i <= 10; ++i) (*y)[i] = Cell(20000.0f);
  (*y)[5] = Cell(21000.0f);
  ClipFirstEstimate(*s, *y, 10);
  EXPECT_FLOAT_EQ(s->Bkg[5], 20320.0f);
  EXPECT_FLOAT_EQ(s->Bkg[4], 20000.0f);
}

TEST(Background, RescaleFactorReadsBothSeparators) {
  float k = 0;
  EXPECT_TRUE(ReadRescaleFactor("0,5", ",", k));
  EXPECT_FLOAT_EQ(k, 0.5f);
  EXPECT_TRUE(ReadRescaleFactor("0.5", ",", k));
  EXPECT_FLOAT_EQ(k, 0.5f);
  EXPECT_TRUE(ReadRescaleFactor("2", ".", k));
  EXPECT_FLOAT_EQ(k, 2.0f);
  EXPECT_FALSE(ReadRescaleFactor("abc", ".", k));
  EXPECT_FALSE(ReadRescaleFactor("", ".", k));
}

}  // namespace
}  // namespace torvel
