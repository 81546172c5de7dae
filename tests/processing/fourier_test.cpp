#include "processing/fourier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "processing/fourier_oracle.h"
#include "support/real_data.h"

namespace torvel {
namespace {

std::unique_ptr<PointCells> Cells(const std::vector<float>& v) {
  auto c = std::make_unique<PointCells>();
  for (std::size_t i = 0; i < v.size(); ++i) (*c)[i + 1] = Cell(v[i]);
  return c;
}

std::vector<float> Ramp(int n) {
  std::vector<float> v;
  for (int i = 1; i <= n; ++i) v.push_back(static_cast<float>(i));
  return v;
}

TEST(Fourier, CoefficientCounts) {
  // One coefficient per frequency 0..N/2.
  const int cases[][2] = {{8000, 4001}, {7999, 4000}, {501, 251}, {8, 5}, {7, 4}, {5, 3}, {2, 2}};
  for (const auto& c : cases) EXPECT_EQ(DftCoefficientCount(c[0]), c[1]) << c[0];
}

// Coefficients of 1..N by hand (tests/oracles/processing.py prints them):
// A(1) = (N + 1) / 2, A(k) = -1/2 for k > 1,
// B(k) = cot(pi (k-1) / N) / 2 (B(K) = 0 for even N).
TEST(Fourier, CoefficientsOfARamp) {
  DftData d;
  RunDft(d, *Cells(Ramp(7)), 7, 1);
  const double a7[] = {4, -0.5, -0.5, -0.5}, b7[] = {0, 1.038261, 0.398737, 0.114122};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(d.DftA[k], a7[k - 1], 1e-6) << k;
    EXPECT_NEAR(d.DftB[k], b7[k - 1], 1e-6) << k;
  }
  EXPECT_EQ(d.DftA[5], 0.0);
  EXPECT_FLOAT_EQ(d.DftM, 4.5f);
  RunDft(d, *Cells(Ramp(8)), 8, 1);
  const double b8[] = {0, 1.207107, 0.5, 0.207107, 0};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_NEAR(d.DftA[k], k == 1 ? 4.5 : -0.5, 1e-6) << k;
    EXPECT_NEAR(d.DftB[k], b8[k - 1], 1e-6) << k;
  }
  EXPECT_FLOAT_EQ(d.CoefYMin, -0.5f);
  EXPECT_FLOAT_EQ(d.CoefYMax, 4.5f);
}

// Without filtering the inverse gives the profile back for every kind of
// point count: N = 8 (even: the half-frequency term once), N = 5 (N = 1 mod
// 4), N = 7 (3 mod 4), and longer profiles of both parities.
TEST(Fourier, RoundTripGivesTheProfileBack) {
  for (int n : {2, 3, 5, 7, 8, 64, 999, 1000}) {
    std::vector<float> y;
    for (int i = 1; i <= n; ++i)
      y.push_back(static_cast<float>(100 + 50 * std::sin(i * 0.3) + (i % 7) * 3 +
                                     2000 * std::exp(-0.5 * std::pow((i - n / 3.0) / 2.0, 2))));
    DftData d;
    RunDft(d, *Cells(y), n, 2);
    ComputeInverseDft(d);
    EXPECT_TRUE(d.hasInverse);
    // Single-precision accumulation: within 1e-5 of the largest value.
    float top = 0;
    for (float v : y) top = std::max(top, std::fabs(v));
    for (int i = 1; i <= n; ++i) ASSERT_NEAR(d.DftY[i], y[i - 1], 1e-5 * top) << n << " " << i;
  }
  DftData d;
  RunDft(d, *Cells(Ramp(8)), 8, 1);
  ComputeInverseDft(d);
  for (int i = 1; i <= 8; ++i) EXPECT_NEAR(d.DftY[i], i, 1e-5);
  RunDft(d, *Cells(Ramp(5)), 5, 1);
  ComputeInverseDft(d);
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR(d.DftY[i], i, 1e-5);
}

// A scan of n points: background, peaks of several widths and counting
// noise, whole counts up to about 20000.
std::vector<float> Scan(int n) {
  std::vector<float> y;
  unsigned seed = 12345;
  for (int i = 1; i <= n; ++i) {
    double v = 150 + 80 * std::exp(-i / (0.3 * n + 1));
    for (int p = 1; p <= 9; ++p) {
      const double c = n * p / 10.0, w = 0.5 + 0.004 * n * (p % 3 + 1) / 10;
      v += (2000.0 * p) / (1 + std::pow((i - c) / w, 2));
    }
    seed = seed * 1103515245u + 12345u;
    v += std::sqrt(v) * (static_cast<double>((seed >> 16) % 2001) / 1000 - 1);
    y.push_back(static_cast<float>(std::floor(v)));
  }
  return y;
}

// The FFT gives the direct sums' coefficients within 1e-9 of the largest
// coefficient, and (after a filter) their inverse within 1e-5 of the
// profile's largest value: every N up to 64 (odd, even, the short ones the
// filter refuses) and longer lengths of every kind, primes included.
void ExpectAsDirectSums(const std::vector<float>& y, float p) {
  const int n = static_cast<int>(y.size()), K = DftCoefficientCount(n);
  auto d = std::make_unique<DftData>();
  RunDft(*d, *Cells(y), n, 1);
  const test::DirectCoefficients want = test::DirectDft(y);
  double top = 0;
  for (int k = 1; k <= K; ++k) top = std::max({top, std::fabs(want.a[k]), std::fabs(want.b[k])});
  for (int k = 1; k <= K; ++k) {
    ASSERT_NEAR(d->DftA[k], want.a[k], 1e-9 * top) << "N " << n << " k " << k;
    ASSERT_NEAR(d->DftB[k], want.b[k], 1e-9 * top) << "N " << n << " k " << k;
  }
  EXPECT_EQ(d->DftA[K + 1], 0.0);
  EXPECT_EQ(d->DftB[1], 0.0);
  // The inverse of the filtered coefficients (unfiltered below 16 points),
  // against the direct inverse of the same coefficients.
  if (FilterCoefficients(*d, p) == FilterOutcome::Damped) {
    ASSERT_GE(n, 16);
  }
  const std::vector<double> a(d->DftA.begin(), d->DftA.begin() + K + 1),
      b(d->DftB.begin(), d->DftB.begin() + K + 1);
  ComputeInverseDft(*d);
  const std::vector<float> back = test::DirectInverse(a, b, n);
  float ymax = 0;
  for (float v : y) ymax = std::max(ymax, std::fabs(v));
  for (int j = 1; j <= n; ++j)
    ASSERT_NEAR(d->DftY[j], back[j - 1], 1e-5 * ymax) << "N " << n << " j " << j;
}

TEST(Fourier, FftGivesTheDirectSums) {
  for (int n = 2; n <= 64; ++n) ExpectAsDirectSums(Scan(n), 2);
  for (int n : {97, 100, 255, 256, 501, 999, 1000, 1024, 2047, 4001, 4096, 6561, 7919, 7999, 8000})
    ExpectAsDirectSums(Scan(n), n % 2 ? 3.5f : 1);
}

// The 4001-point scan SiC_Zn.dat, read in place: transform, filter p = 2,
// inverse.
TEST(Fourier, RealScanGivesTheDirectSums) {
  const std::string path = std::string(TORVEL_SHARED_DIR) + "/data/real/SiC_Zn.dat";
  TORVEL_REQUIRE_REAL_DATA(path);
  std::ifstream in(path);
  ASSERT_TRUE(in);
  std::vector<float> y;
  std::string line;
  while (std::getline(in, line)) {
    const char* p = line.data();
    const char* end = p + line.size();
    float x = 0, v = 0;
    auto r = std::from_chars(p, end, x);
    if (r.ec != std::errc()) continue;
    p = r.ptr;
    while (p < end && *p == ' ') ++p;
    if (std::from_chars(p, end, v).ec == std::errc()) y.push_back(v);
  }
  ASSERT_EQ(y.size(), 4001u);
  ExpectAsDirectSums(y, 2);
}

// A report is passed on only 50 ms after the last one passed on (the first
// 50 ms after the start), whatever the number of steps.
TEST(Fourier, ProgressIsThrottledToFiftyMilliseconds) {
  using namespace std::chrono;
  steady_clock::time_point t{};
  std::vector<double> shown;
  DftProgress report = ThrottledProgress([&](double e) { shown.push_back(e); }, milliseconds(50),
                                         [&] { return t; });
  for (int i = 1; i <= 12; ++i) {
    t += milliseconds(10);
    report(i);
  }
  EXPECT_EQ(shown, (std::vector<double>{5, 10}));
}

TEST(Fourier, ConstantProfile) {
  DftData d;
  RunDft(d, *Cells(std::vector<float>(10, 37.5f)), 10, 1);
  EXPECT_NEAR(d.DftA[1], 37.5, 1e-9);
  for (int k = 2; k <= 6; ++k) {
    EXPECT_NEAR(d.DftA[k], 0, 1e-9);
    EXPECT_NEAR(d.DftB[k], 0, 1e-9);
  }
  ComputeInverseDft(d);
  for (int i = 1; i <= 10; ++i) EXPECT_NEAR(d.DftY[i], 37.5, 1e-4);
}

// A filtered example: N = 63, y = round3(100 + 1000 / (1 + ((j - 32) / 2)^2)
// + 10 (-1)^j); K = 32, k0 = 26, w = 3. Outputs: tests/oracles/processing.py
// (an exact-angle FFT; the program's single-precision angle step and sums stay
// within 2e-4 of it).
TEST(Fourier, FilteredExample) {
  std::vector<float> y;
  for (int j = 1; j <= 63; ++j) {
    const double v = 100 + 1000 / (1 + std::pow((j - 32) / 2.0, 2)) + 10 * (j % 2 ? -1 : 1);
    y.push_back(static_cast<float>(std::round(v * 1000) / 1000));
  }
  const int at[] = {1, 2, 16, 31, 32, 33, 63};
  struct {
    float p;
    double want[7];
  } cases[] = {
      {1, {95.6857, 109.9505, 115.3774, 904.0712, 1095.6843, 904.0712, 95.6857}},
      {3, {96.3504, 108.1661, 115.7645, 906.0247, 1093.3741, 906.0247, 96.3504}},
  };
  for (const auto& c : cases) {
    DftData d;
    RunDft(d, *Cells(y), 63, 1);
    const double a25 = d.DftA[25], a26 = d.DftA[26], a32 = d.DftA[32];
    ASSERT_EQ(FilterCoefficients(d, c.p), FilterOutcome::Damped);
    EXPECT_EQ(d.DftA[25], a25);  // below k0: untouched
    if (c.p == 1) {
      EXPECT_NEAR(d.DftA[26] / a26, 0.894839, 1e-6);  // exp(-(1/3)^2)
      EXPECT_NEAR(d.DftA[32] / a32, 0.004320, 1e-6);  // exp(-(7/3)^2)
    }
    ComputeInverseDft(d);
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(d.DftY[at[k]], c.want[k], 1e-3) << c.p << " " << at[k];
  }
}

TEST(Fourier, FilterIsCumulativeAndZeroChangesNothing) {
  std::vector<float> y;
  for (int j = 1; j <= 501; ++j) y.push_back(static_cast<float>(j % 13));
  DftData d;
  RunDft(d, *Cells(y), 501, 1);
  const std::vector<double> a = d.DftA;
  EXPECT_EQ(FilterCoefficients(d, 0), FilterOutcome::Unchanged);
  EXPECT_EQ(d.DftA, a);
  // N = 501: DftM 251.5, k0 194.4615, w 29; k = 194 has t = 1.
  ASSERT_EQ(FilterCoefficients(d, 2), FilterOutcome::Damped);
  ASSERT_EQ(FilterCoefficients(d, 2), FilterOutcome::Damped);
  EXPECT_EQ(d.DftA[193], a[193]);
  const double q = 29 / 2.0;
  EXPECT_NEAR(d.DftA[194] / a[194], std::exp(-2 * std::pow(1 / q, 2)), 1e-9);
  EXPECT_NEAR(d.DftA[230] / a[230], std::exp(-2 * std::pow(std::round(230 - 193.4615) / q, 2)), 1e-9);
  EXPECT_FLOAT_EQ(d.FilterParam, 2);
}

TEST(Fourier, ShortProfilesCannotBeFiltered) {
  DftData d;
  RunDft(d, *Cells(Ramp(15)), 15, 1);
  const std::vector<double> a = d.DftA;
  EXPECT_EQ(FilterCoefficients(d, 1), FilterOutcome::TooShort);
  EXPECT_EQ(d.DftA, a);
  RunDft(d, *Cells(Ramp(16)), 16, 1);
  EXPECT_EQ(FilterCoefficients(d, 1), FilterOutcome::Damped);
}

TEST(Fourier, FilterParameterAnswers) {
  struct {
    const char* answer;
    FilterAnswer a;
    float p;
  } cases[] = {{"0", FilterAnswer::Ok, 0},           {"9", FilterAnswer::Ok, 9},
               {"2.5", FilterAnswer::Ok, 2.5f},      {"2,5", FilterAnswer::Ok, 2.5f},
               {"", FilterAnswer::Ok, 0},            {"x", FilterAnswer::NotANumber, 0},
               {"2 5", FilterAnswer::NotANumber, 0}, {"9.5", FilterAnswer::OutOfRange, 0},
               {"-1", FilterAnswer::OutOfRange, 0},  {"10", FilterAnswer::OutOfRange, 0}};
  for (const auto& c : cases) {
    float p = -7;
    EXPECT_EQ(ReadFilterParam(c.answer, ".", p), c.a) << c.answer;
    if (c.a == FilterAnswer::Ok) {
      EXPECT_FLOAT_EQ(p, c.p) << c.answer;
    }
  }
}

TEST(Fourier, ProgressLineMovesEveryTwentySteps) {
  std::vector<double> ends;
  DftData d;
  RunDft(d, *Cells(Ramp(100)), 100, 1, [&](double e) { ends.push_back(e); });
  // K = 51: coefficients 20 and 40.
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0], 969);  // whole(2470 * 20 / 51) = whole(968.6)
  ends.clear();
  ComputeInverseDft(d, [&](double e) { ends.push_back(e); });
  ASSERT_EQ(ends.size(), 5u);
  EXPECT_DOUBLE_EQ(ends[0], 494);  // 2470 * 20 / 100
}

}  // namespace
}  // namespace torvel
