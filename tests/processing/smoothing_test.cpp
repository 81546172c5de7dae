/*
 * Checks the smoothing filter, which works in place on 1-based cells, by comparing its results
 * with tabled values, with hand sums and with curves a filter must leave unchanged. Each test
 * fills fresh cells, runs SmoothProfile with a point count and a filter length of 5, 7 or 9, then
 * reads the same cells back. The last test covers how a typed answer becomes that length.
 */
#include "processing/smoothing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace torvel {
namespace {

const std::vector<float> kPeak{100, 104, 110, 130, 200, 380, 520, 390, 210, 140, 115, 106, 102};

// Point i sits in cell i, so v[0] lands in cell 1 and cell 0 keeps its default.
std::unique_ptr<PointCells> Cells(const std::vector<float>& v) {
  auto c = std::make_unique<PointCells>();
  for (std::size_t i = 0; i < v.size(); ++i) (*c)[i + 1] = Cell(v[i]);
  return c;
}

// Expected values: tests/oracles/processing.py (from the filter tables), e.g.
// point 1 of the 5-point filter = 6976 / 70.
TEST(Smoothing, EachFilterOnTheWorkedPeak) {
  struct Case {
    int L;
    std::vector<double> want;
  } cases[] = {
      {5, {99.65714, 105.3714, 107.9429, 127.9429, 218.0, 386.8571, 481.4286, 395.1429, 229.2857,
           136.9143, 113.4571, 107.0286, 101.7429}},
      {7, {106.0, 93.71429, 102.7143, 142.0, 255.3333, 376.1905, 426.1905, 382.8571, 265.8571,
           151.1429, 107.9286, 95.71429, 108.0}},
      {9, {100, 104, 110, 130, 251.8047, 329.2344, 364.7852, 333.9688, 259.1797, 140, 115, 106,
           102}},
  };
  // The cells are rebuilt for each length because the previous run has overwritten them. With 9
  // points only 5 to 9 of the 13 have four neighbours on both sides; the rest keep their input.
  for (const Case& c : cases) {
    auto y = Cells(kPeak);
    ASSERT_TRUE(SmoothProfile(*y, 13, c.L));
    for (int i = 1; i <= 13; ++i) EXPECT_NEAR((*y)[i].v, c.want[i - 1], 2e-4) << c.L << " " << i;
    EXPECT_EQ((*y)[14].v, 0.0);  // nothing beyond the profile
  }
}

TEST(Smoothing, PrecisionOfTheResults) {
  auto y = Cells(kPeak);
  ASSERT_TRUE(SmoothProfile(*y, 13, 5));
  // Points 1 and 2 of the 5-point filter keep double precision.
  EXPECT_EQ((*y)[1].p, Prec::Double);
  EXPECT_DOUBLE_EQ((*y)[1].v, 6976.0 * (1.0 / 70));
  EXPECT_EQ((*y)[2].p, Prec::Double);
  for (int i = 3; i <= 13; ++i) EXPECT_EQ((*y)[i].p, Prec::Single);
}

TEST(Smoothing, CubicsSurviveTheFiveAndSevenPointFilters) {
  // y = 2 + i - 0.3 i^2 + 0.01 i^3: reproduced by both end and centre rows.
  std::vector<float> v;
  for (int i = 1; i <= 20; ++i) v.push_back(static_cast<float>(2 + i - 0.3 * i * i + 0.01 * i * i * i));
  for (int L : {5, 7}) {
    auto y = Cells(v);
    ASSERT_TRUE(SmoothProfile(*y, 20, L));
    for (int i = 1; i <= 20; ++i) EXPECT_NEAR((*y)[i].v, v[i - 1], 2e-5 * 40) << L << " " << i;
  }
}

TEST(Smoothing, RepeatedSmoothingStartsFromTheSmoothedValues) {
  auto once = Cells(kPeak);
  SmoothProfile(*once, 13, 9);
  auto twice = Cells(kPeak);
  SmoothProfile(*twice, 13, 9);
  SmoothProfile(*twice, 13, 9);
  // Point 7 of the second pass, from the first pass's values (hand sum).
  double w[] = {1, 8, 28, 56, 70, 56, 28, 8, 1}, s = 0;
  // The nine weights sum to 256 and cover points 3 to 11, centred on 7. The first pass's values
  // are narrowed to float before weighting.
  for (int j = 0; j < 9; ++j) s += w[j] * static_cast<float>((*once)[3 + j].v);
  EXPECT_NEAR((*twice)[7].v, s / 256, 1e-3);
}

TEST(Smoothing, ProfilesShorterThanTheFilterAreRefused) {
  for (int L : {5, 7, 9}) {
    auto y = Cells({1, 2, 40, 3});
    // One point short of the filter is refused, and the peak of 40 must stay untouched.
    EXPECT_FALSE(SmoothProfile(*y, L - 1, L));
    EXPECT_EQ((*y)[3].v, 40.0);
  }
  auto y = Cells(kPeak);
  EXPECT_FALSE(SmoothProfile(*y, 13, 6));
  EXPECT_FALSE(SmoothProfile(*y, 0, 5));
  // Exactly nine points: only point 5 changes under the 9-point filter.
  auto nine = Cells({1, 1, 1, 1, 257, 1, 1, 1, 1});
  ASSERT_TRUE(SmoothProfile(*nine, 9, 9));
  // The eight neighbours of 1 weigh 186 together, so (186 + 70 * 257) / 256 = 71.
  EXPECT_NEAR((*nine)[5].v, (256 + 70 * 257.0 - 70) / 256, 1e-4);
  EXPECT_EQ((*nine)[4].v, 1.0);
  EXPECT_EQ((*nine)[6].v, 1.0);
}

// A number that is no filter length gives 0, while text that is not a number, or an empty answer,
// gives -1. A comma is accepted as decimal point even though the separator passed is ".".
TEST(Smoothing, AnswersToTheLengthQuestion) {
  struct {
    const char* answer;
    int L;
  } cases[] = {{"5", 5},  {"7", 7},  {"9", 9},  {"9.0", 9}, {" 7 points", -1}, {"5.0", 5},
               {"8", 0},  {"", -1}, {"x", -1}, {"5.5", 0}, {"7,0", 7},         {"9,", -1}};
  for (const auto& c : cases) EXPECT_EQ(SmoothingLengthFromAnswer(c.answer, "."), c.L) << c.answer;
}

}  // namespace
}  // namespace torvel
