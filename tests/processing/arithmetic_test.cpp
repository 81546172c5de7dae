// The arithmetic window's model: the single-profile operations with their
// questions and refusals, the sum and difference on equal and different
// grids, the result figure and read-out, and the store of the result.
#include "processing/arithmetic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "display/recording_canvas.h"
#include "shell/numtext.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::ScriptedUi;

// Buffer b with the given abscissae and intensities (as 32-bit floats) in
// both its permanent and working profiles, as the dispatcher leaves it.
void Fill(ProfileStore& s, int b, const std::vector<float>& x, const std::vector<float>& y,
          float step, FileFormat format = FileFormat::TwoColumns, float lambda = 1.5406f) {
  ProfileBuffer& p = s.Buf[b];
  p.Title = FixedTitle("Profile " + p.BufName);
  p.SetFormat(format);
  const int n = static_cast<int>(x.size());
  // The count is stored as a 16-bit integer, so a vector of more than 32767 points would not fit.
  // At least one point is needed as well, because the abscissa window below is read from points 1
  // and n.
  p.NPtsPerm = p.NPtsTemp = static_cast<std::int16_t>(n);
  // These seeds are replaced by the first ordinary intensity. Two tests pass a value of 3e38 in
  // size, beyond a seed, but the 100s beside it in the same vector still bring lo and hi to real
  // data.
  float lo = 1e30f, hi = -1e30f;
  // The profile arrays count from 1 and the vectors from 0, hence the index i - 1 on the right.
  // Permanent and working cells get the same value, so a later difference between them comes from
  // the operation under test.
  for (int i = 1; i <= n; ++i) {
    p.XPerm[i] = p.XTemp[i] = Cell(x[i - 1]);
    p.YPerm[i] = p.YTemp[i] = Cell(y[i - 1]);
    lo = std::min(lo, y[i - 1]);
    hi = std::max(hi, y[i - 1]);
  }
  // The abscissa window is taken from the first and last points without a search, so x has to
  // begin with its smallest value and finish with its largest. The zigzag profile further down
  // swaps only inner points and keeps to this.
  p.XMinPerm = p.XMinTemp = p.XPerm[1];
  p.XMaxPerm = p.XMaxTemp = p.XPerm[n];
  p.YMinPerm = p.YMinTemp = Cell(lo);
  p.YMaxPerm = p.YMaxTemp = Cell(hi);
  p.XStep = step;
  p.Lambda = lambda;
}

std::vector<float> Grid(double x0, double dx, int n) {
  // Each point is computed in double from the start and rounded to float once, so rounding errors
  // do not add up along the grid. Two grids that share abscissae therefore agree to about one
  // float step.
  std::vector<float> x;
  for (int i = 0; i < n; ++i) x.push_back(static_cast<float>(x0 + dx * i));
  return x;
}

// A small profile Y1: 10.00..10.10 step 0.02; the expected results below are
// worked by hand.
const std::vector<float> kY1 = {100, 110, 150, 130, 105, 100};

class ArithTest : public ::testing::Test {
 protected:
  // The reference s is bound to *store, and members are initialised in the order they are
  // declared, so store has to stay above s. The fixture is built anew for each test, which gives
  // each one a fresh store.
  std::unique_ptr<ProfileStore> store = std::make_unique<ProfileStore>();
  ProfileStore& s = *store;
  ScriptedUi ui;

  void SetUp() override { s.CurBuf = 1; }
  ProfileBuffer& buf(int b = 1) { return s.Buf[b]; }
  std::vector<double> temps(int b = 1) {
    // The loop runs to NPtsTemp, so comparing the returned vector with an expected one checks the
    // number of working points as well as their values.
    std::vector<double> v;
    for (int i = 1; i <= buf(b).NPtsTemp; ++i) v.push_back(buf(b).YTemp[i].v);
    return v;
  }
};

// ---- Single-profile operations ----

TEST_F(ArithTest, ConstantOperationsChangeTheWorkingProfileOnly) {
  struct Case {
    ArithOp op;
    const char* k;
    std::vector<double> want;  // by hand
    double yMin, yMax;
  };
  // Each row starts from 10, 20, 40, a window of 10 to 40. The expected top is the larger of the
  // old top and the largest result: K = 5 gives max(40, 45) = 45, while K = -10 gives max(40, 30)
  // = 40. The expected minimum is the smallest result, but no more than 1e6.
  const std::vector<Case> cases = {
      {ArithOp::AddK, "5", {15, 25, 45}, 15, 45},
      {ArithOp::AddK, "-10", {0, 10, 30}, 0, 40},     // exactly 0 asks nothing; top kept
      {ArithOp::ProdK, "0.5", {5, 10, 20}, 5, 40},    // never lowers the top
      {ArithOp::ProdK, "0", {0, 0, 0}, 0, 40},
      {ArithOp::ProdK, "200000", {2e6, 4e6, 8e6}, 1e6, 8e6},  // the minimum's seed stays
  };
  for (const Case& c : cases) {
    Fill(s, 1, {1, 2, 3}, {10, 20, 40}, 1);
    ui.inputs = {c.k};
    // This clear comes after the input is queued, so it has to drop only the recorded calls. If it
    // emptied the queue too, the question for K would get no number and the operation would not
    // end as Done.
    ui.clear();
    EXPECT_EQ(ArithSingle(s, ui, 1, c.op), ArithOutcome::Done) << c.k;
    // Pointwise also fails when the two sequences differ in length, so a lost or added point is
    // caught here too.
    EXPECT_THAT(temps(), ::testing::Pointwise(::testing::DoubleEq(), c.want)) << c.k;
    EXPECT_DOUBLE_EQ(buf().YMinTemp.v, c.yMin) << c.k;
    EXPECT_DOUBLE_EQ(buf().YMaxTemp.v, c.yMax) << c.k;
    EXPECT_EQ(buf().YPerm[1].v, 10) << "permanent profile untouched";
    ASSERT_EQ(ui.callsOf("input").size(), 1u);
    EXPECT_EQ(ui.callsOf("input")[0].text, "Give K\r\n(real number)");
    EXPECT_EQ(ui.callsOf("input")[0].title, ArithCaption(c.op));
    EXPECT_TRUE(ui.callsOf("message").empty()) << c.k;
  }
}

TEST_F(ArithTest, KIsReadWithTheSystemSeparatorAndPoint) {
  // A comma between digits is the decimal point on every system.
  for (const char* sep : {".", ","}) {
    // With K read as 0.5 the second point becomes 20 * 0.5 = 10. Reading that stopped at the comma
    // would take K as 0 and give 0, so the one value tells the two apart.
    for (const char* k : {"0.5", "0,5"}) {
      Fill(s, 1, {1, 2}, {10, 20}, 1);
      ui.separator = sep;
      ui.inputs = {k};
      EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::ProdK), ArithOutcome::Done);
      EXPECT_DOUBLE_EQ(buf().YTemp[2].v, 10) << sep << " " << k;
    }
  }
}

TEST_F(ArithTest, EmptyOrNonNumericKChangesNothingAndKeepsTheWindow) {
  Fill(s, 1, {1, 2}, {10, 20}, 1);
  ui.inputs = {""};
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::AddK), ArithOutcome::KeptOpen);
  EXPECT_TRUE(ui.callsOf("message").empty());
  // Refused and asked again, the typed text offered; Cancel then ends.
  for (const char* k : {"abc", "1,5,0", "2x"}) {
    ui.clear();
    // The first entry is the text to be refused and the second, empty one answers the repeated
    // question. Without the empty entry the test would not describe how the asking ends.
    ui.inputs = {k, ""};
    EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::SumX), ArithOutcome::KeptOpen) << k;
    ASSERT_EQ(ui.callsOf("message").size(), 1u) << k;
    EXPECT_NE(ui.lastMessage()->text.find("is not a number"), std::string::npos);
    ASSERT_EQ(ui.callsOf("input").size(), 2u);
    EXPECT_EQ(ui.callsOf("input")[1].defaultText, k);
  }
  // The profile was filled once, before the first attempt, so these two checks cover all four
  // attempts together: none of them may have moved an intensity or an abscissa.
  EXPECT_EQ(temps(), (std::vector<double>{10, 20}));
  EXPECT_EQ(buf().XTemp[1].v, 1);
}

TEST_F(ArithTest, NegativeIntensitiesAskAndNoKeepsTheProfile) {
  Fill(s, 1, {1, 2}, {10, 20}, 1);
  // With K = -15 the results would be -5 and 5, so a single negative value is enough to bring the
  // question. After No the first point must be 10 again and not -5.
  ui.inputs = {"-15"};
  ui.answers = {MsgAnswer::No};
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::AddK), ArithOutcome::Abandoned);
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, "Negative Y's generated.\r\ncontinue?");
  EXPECT_EQ(ui.lastMessage()->title, "Warning");
  EXPECT_EQ(ui.lastMessage()->buttons, MsgButtons::YesNo);
  EXPECT_EQ(ui.lastMessage()->icon, MsgIcon::Question);
  EXPECT_EQ(temps(), (std::vector<double>{10, 20}));

  // This part goes on with the profile that the No above left at 10, 20. Multiplying by -1 gives
  // -10 and -20: the minimum follows down to -20, while the top stays at its old 20 because no
  // result is above it.
  ui.inputs = {"-1"};
  ui.answers = {MsgAnswer::Yes};
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::ProdK), ArithOutcome::Done);
  EXPECT_EQ(temps(), (std::vector<double>{-10, -20}));
  EXPECT_EQ(buf().YMinTemp.v, -20);
  EXPECT_EQ(buf().YMaxTemp.v, 20);
}

TEST_F(ArithTest, ExponentialAsksOnceAtTheFirstLargeValue) {
  // exp of 1, 2 by hand: 2.718281828, 7.389056099.
  Fill(s, 1, {1, 2, 3, 4}, {1, 2, 9.99f, -9.99f}, 1);
  // Values of 9.99 and -9.99 pass without a question and the next profile, with 10 and -10, brings
  // exactly one. The bound for asking therefore lies above 9.99 and not above 10, and a second
  // large value does not ask again.
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::ExpY), ArithOutcome::Done);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_NEAR(buf().YTemp[1].v, 2.718281828, 1e-9);
  EXPECT_NEAR(buf().YTemp[2].v, 7.389056099, 1e-9);
  // The expected value is computed from the float 9.99f and not from the double 9.99. The slope of
  // exp there is about 21800, so the tiny rounding of 9.99 to float could shift the result by more
  // than the tolerance of 1e-6.
  EXPECT_NEAR(buf().YMaxTemp.v, std::exp(double(9.99f)), 1e-6);
  EXPECT_NEAR(buf().YMinTemp.v, std::exp(double(-9.99f)), 1e-12);

  Fill(s, 1, {1, 2, 3}, {1, 10, -10}, 1);
  ui.answers = {MsgAnswer::Yes};
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::ExpY), ArithOutcome::Done);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->text,
            "Danger!! Possible overflow or underflow on intensity data.\r\ncontinue?");
  EXPECT_NEAR(buf().YTemp[2].v, 22026.46579, 1e-4);  // e^10

  ui.clear();
  Fill(s, 1, {1, 2}, {10, 1}, 1);
  ui.answers = {MsgAnswer::No};
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::ExpY), ArithOutcome::Abandoned);
  EXPECT_EQ(temps(), (std::vector<double>{10, 1}));
}

TEST_F(ArithTest, ExponentialBeyondTheNumberRangeIsRefused) {
  Fill(s, 1, {1, 2}, {1, 800}, 1);
  // The largest double is about e^709.8, so e^800 cannot be held at all. The Yes is there for the
  // question that large values bring, and agreeing to go on does not prevent the refusal. The
  // first point, whose result e would fit, must stay 1 as well.
  ui.answers = {MsgAnswer::Yes};
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::ExpY), ArithOutcome::Abandoned);
  EXPECT_EQ(ui.lastMessage()->text, kExpOverflowText);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(temps(), (std::vector<double>{1, 800}));
}

// Results an intensity cannot hold (beyond 3.4028235e38, the largest
// single) are refused and leave the profile as it was; large results
// within that range are kept.
TEST_F(ArithTest, ResultsBeyondTheSingleRangeAreRefused) {
  struct Case {
    ArithOp op;
    const char* k;  // "" for EXP
    std::vector<float> y;
    bool refused;
    std::string_view text;
    double top;  // YMaxTemp when kept
  };
  // The limit applies to the size of a result, not its sign: K = -1e37 gives -1e39 and -1.5e39. In
  // the sum row 3.4e38 + 0 would still fit and only 3.4e38 + 1e37 = 3.5e38 is too large, so one
  // bad point refuses the whole profile.
  const Case cases[] = {
      // e^100 = 2.7e43, e^150 = 1.4e65: ordinary counts of 100-150.
      {ArithOp::ExpY, "", {100, 150}, true, kExpOverflowText, 0},
      // e^88 = 1.65e38 still fits.
      {ArithOp::ExpY, "", {1, 88}, false, {}, std::exp(88.0)},
      {ArithOp::ProdK, "1e12", {100, 150}, false, {}, 1.5e14},
      {ArithOp::ProdK, "1e37", {100, 150}, true, kProdOverflowText, 0},
      {ArithOp::ProdK, "-1e37", {100, 150}, true, kProdOverflowText, 0},
      {ArithOp::AddK, "3.4e38", {1e37f, 0}, true, kSumOverflowText, 0},
  };
  for (const Case& c : cases) {
    ui.clear();
    Fill(s, 1, {1, 2}, c.y, 1);
    const double oldTop = buf().YMaxTemp.v;
    // EXP takes no K, so nothing is queued for its rows. The Yes set next serves the rows that ask
    // about large exponents or negative results, and each pass sets it again so that no used-up
    // answer matters.
    if (*c.k) ui.inputs = {c.k};
    ui.answers = {MsgAnswer::Yes};
    const ArithOutcome got = ArithSingle(s, ui, 1, c.op);
    if (c.refused) {
      EXPECT_EQ(got, ArithOutcome::Abandoned) << c.k;
      ASSERT_NE(ui.lastMessage(), nullptr);
      EXPECT_EQ(ui.lastMessage()->text, c.text);
      EXPECT_EQ(ui.lastMessage()->title, "Error");
      EXPECT_EQ(temps(), (std::vector<double>{c.y[0], c.y[1]}));
      EXPECT_EQ(buf().YMaxTemp.v, oldTop);
    } else {
      EXPECT_EQ(got, ArithOutcome::Done) << c.k;
      // The tolerance scales with the expected top, since the kept rows reach from 1.5e14 to about
      // 1.65e38 and a fixed one could not suit both.
      EXPECT_NEAR(buf().YMaxTemp.v, c.top, c.top * 1e-12) << c.k;
    }
  }
}

TEST_F(ArithTest, LogarithmOfASmallProfile) {
  // Y = 1, 10, 100 with YMaxTemp 100 gives ln: 0, 2.302585, 4.605170,
  // YMaxTemp = ln(120) = 4.787492 and YMinTemp = 0.
  Fill(s, 1, {1, 2, 3}, {1, 10, 100}, 1);
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::LogY), ArithOutcome::Done);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_THAT(temps(), ::testing::Pointwise(::testing::DoubleNear(1e-6),
                                            std::vector<double>{0, 2.302585, 4.605170}));
  // The new top is derived from the old window top and not from the largest logarithm, which is
  // only 4.605. This is why the operation needs a positive YMaxTemp even when all intensities are
  // positive.
  EXPECT_NEAR(buf().YMaxTemp.v, 4.787492, 1e-6);
  EXPECT_DOUBLE_EQ(buf().YMinTemp.v, 0);
}

TEST_F(ArithTest, LogarithmQuestionsAndRefusals) {
  // 0.001 passes silently, each smaller value asks.
  Fill(s, 1, {1, 2, 3, 4}, {0.001f, 0.0005f, 0.0002f, 5}, 1);
  // Two of the four values, 0.0005 and 0.0002, are below the bound, so two answers are queued and
  // two equal messages expected. This differs from EXP, which asks once for the whole profile.
  ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::LogY), ArithOutcome::Done);
  EXPECT_EQ(ui.messageTexts(),
            (std::vector<std::string>(2, "Warning!! Possible underflow on intensity data.\r\n"
                                         "continue?")));
  EXPECT_NEAR(buf().YTemp[1].v, std::log(double(0.001f)), 1e-12);

  // An argument of 0 stops with the error after the earlier question.
  ui.clear();
  Fill(s, 1, {1, 2, 3}, {0.0005f, 0, 5}, 1);
  ui.answers = {MsgAnswer::Yes};
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::LogY), ArithOutcome::Abandoned);
  ASSERT_EQ(ui.callsOf("message").size(), 2u);
  EXPECT_EQ(ui.lastMessage()->text, "Negative or null argument for \"ln\" function");
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(ui.lastMessage()->icon, MsgIcon::Exclamation);
  // The first point had already passed its question when the 0 stopped the run, yet it must still
  // hold 0.0005 and not its logarithm. Results may reach the working profile only after the last
  // point has been accepted.
  EXPECT_EQ(buf().YTemp[1].v, double(0.0005f));

  // A window top at or below 0 (after a zoom) cannot give the new top.
  ui.clear();
  Fill(s, 1, {1, 2}, {2, 3}, 1);
  // The top has to be set after Fill, which would otherwise put it at 3. Both intensities have a
  // logarithm, so the window top is the only possible reason for the refusal.
  buf().YMaxTemp = Cell(0.0);
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::LogY), ArithOutcome::Abandoned);
  EXPECT_EQ(ui.lastMessage()->text, kLnWindowText);
  EXPECT_EQ(temps(), (std::vector<double>{2, 3}));
}

TEST_F(ArithTest, ShiftOfTheAbscissae) {
  // X = 10.00..10.10 step 0.02, K = -10.03: four points remain at
  // 0.01, 0.03, 0.05, 0.07 with y = 150, 130, 105, 100.
  Fill(s, 1, Grid(10.0, 0.02, 6), kY1, 0.02f);
  // The first two abscissae become -0.03 and -0.01 and are dropped. The remaining points move down
  // to index 1 together with their intensities, so the old third point (10.04, 150) is now the
  // first.
  ui.inputs = {"-10.03"};
  ui.answers = {MsgAnswer::Yes};
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::SumX), ArithOutcome::Done);
  EXPECT_EQ(ui.lastMessage()->text,
            "Negative X's generated.\r\nThis portion of profile will be lost\r\ncontinue?");
  ASSERT_EQ(buf().NPtsTemp, 4);
  const double want[] = {0.01, 0.03, 0.05, 0.07}, wantY[] = {150, 130, 105, 100};
  for (int i = 1; i <= 4; ++i) {
    // Floats near 10 are about 1e-6 apart, so after subtracting 10.03 the small results carry an
    // error of that size. The tolerance of 1e-5 leaves room for it and is still far below the step
    // of 0.02.
    EXPECT_NEAR(buf().XTemp[i].v, want[i - 1], 1e-5);
    EXPECT_EQ(buf().YTemp[i].v, wantY[i - 1]);
  }
  EXPECT_NEAR(buf().XMinTemp.v, 0.01, 1e-5);
  EXPECT_NEAR(buf().XMaxTemp.v, 0.07, 1e-5);
  EXPECT_EQ(buf().YMaxTemp.v, 150);  // intensity window unchanged
  EXPECT_EQ(buf().NPtsPerm, 6);

  // No negative abscissa: a plain shift; exactly 0 stays.
  Fill(s, 1, {1, 2, 3}, {5, 6, 7}, 1);
  ui.clear();
  ui.inputs = {"-1"};
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::SumX), ArithOutcome::Done);
  EXPECT_TRUE(ui.callsOf("message").empty());
  EXPECT_EQ(buf().XTemp[1].v, 0);
  EXPECT_EQ(buf().XMinTemp.v, 0);
  EXPECT_EQ(buf().XMaxTemp.v, 2);
  EXPECT_EQ(buf().NPtsTemp, 3);

  // "No" keeps everything.
  ui.inputs = {"-1.5"};
  // The profile is now 0, 1, 2 from the shift before, so K = -1.5 would give -1.5, -0.5 and 0.5
  // and lose two points. After No all three must still be there, at their shifted and not their
  // original places.
  ui.answers = {MsgAnswer::No};
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::SumX), ArithOutcome::Abandoned);
  EXPECT_EQ(buf().XTemp[1].v, 0);
  EXPECT_EQ(buf().NPtsTemp, 3);
}

TEST_F(ArithTest, ShiftBeyondTheSingleRangeIsRefused) {
  // Abscissae above the largest single (3.4028e38) cannot be held: a
  // message, the profile as it was.
  for (const char* k : {"1e39", "3.41e38"}) {
    // The profile is filled again for each K so that the second one is judged by itself. Adding 1
    // to 3 makes no difference at this size: 3.41e38 is only about 0.2 percent over the limit,
    // while 1e39 is well past it.
    Fill(s, 1, {1, 2, 3}, {5, 6, 7}, 1);
    ui.clear();
    ui.inputs = {k};
    EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::SumX), ArithOutcome::Abandoned) << k;
    EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{std::string(kShiftOverflowText)}) << k;
    EXPECT_EQ(buf().XTemp[3].v, 3) << k;
    EXPECT_EQ(buf().XMaxTemp.v, 3) << k;
  }
}

TEST_F(ArithTest, ShiftThatLosesEveryPointIsRefused) {
  Fill(s, 1, {1, 2, 3}, {5, 6, 7}, 1);
  // The shifted abscissae would be -4, -3 and -2. No answer is queued, because the expected
  // message list holds only the refusal: the question about losing a portion of the profile is not
  // asked when nothing would remain.
  ui.inputs = {"-5"};
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::SumX), ArithOutcome::Abandoned);
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{std::string(kAllXLostText)});
  EXPECT_EQ(buf().NPtsTemp, 3);
  EXPECT_EQ(buf().XTemp[3].v, 3);
}

TEST_F(ArithTest, AnEmptyProfileIsRefusedBeforeAnyQuestion) {
  // Buffer 1 has not been filled here, so it holds no points. The empty list of inputs shows that
  // this is checked before K is asked for.
  EXPECT_EQ(ArithSingle(s, ui, 1, ArithOp::AddK), ArithOutcome::Abandoned);
  EXPECT_TRUE(ui.callsOf("input").empty());
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{std::string(kNoPointsText)});
}

TEST_F(ArithTest, OpeningAndChoosingY) {
  ArithView v;
  // KeepTemp starts as True so that the check for False below can only be met if ArithLoad resets
  // it.
  s.KeepTemp = True;
  s.NSelected = 1;
  ArithLoad(s, v);
  EXPECT_TRUE(v.singleOpsEnabled);
  EXPECT_FALSE(v.twoProfileOpsEnabled);
  EXPECT_EQ(s.KeepTemp, False);

  s.NSelected = 2;
  // The two selected buffers are taken in order of their number: 2 is Y1 and 5 is Y2. Choosing a Y
  // returns that buffer, enables the single-profile operations and sets KeepTemp, which opening
  // the window had cleared.
  s.Buf[2].BufSelected = s.Buf[5].BufSelected = 1;
  ArithLoad(s, v);
  EXPECT_FALSE(v.singleOpsEnabled);
  EXPECT_TRUE(v.twoProfileOpsEnabled);
  EXPECT_EQ(ArithChooseY(s, v, 2), 5);
  EXPECT_TRUE(v.singleOpsEnabled);
  EXPECT_EQ(s.KeepTemp, True);
  EXPECT_EQ(ArithChooseY(s, v, 1), 2);
}

// A Y chosen on the Multiprofile figure brings that figure back, drawn
// while KeepTemp still says to take the working profiles; otherwise the
// buffer's own window is redrawn.
TEST_F(ArithTest, DoneOperationRedrawsTheFigureItCameFrom) {
  std::vector<std::string> drawn;
  const auto multi = [&] { drawn.push_back(s.KeepTemp != False ? "multi, kept" : "multi"); };
  const auto display = [&](int b) { drawn.push_back("display " + std::to_string(b)); };
  s.KeepTemp = True;
  // The two calls have the same arguments but act differently, because the first one uses up
  // KeepTemp. The callback records the flag at the moment of drawing, so clearing it before the
  // callback runs would leave "multi" instead of "multi, kept".
  RedrawAfterArithSingle(s, 5, multi, display);
  EXPECT_EQ(s.KeepTemp, False);
  RedrawAfterArithSingle(s, 5, multi, display);
  EXPECT_EQ(drawn, (std::vector<std::string>{"multi, kept", "display 5"}));
}

// ---- Sum and difference ----

class ArithTwoTest : public ArithTest {
 protected:
  void Two(const std::vector<float>& x1, const std::vector<float>& y1, float step1,
           const std::vector<float>& x2, const std::vector<float>& y2, float step2) {
    // CombineTwoProfiles gets no buffer numbers and has to find its profiles from the selection,
    // so filling the buffers alone is not enough. The format also goes back to TwoColumns here,
    // which undoes what an earlier part of a test may have set.
    Fill(s, 1, x1, y1, step1);
    Fill(s, 2, x2, y2, step2);
    s.Buf[1].BufSelected = s.Buf[2].BufSelected = 1;
    s.NSelected = 2;
  }
  std::vector<std::pair<double, double>> result() {
    std::vector<std::pair<double, double>> r;
    for (int i = 1; i <= static_cast<int>(s.ArithResult.ResNPts); ++i)
      r.push_back({s.ArithResult.ResX[i], s.ArithResult.ResY[i]});
    return r;
  }
  void ExpectResult(const std::vector<std::pair<double, double>>& want, double tol = 1e-3) {
    const auto got = result();
    // The size is asserted first because the loop indexes got by the length of want. An ASSERT
    // leaves only this helper, so the calling test still goes on to its next statement after a
    // failure.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].first, want[i].first, 1e-5) << i;
      EXPECT_NEAR(got[i].second, want[i].second, tol) << i;
    }
  }
};

TEST_F(ArithTwoTest, IdenticalGridsCombinePointByPoint) {
  // On the identical grid the difference is point by point: 100 - 10, 110 - 10,
  // 150 - 20, 130 - 15, 105 - 10, 100 - 10 = 90, 100, 130, 115, 95, 90.
  const auto x = Grid(10.0, 0.02, 6);
  Two(x, kY1, 0.02f, x, {10, 10, 20, 15, 10, 10}, 0.02f);
  const TwoProfileOutcome o = CombineTwoProfiles(s, ui, TwoOp::Difference);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.method, CombineMethod::PointByPoint);
  EXPECT_EQ(o.y1, 1);
  EXPECT_EQ(o.y2, 2);
  ExpectResult({{10.00, 90}, {10.02, 100}, {10.04, 130}, {10.06, 115}, {10.08, 95}, {10.10, 90}});
  EXPECT_EQ(s.ArithResult.ResYMin, 90);
  // The smallest differences are 100 - 10 = 90 at both ends, and a fifth of the top of Y1 is 0.2 x
  // 150 = 30, well below the largest difference of 130.
  EXPECT_EQ(s.ArithResult.ResYMax, 130);  // above a fifth of Y1's top: as found
  EXPECT_FLOAT_EQ(s.ArithResult.ResXStart, 10.0f);
  EXPECT_FLOAT_EQ(s.ArithResult.ResXEnd, x.back());
  EXPECT_FLOAT_EQ(s.ArithResult.ResXStep, 0.02f);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(ArithTwoTest, SameStepShiftedGridsPairTheSharedAbscissae) {
  // Y2 10.04..10.14 (two steps later), sum over the overlap: (10.04, 150 + 10),
  // (10.06, 130 + 20), (10.08, 105 + 15), (10.10, 100 + 10).
  Two(Grid(10.0, 0.02, 6), kY1, 0.02f, Grid(10.04, 0.02, 6), {10, 20, 15, 10, 10, 10}, 0.02f);
  const TwoProfileOutcome o = CombineTwoProfiles(s, ui, TwoOp::Sum);
  EXPECT_EQ(o.method, CombineMethod::Aligned);
  ExpectResult({{10.04, 160}, {10.06, 150}, {10.08, 120}, {10.10, 110}});
  EXPECT_FLOAT_EQ(s.ArithResult.ResXStart, Grid(10.04, 0.02, 1)[0]);
}

TEST_F(ArithTwoTest, OffsetsThatCancelAreNotTakenForIdenticalGrids) {
  // Y2 10.02..10.08 starts one step later and ends one earlier: the shared
  // abscissae are paired (by hand: 110+1, 150+2, 130+3, 105+4), never index
  // by index past Y2's last point.
  Two(Grid(10.0, 0.02, 6), kY1, 0.02f, Grid(10.02, 0.02, 4), {1, 2, 3, 4}, 0.02f);
  const TwoProfileOutcome o = CombineTwoProfiles(s, ui, TwoOp::Sum);
  EXPECT_EQ(o.method, CombineMethod::Aligned);
  ExpectResult({{10.02, 111}, {10.04, 152}, {10.06, 133}, {10.08, 109}});
}

TEST_F(ArithTwoTest, GridsInRegisterWithinATenThousandthLoseNoPoints) {
  // Y2's abscissae accumulated in single precision (10.080001, ...)
  // kept only 2 of 4 points when paired by exact equality.
  std::vector<float> x2;
  float x = 10.04f;
  // Here x is added up in float on purpose, so each point carries the rounding of all those before
  // it. Using Grid would round each point once and lose the small mismatch that this test is
  // about.
  for (int i = 0; i < 6; ++i, x += 0.02f) x2.push_back(x);
  Two(Grid(10.0, 0.02, 6), kY1, 0.02f, x2, {10, 20, 15, 10, 10, 10}, 0.02f);
  CombineTwoProfiles(s, ui, TwoOp::Sum);
  ExpectResult({{10.04, 160}, {10.06, 150}, {10.08, 120}, {10.10, 110}});
}

TEST_F(ArithTwoTest, ResultsBeyondTheSingleRangeAreRefused) {
  // 3e38 + 3e38 and 3e38 - (-3e38) are beyond the largest single (3.4e38):
  // no result, a message, the two profiles as they were.
  const auto x = Grid(10.0, 0.02, 3);
  for (const TwoOp op : {TwoOp::Sum, TwoOp::Difference}) {
    const float y2 = op == TwoOp::Sum ? 3e38f : -3e38f;
    Two(x, {100, 3e38f, 100}, 0.02f, x, {100, y2, 100}, 0.02f);
    // The old count is set to 0 so that a count of 0 afterwards shows that the refused operation
    // stored no points. The sign of y2 is chosen for each operation so that both reach 6e38 at the
    // middle point.
    s.ArithResult.ResNPts = 0;
    ui.calls.clear();
    const TwoProfileOutcome o = CombineTwoProfiles(s, ui, op);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(s.ArithResult.ResNPts, 0);
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].text, op == TwoOp::Sum ? kTwoSumOverflowText : kTwoDifferenceOverflowText);
    EXPECT_EQ(s.Buf[1].YTemp[2].f(), 3e38f);
    EXPECT_EQ(s.Buf[2].YTemp[2].f(), y2);
  }
}

TEST_F(ArithTwoTest, OtherGridsInterpolateY2) {
  // Half-step offset: Y2 interpolated midway, (10 + 20) / 2 = 15 at 10.02, and so
  // on; sum: (10.02, 110 + 15), (10.04, 150 + 25), (10.06, 130 + 25),
  // (10.08, 105 + 15), (10.10, 100 + 5) (within single-precision rounding).
  Two(Grid(10.0, 0.02, 6), kY1, 0.02f, Grid(10.01, 0.02, 6), {10, 20, 30, 20, 10, 0}, 0.02f);
  // The grid of Y2 begins at 10.01, so the point of Y1 at 10.00 has no interval to lie in and is
  // left out. Five results come from six points, and nothing is extrapolated.
  TwoProfileOutcome o = CombineTwoProfiles(s, ui, TwoOp::Sum);
  EXPECT_EQ(o.method, CombineMethod::Interpolated);
  ExpectResult({{10.02, 125}, {10.04, 175}, {10.06, 155}, {10.08, 120}, {10.10, 105}});

  // Y2 with step 0.01 and values 0..10 (Y2 = 100 (x - 10)): each Y1 point meets an inner
  // abscissa of Y2 once: 100, 112, 154, 136, 113, 110.
  std::vector<float> y2;
  for (int i = 0; i <= 10; ++i) y2.push_back(static_cast<float>(i));
  Two(Grid(10.0, 0.02, 6), kY1, 0.02f, Grid(10.0, 0.01, 11), y2, 0.01f);
  o = CombineTwoProfiles(s, ui, TwoOp::Sum);
  EXPECT_EQ(o.method, CombineMethod::Interpolated);
  ExpectResult({{10.00, 100}, {10.02, 112}, {10.04, 154}, {10.06, 136}, {10.08, 113}, {10.10, 110}});
}

TEST_F(ArithTwoTest, MethodChoiceByStepAndGrid) {
  struct Case {
    const char* what;
    float step2;
    float start2;
    float step1;
    TwoOp op;
    CombineMethod want;
  };
  const std::vector<Case> cases = {
      // A step difference of 0.00005: within the difference's tolerance,
      // beyond the sum's.
      {"tolerance, difference", 0.02005f, 10.04f, 0.02f, TwoOp::Difference, CombineMethod::Aligned},
      {"tolerance, sum", 0.02005f, 10.04f, 0.02f, TwoOp::Sum, CombineMethod::Interpolated},
      // A variable-step Y1 never aligns.
      {"variable step", 0.02f, 10.04f, 0.0f, TwoOp::Sum, CombineMethod::Interpolated},
      // Negative steps never walk.
      {"negative step", -0.02f, 10.04f, -0.02f, TwoOp::Sum, CombineMethod::Interpolated},
  };
  for (const Case& c : cases) {
    // Both grids are really spaced by 0.02 in all the rows and only the declared steps change. The
    // choice of method thus has to follow XStep, since the abscissae alone would line up two steps
    // apart each time.
    Two(Grid(10.0, 0.02, 6), kY1, c.step1, Grid(c.start2, 0.02, 6), {1, 1, 1, 1, 1, 1}, c.step2);
    EXPECT_EQ(CombineTwoProfiles(s, ui, c.op).method, c.want) << c.what;
  }
}

// Interpolation takes, for each x of Y1, the first interval of Y2 that holds
// it: the same whether Y2's abscissae ascend (searched by bisection, with
// repeated abscissae and points outside) or not (walked from the start).
TEST_F(ArithTwoTest, InterpolationTakesTheFirstIntervalThatHoldsX) {
  // This reference tries each interval in order and stops at the first that holds x. It works in
  // float throughout, because the results are compared below for exact equality and a double
  // intermediate could differ in the last bits. A zero width takes the left intensity, which
  // avoids a division by zero.
  auto brute = [](const std::vector<float>& x1, const std::vector<float>& y1,
                  const std::vector<float>& x2, const std::vector<float>& y2) {
    std::vector<std::pair<double, double>> r;
    for (std::size_t i = 0; i < x1.size(); ++i)
      for (std::size_t j = 0; j + 1 < x2.size(); ++j) {
        const float xa = x2[j], xb = x2[j + 1], x = x1[i];
        if (!(xa <= x && x <= xb)) continue;
        const float w = xb - xa;
        const float v = w == 0 ? y2[j] : y2[j] + (x - xa) * (y2[j + 1] - y2[j]) / w;
        r.emplace_back(x, y1[i] + v);
        break;
      }
    return r;
  };
  const std::vector<float> x1 = Grid(10.0, 0.02, 200);
  std::vector<float> y1(200);
  for (int i = 0; i < 200; ++i) y1[i] = static_cast<float>(100 + (i * 37) % 50);
  // Y2 runs from 10.5 to about 12.48 while Y1 runs from 10.0 to 13.98, so points of Y1 fall
  // outside at both ends. Its step of 0.0133 differs from 0.02 by far more than either tolerance,
  // which forces interpolation.
  std::vector<float> up = Grid(10.5, 0.0133, 150);
  up[40] = up[41] = up[42];  // repeated abscissae
  std::vector<float> zigzag = up;
  // After the swap the interval from index 69 to 70 reaches from about 11.42 to 11.70, and
  // abscissae of Y1 in that range must take it before any later, narrower one. Bisection relies on
  // ascending order and cannot be used for this profile.
  std::swap(zigzag[70], zigzag[90]);  // not ascending
  for (const auto* x2 : {&up, &zigzag}) {
    std::vector<float> y2(x2->size());
    for (std::size_t j = 0; j < y2.size(); ++j) y2[j] = static_cast<float>((j * 13) % 40);
    Two(x1, y1, 0.02f, *x2, y2, 0.0133f);
    ASSERT_EQ(CombineTwoProfiles(s, ui, TwoOp::Sum).method, CombineMethod::Interpolated);
    const auto want = brute(x1, y1, *x2, y2);
    ASSERT_EQ(result(), want) << (x2 == &up ? "ascending" : "not ascending");
  }
}

TEST_F(ArithTwoTest, ZeroWidthIntervalTakesY2There) {
  // x = 2 also lies in [2, 2] and [2, 3], and starting from 7 in the last would give 17, so the
  // expected 15 shows that the first match wins. For x = 3 the interval [2, 3] gives 7 + 1 * 2 / 1
  // = 9 and a sum of 19.
  Two({1, 2, 3}, {10, 10, 10}, 1, {1, 2, 2, 3}, {1, 5, 7, 9}, 0);
  CombineTwoProfiles(s, ui, TwoOp::Sum);
  // x = 2 lies first in [1, 2]: 1 + (2-1)*(5-1)/1 = 5.
  ExpectResult({{1, 11}, {2, 15}, {3, 19}});
}

TEST_F(ArithTwoTest, SmallDifferenceIsDrawnAgainstY1sTop) {
  const auto x = Grid(10.0, 0.02, 6);
  Two(x, kY1, 0.02f, x, {99, 109, 149, 129, 104, 99}, 0.02f);
  CombineTwoProfiles(s, ui, TwoOp::Difference);
  EXPECT_EQ(s.ArithResult.ResYMin, 1);
  EXPECT_EQ(s.ArithResult.ResYMax, 150);  // 1 < 0.2 x 150
  // The same two profiles are summed for contrast: the largest sum is 150 + 149 = 299, far above a
  // fifth of the top of Y1, so the top is kept as found.
  CombineTwoProfiles(s, ui, TwoOp::Sum);
  EXPECT_EQ(s.ArithResult.ResYMax, 299);
}

TEST_F(ArithTwoTest, ChangedWorkingProfileEntersAsChanged) {
  // Y2 shifted by X=X+K in the figure: its working abscissae decide.
  const auto x = Grid(10.0, 0.02, 6);
  Two(x, kY1, 0.02f, x, {1, 1, 1, 1, 1, 1}, 0.02f);
  // A shift of 0.04 is two steps and moves Y2 to 10.04..10.14, which leaves four shared points.
  // Using the permanent abscissae instead would see identical grids and give six.
  ui.inputs = {"0.04"};
  ASSERT_EQ(ArithSingle(s, ui, 2, ArithOp::SumX), ArithOutcome::Done);
  const TwoProfileOutcome o = CombineTwoProfiles(s, ui, TwoOp::Sum);
  EXPECT_EQ(o.method, CombineMethod::Aligned);
  EXPECT_EQ(result().size(), 4u);
  EXPECT_NEAR(s.ArithResult.ResXStart, 10.04, 1e-5);
}

TEST_F(ArithTwoTest, RefusalsLeaveTheOldResult) {
  const auto x = Grid(10.0, 0.02, 6);
  Two(x, kY1, 0.02f, x, kY1, 0.02f);
  // This sum, 100 + 100 = 200 at the first point, is the old result that all the refusals below
  // must leave in place. It is not computed again in between, so a refusal that cleared or
  // overwrote it would show.
  ASSERT_TRUE(CombineTwoProfiles(s, ui, TwoOp::Sum).ok);
  s.Buf[2].SetFormat(FileFormat::IcddCard);
  EXPECT_FALSE(CombineTwoProfiles(s, ui, TwoOp::Sum).ok);
  EXPECT_EQ(ui.lastMessage()->text, "PDF files cannot be summed!");
  EXPECT_EQ(ui.lastMessage()->title, "Message");
  EXPECT_FALSE(CombineTwoProfiles(s, ui, TwoOp::Difference).ok);
  EXPECT_EQ(ui.lastMessage()->text, "PDF files cannot be subtracted!");
  EXPECT_EQ(s.ArithResult.ResNPts, 6);
  EXPECT_EQ(s.ArithResult.ResY[1], 200);

  // Profiles that do not overlap.
  Two(x, kY1, 0.02f, Grid(20.0, 0.02, 6), kY1, 0.02f);
  // Two has just refilled buffer 2 with an ordinary format, so the card refusal no longer applies.
  // Only the ranges 10.00..10.10 and 20.00..20.10, which share nothing, can cause this one.
  EXPECT_FALSE(CombineTwoProfiles(s, ui, TwoOp::Difference).ok);
  EXPECT_EQ(ui.lastMessage()->text, kNoCommonPointsText);
  EXPECT_EQ(s.ArithResult.ResY[1], 200);
}

// ---- The result figure and its read-out ----

TEST_F(ArithTwoTest, ResultFigureDrawsFromTheZeroLineWithCaptionsAndLegend) {
  const auto x = Grid(10.0, 0.02, 6);
  Two(x, kY1, 0.02f, x, {110, 100, 150, 140, 100, 100}, 0.02f);
  ASSERT_TRUE(CombineTwoProfiles(s, ui, TwoOp::Difference).ok);  // -10, 10, 0, -10, 5, 0
  RecordingCanvas pic(kTallFigureScale), legend(kLegendScale);
  const ResultFigure f = DrawArithResult(s, ui, pic, legend, 1, TwoOp::Difference, 10.0, 10.1);
  ASSERT_TRUE(f.valid);
  EXPECT_EQ(s.Buf[1].NegY, 1);
  // The y window -10..150 (raised to Y1's top): YScale = 71.25 / 160,
  // YZero = 15 + 10 x YScale; XScale = 95 / 0.1.
  const double ys = 71.25 / 160, yz = 15 + 10 * ys;
  // In numbers, ys is 0.4453 and the zero line lies at 19.453. The wanted segment starts at x = 20
  // + 950 * 0.02 = 39, y = 23.906 and ends at x = 58 on the zero line. The float abscissae are
  // used in the comparison because the factor 950 magnifies their rounding.
  std::vector<CanvasOp> curve;
  for (const CanvasOp& op : pic.lines())
    if (std::fabs(op.x1 - (20 + 950 * (x[1] - 10.0))) < 1e-3 &&
        std::fabs(op.y1 - (yz + 10 * ys)) < 1e-3)
      curve.push_back(op);
  // The segment from (10.02, 10) down to (10.04, 0).
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_NEAR(curve[0].x2, 20 + 950 * (x[2] - 10.0), 1e-3);
  EXPECT_NEAR(curve[0].y2, yz, 1e-3);
  ASSERT_NE(pic.findText("2q"), nullptr);
  // In the Symbol font the letter q is drawn as a theta, so the caption reads as 2-theta only when
  // this font is set for it.
  EXPECT_EQ(pic.findText("2q")->font, "symbol");
  ASSERT_NE(pic.findText("Intensity"), nullptr);
  EXPECT_EQ(pic.findText("Intensity")->x1, 6);
  EXPECT_NE(pic.findText("        (counts)"), nullptr);
  ASSERT_NE(legend.findText("Y = Y1 - Y2,  no buffer yet"), nullptr);
  EXPECT_EQ(legend.findText("Y = Y1 - Y2,  no buffer yet")->x1, 18);
}

TEST_F(ArithTwoTest, ChannelResultIsCaptionedChannel) {
  const auto x = Grid(100, 1, 5);
  Two(x, {1, 2, 3, 4, 5}, 1, x, {1, 2, 3, 4, 5}, 1);
  ASSERT_TRUE(CombineTwoProfiles(s, ui, TwoOp::Sum).ok);
  RecordingCanvas pic(kTallFigureScale), legend(kLegendScale);
  DrawArithResult(s, ui, pic, legend, 1, TwoOp::Sum, 100, 104);
  ASSERT_NE(pic.findText("Channel"), nullptr);
  EXPECT_EQ(pic.findText("Channel")->x1, 101);
  EXPECT_EQ(pic.findText("2q"), nullptr);
  EXPECT_NE(legend.findText("Y = Y1 + Y2,  no buffer yet"), nullptr);
}

// The result window's opening makes Y1 the current buffer before drawing.
TEST_F(ArithTwoTest, ShownResultMakesY1Current) {
  const auto x = Grid(100, 1, 5);
  Two(x, {1, 2, 3, 4, 5}, 1, x, {1, 2, 3, 4, 5}, 1);
  ASSERT_TRUE(CombineTwoProfiles(s, ui, TwoOp::Sum).ok);
  // Buffer 2 is made current first, so the value 1 found afterwards can only come from the call.
  s.CurBuf = 2;
  RecordingCanvas pic(kTallFigureScale), legend(kLegendScale);
  EXPECT_TRUE(ShowArithResult(s, ui, pic, legend, 1, TwoOp::Sum, 100, 104).valid);
  EXPECT_EQ(s.CurBuf, 1);
  EXPECT_NE(legend.findText("Y = Y1 + Y2,  no buffer yet"), nullptr);
}

TEST_F(ArithTwoTest, ReadOutOverTheResult) {
  // Lambda 1.5406: d = 1.5406 / (2 sin(2-theta / 2)): 28.442 gives 3.1356,
  // 10.06 gives 8.7856.
  Two(Grid(0, 0.02, 3000), std::vector<float>(3000, 1), 0.02f, Grid(0, 0.02, 3000),
      std::vector<float>(3000, 1), 0.02f);
  ASSERT_TRUE(CombineTwoProfiles(s, ui, TwoOp::Sum).ok);
  // The figure is filled in by hand and not drawn, which gives round scales: a position turns into
  // (x - PlotLeft) / XScale + PlotXMin and (y - PlotBottom) / YScale. So 20 + 28.442 reads as
  // 28.442, and 15 + 50 reads as 50 / 0.5 = 100.
  ResultFigure f;
  f.valid = true;
  f.fig.PlotLeft = 20.0, f.fig.PlotRight = 115.0, f.fig.PlotBottom = 15.0, f.fig.PlotTop = 90.0;
  f.fig.PlotXMin = 0.0;
  f.fig.XScale = 95.0 / 95.0;  // one millimetre per degree
  f.fig.YScale = 0.5;
  for (const char* sep : {".", ","}) {
    const ResultReadout r = ResultMouseMove(s, f, 1, sep, 20 + 28.442, 15 + 50);
    EXPECT_EQ(r.xPosReadout, std::string("X-pos = 28") + sep + "442");
    EXPECT_EQ(r.dReadout, std::string("d = 3") + sep + "1356");
    EXPECT_EQ(r.intensityReadout, "100");
  }
  EXPECT_EQ(ResultMouseMove(s, f, 1, ".", 30.06, 20).dReadout, "d = 8.7856");
  // Left of the plot and above it: PlotXMin (s = 0 gives d = 0) and PlotTop.
  const ResultReadout edge = ResultMouseMove(s, f, 1, ".", 5, 99);
  // The position (5, 99) is first brought to the plot's edge at (20, 90). This gives 0 for the
  // abscissa and (90 - 15) / 0.5 = 150 for the intensity. At angle 0 the sine is 0, and d is shown
  // as 0 instead of being divided by it.
  EXPECT_EQ(edge.xPosReadout, "X-pos = 0");
  EXPECT_EQ(edge.dReadout, "d = 0");
  EXPECT_EQ(edge.intensityReadout, "150");
}

TEST_F(ArithTwoTest, ReadOutOfACalibratedChannelResult) {
  const auto x = Grid(100, 1, 5);
  Two(x, {1, 2, 3, 4, 5}, 1, x, {1, 2, 3, 4, 5}, 1);
  ASSERT_TRUE(CombineTwoProfiles(s, ui, TwoOp::Sum).ok);
  ResultFigure f;
  f.valid = true;
  f.fig.PlotLeft = 20.0, f.fig.PlotRight = 115.0, f.fig.PlotBottom = 15.0, f.fig.PlotTop = 90.0;
  f.fig.PlotXMin = 100.0;
  // The plot width of 95 covers channels 100 to 104, so the position 20 + 2 * 95 / 4 used below
  // lies two channels from the left edge, at 102.
  f.fig.XScale = 95.0 / 4;
  f.fig.YScale = 1.0;
  // Channel 102 without calibration: the channel, d = 0.
  EXPECT_EQ(ResultMouseMove(s, f, 1, ".", 20 + 2 * 95.0 / 4, 20).xPosReadout, "X-pos = 102");
  EXPECT_EQ(ResultMouseMove(s, f, 1, ".", 20 + 2 * 95.0 / 4, 20).dReadout, "d = 0");
  // 2-theta = 10 + 0.1 x 102 = 20.2: d = 1.5406 / (2 sin 10.1 deg) = 4.3925 (python).
  s.Buf[1].CalCoef[1] = 10;
  s.Buf[1].CalCoef[2] = 0.1;
  // The position is the same as before and only the coefficients have changed, so the read-out now
  // shows the calibrated angle in place of the channel.
  const ResultReadout r = ResultMouseMove(s, f, 1, ".", 20 + 2 * 95.0 / 4, 20);
  EXPECT_EQ(r.xPosReadout, "X-pos = 20.2");
  EXPECT_EQ(r.dReadout, "d = 4.3925");
}

TEST_F(ArithTwoTest, ReturnClearsEveryPointButKeepsTheWavelength) {
  ArithResultData& r = s.ArithResult;
  // All cells up to MaxPoints are set, not only those that ResNPts covers, so clearing just the
  // counted points would not be enough if the array is longer.
  for (int i = 1; i <= MaxPoints; ++i) r.ResY[i] = r.ResX[i] = 1;
  r.ResNPts = 8000;
  r.ResLambda = 1.5406f;
  ClearArithResult(r);
  for (int i = 1; i <= MaxPoints; ++i) ASSERT_EQ(r.ResY[i] + r.ResX[i], 0) << i;
  EXPECT_EQ(r.ResNPts, 0);
  // The upper ends of both windows go back to 1 and not to 0, unlike the points and their count.
  EXPECT_EQ(r.ResXEnd, 1);
  EXPECT_EQ(r.ResYMax, 1);
  EXPECT_EQ(r.ResLambda, 1.5406f);
}

// ---- Store ----

class ArithStoreTest : public ArithTwoTest {
 protected:
  // This override replaces the one in ArithTest and does not call it, so CurBuf is left alone
  // here. Each store test has to set CurBuf to its target before calling StoreResultInBuffer. The
  // result waiting to be stored is 160, 150, 120, 110.
  void SetUp() override {
    const auto x = Grid(10.0, 0.02, 6);
    Two(x, kY1, 0.02f, Grid(10.04, 0.02, 6), {10, 20, 15, 10, 10, 10}, 0.02f);
    ASSERT_TRUE(CombineTwoProfiles(s, ui, TwoOp::Sum).ok);
    s.ArithResult.ResLambda = 1.5406f;
    s.SourceBuf = 1;
    ui.clear();
  }
};

TEST_F(ArithStoreTest, EmptyTargetTakesTheResultWithoutAQuestion) {
  s.Buf[1].SetFormat(FileFormat::Philips);
  for (int k = 1; k <= UdfHeaderLines; ++k) s.Buf[1].UdfHeader[k] = "udf " + std::to_string(k);
  s.CurBuf = 4;
  ASSERT_TRUE(StoreResultInBuffer(s, ui, TwoOpTitle(TwoOp::Sum)));
  EXPECT_TRUE(ui.calls.empty());
  const ProfileBuffer& p = s.Buf[4];
  EXPECT_EQ(s.CurBuf, 4);
  EXPECT_EQ(s.TitleFromSelect, True);
  EXPECT_EQ(p.Title, FixedTitle("Y = Y1 + Y2"));
  // Both point counts are checked because the result has to fill the permanent and the working
  // profile alike. A store into only one of them would leave the buffer with two different
  // contents.
  EXPECT_EQ(p.NPtsPerm, 4);
  EXPECT_EQ(p.NPtsTemp, 4);
  EXPECT_EQ(p.YPerm[1].v, 160);
  EXPECT_EQ(p.YTemp[4].v, 110);
  EXPECT_FLOAT_EQ(p.XPerm[1].f(), s.ArithResult.ResX[1]);
  EXPECT_FLOAT_EQ(p.XMinPerm.f(), s.ArithResult.ResXStart);
  EXPECT_FLOAT_EQ(p.XEnd, s.ArithResult.ResXEnd);
  EXPECT_EQ(p.YMinPerm.v, 110);
  EXPECT_EQ(p.YMaxTemp.v, 160);
  EXPECT_FLOAT_EQ(p.XStep, 0.02f);
  EXPECT_FLOAT_EQ(p.Lambda, 1.5406f);
  EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::Philips));
  EXPECT_EQ(p.UdfHeader[30], "udf 30");
}

TEST_F(ArithStoreTest, OccupiedTargetAsksAndNoLeavesItAsItWas) {
  Fill(s, 3, {1, 2}, {7, 8}, 1);
  s.CurBuf = 3;
  ui.answers = {MsgAnswer::No};
  EXPECT_FALSE(StoreResultInBuffer(s, ui, "t"));
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, "Buffer already occupied by another profile!\r\nOverwrite?");
  EXPECT_EQ(ui.lastMessage()->title, "Message");
  EXPECT_EQ(ui.lastMessage()->buttons, MsgButtons::YesNo);
  EXPECT_EQ(ui.lastMessage()->icon, MsgIcon::Information);
  // After No the current buffer is 1, the value of SourceBuf, and not the target 3 that was
  // current before the call. TitleFromSelect must stay False too, as it is set only by a store
  // that went through.
  EXPECT_EQ(s.CurBuf, 1);
  EXPECT_EQ(s.Buf[3].NPtsPerm, 2);
  EXPECT_EQ(s.Buf[3].YPerm[1].v, 7);
  EXPECT_EQ(s.TitleFromSelect, False);
}

TEST_F(ArithStoreTest, OverwriteResetsTheTargetAndDropsItsPeaksAndCalibration) {
  std::vector<float> x(10), y(10, 5);
  for (int i = 0; i < 10; ++i) x[i] = static_cast<float>(i + 1);
  // The target holds ten points and the result four, so points 5 to 10 would survive if the store
  // only wrote over the beginning. Peaks, calibration and an old header line are added to see
  // which of them the reset removes.
  Fill(s, 3, x, y, 1, FileFormat::SiemensBruker);
  s.Buf[3].NPeaks = 2;
  s.Buf[3].PeakPos[1] = "12.5";
  s.Buf[3].CalCoef[1] = 3;
  s.Buf[3].UdfHeader[1] = "old udf";
  // Y1 is SIEMENS/BRUKER: its header lines and their count go along.
  s.Buf[1].SetFormat(FileFormat::SiemensBruker);
  s.Buf[1].UxdNHeader = 2;
  s.Buf[1].UxdHeader[1] = "_DRIVE";
  s.Buf[1].UxdHeader[2] = "_STEP";
  s.CurBuf = 3;
  ui.answers = {MsgAnswer::Yes};
  ASSERT_TRUE(StoreResultInBuffer(s, ui, TwoOpTitle(TwoOp::Difference)));
  const ProfileBuffer& p = s.Buf[3];
  EXPECT_EQ(p.NPtsPerm, 4);
  EXPECT_EQ(p.YPerm[5].v, 0);  // old points beyond the result cleared
  EXPECT_EQ(p.XTemp[10].v, 0);
  EXPECT_EQ(p.NPeaks, 0);
  EXPECT_EQ(p.PeakPos[1], "");
  EXPECT_EQ(p.CalCoef[1], 0);
  EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::SiemensBruker));
  EXPECT_EQ(p.UxdNHeader, 2);
  EXPECT_EQ(p.UxdHeader[2], "_STEP");
  EXPECT_EQ(p.UdfHeader[1], "old udf");  // another format's lines, which nothing reads
  EXPECT_EQ(p.Title, FixedTitle("Y = Y1 - Y2"));
}

TEST_F(ArithStoreTest, StoringIntoTheSourceKeepsItsFormat) {
  // Source and target are the same buffer here. The target is reset during the store, so its
  // format has to survive that reset. The Yes is needed because buffer 1 still holds its own six
  // points and counts as occupied.
  s.Buf[1].SetFormat(FileFormat::Philips);
  s.CurBuf = 1;
  ui.answers = {MsgAnswer::Yes};
  ASSERT_TRUE(StoreResultInBuffer(s, ui, "t"));
  EXPECT_EQ(s.Buf[1].FileFormat, FileFormatCode(FileFormat::Philips));
  EXPECT_EQ(s.Buf[1].NPtsPerm, 4);
}

TEST_F(ArithStoreTest, NoResultIsNotStored) {
  ClearArithResult(s.ArithResult);
  // The target is occupied, yet no answer is queued and the only expected message is the one about
  // the missing result. That check therefore has to come before the overwrite question, and like a
  // No it leaves buffer 1 current.
  Fill(s, 3, {1, 2}, {7, 8}, 1);
  s.CurBuf = 3;
  EXPECT_FALSE(StoreResultInBuffer(s, ui, "t"));
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{std::string(kNoResultText)});
  EXPECT_EQ(s.Buf[3].NPtsPerm, 2);
  EXPECT_EQ(s.CurBuf, 1);
}

}  // namespace
}  // namespace torvel
