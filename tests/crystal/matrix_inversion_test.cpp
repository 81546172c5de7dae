#include "crystal/matrix_inversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace torvel {
namespace {

// A matrix given row by row, packed column after column from index 1.
template <class Real>
std::vector<Real> Pack(int n, std::initializer_list<double> rows) {
  std::vector<Real> a(n * n + 1, Real(0));
  int q = 0;
  for (double v : rows) {
    const int i = q / n + 1, j = q % n + 1;
    a[n * (j - 1) + i] = static_cast<Real>(v);
    ++q;
  }
  return a;
}

template <class Real>
class InvertMatrixTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(InvertMatrixTest, Precisions);

TYPED_TEST(InvertMatrixTest, IdentityComesBackUnchanged) {
  using Real = TypeParam;
  auto a = Pack<Real>(3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  const auto orig = a;
  std::vector<int> l(4, 0), m(4, 0);
  Real d = -7;
  ASSERT_EQ(InvertMatrix(std::span<Real>(a), 3, d, l, m), InvertResult::Ok);
  EXPECT_EQ(d, Real(1));
  for (int q = 1; q <= 9; ++q) EXPECT_EQ(a[q], orig[q]);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(l[k], k);
    EXPECT_EQ(m[k], k);
  }
}

TYPED_TEST(InvertMatrixTest, LargestElementOffTheDiagonal) {
  using Real = TypeParam;
  auto a = Pack<Real>(2, {0, 1, 1, 0});
  std::vector<int> l(3, 0), m(3, 0);
  Real d = 0;
  ASSERT_EQ(InvertMatrix(std::span<Real>(a), 2, d, l, m), InvertResult::Ok);
  EXPECT_EQ(d, Real(-1));
  EXPECT_EQ(l[1], 2);
  EXPECT_EQ(m[1], 1);
  const auto want = Pack<Real>(2, {0, 1, 1, 0});
  for (int q = 1; q <= 4; ++q) EXPECT_EQ(a[q], want[q]) << q;
}

// An unsymmetric matrix, so the column-after-column layout matters: the
// inverse is the adjugate over the determinant 26 (by hand; numpy agrees,
// tests/oracles/calibration.py).
TYPED_TEST(InvertMatrixTest, UnsymmetricMatrixAndDeterminant) {
  using Real = TypeParam;
  auto a = Pack<Real>(3, {2, 1, 0, 0, 3, 4, 5, 0, 1});
  std::vector<int> l(4, 0), m(4, 0);
  Real d = 0;
  ASSERT_EQ(InvertMatrix(std::span<Real>(a), 3, d, l, m), InvertResult::Ok);
  EXPECT_NEAR(d, 26.0, 1e-5);
  const auto want = Pack<double>(3, {3, -1, 4, 20, 2, -8, -15, 5, 6});
  for (int q = 1; q <= 9; ++q) EXPECT_NEAR(a[q], want[q] / 26.0, 1e-6) << q;
}

TYPED_TEST(InvertMatrixTest, OrderOne) {
  using Real = TypeParam;
  std::vector<Real> a = {0, 4};
  std::vector<int> l(2, 0), m(2, 0);
  Real d = 0;
  ASSERT_EQ(InvertMatrix(std::span<Real>(a), 1, d, l, m), InvertResult::Ok);
  EXPECT_EQ(a[1], Real(0.25));
  EXPECT_EQ(d, Real(4));
}

TYPED_TEST(InvertMatrixTest, ZeroRowIsSingularAtTheStepWithNoPivotLeft) {
  using Real = TypeParam;
  auto a = Pack<Real>(3, {1, 2, 3, 0, 0, 0, 4, 5, 6});
  std::vector<int> l(4, 99), m(4, 99);
  Real d = 5;
  EXPECT_EQ(InvertMatrix(std::span<Real>(a), 3, d, l, m), InvertResult::Singular);
  EXPECT_EQ(d, Real(0));
  EXPECT_EQ(l[3], 3);  // step 3 was reached: its pivot search ran
}

TYPED_TEST(InvertMatrixTest, NonFiniteInputIsRefusedUntouched) {
  using Real = TypeParam;
  auto a = Pack<Real>(2, {1, 2, 3, std::numeric_limits<double>::quiet_NaN()});
  const auto orig = a;
  std::vector<int> l(3, 0), m(3, 0);
  Real d = 5;
  EXPECT_EQ(InvertMatrix(std::span<Real>(a), 2, d, l, m), InvertResult::NonFinite);
  EXPECT_EQ(d, Real(0));
  for (int q = 1; q <= 3; ++q) EXPECT_EQ(a[q], orig[q]);
}

TYPED_TEST(InvertMatrixTest, OrderAndArraySizesAreChecked) {
  using Real = TypeParam;
  std::vector<Real> a(5, Real(1));
  std::vector<int> l(3, 0), m(3, 0);
  Real d = 5;
  EXPECT_EQ(InvertMatrix(std::span<Real>(a), 0, d, l, m), InvertResult::BadOrder);
  EXPECT_EQ(InvertMatrix(std::span<Real>(a), 3, d, l, m), InvertResult::BadOrder);
  EXPECT_EQ(d, Real(0));
}

// A pivot whose inverse leaves single precision, and a determinant beyond
// single precision: the double routine (used by the calibration) holds both.
TEST(InvertMatrixRange, SinglePrecisionLimits) {
  std::vector<int> l(4, 0), m(4, 0);
  std::vector<float> tiny = {0, 1e-39f};
  float df = 0;
  EXPECT_EQ(InvertMatrix(std::span<float>(tiny), 1, df, l, m), InvertResult::NonFinite);
  std::vector<double> tinyd = {0, 1e-39};
  double dd = 0;
  EXPECT_EQ(InvertMatrix(std::span<double>(tinyd), 1, dd, l, m), InvertResult::Ok);
  EXPECT_NEAR(tinyd[1], 1e39, 1e33);

  // diag(1e15, 1e15, 1e15): the third pivot goes into a spare factor, and the
  // product 1e45 is still beyond single precision; the inverse is sound.
  auto big = Pack<float>(3, {1e15, 0, 0, 0, 1e15, 0, 0, 0, 1e15});
  EXPECT_EQ(InvertMatrix(std::span<float>(big), 3, df, l, m), InvertResult::Ok);
  EXPECT_TRUE(std::isinf(df));
  EXPECT_FLOAT_EQ(big[1], 1e-15f);
  auto bigd = Pack<double>(3, {1e15, 0, 0, 0, 1e15, 0, 0, 0, 1e15});
  EXPECT_EQ(InvertMatrix(std::span<double>(bigd), 3, dd, l, m), InvertResult::Ok);
  EXPECT_NEAR(dd, 1e45, 1e31);
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

// The calibration's cubic normal matrix for 11 silicon couples (tests/
// oracles/calibration.py): raw channel powers up to 4663^6 make it ill-conditioned
// (condition about 5e23) and its determinant, 3.35e40, has no single-
// precision value. In double the same elimination gives the couples back.
TEST(InvertMatrixRange, CalibrationNormalMatrixInDouble) {
  const double tth[] = {28.4423, 47.3028, 56.1205, 69.1301,  76.3768, 88.0263,
                        94.9479, 106.7152, 114.0876, 127.5412, 136.8898};
  const double ch[] = {1020.81, 1648.49, 1943.13, 2379.02, 2622.35, 3014.18,
                       3247.32, 3644.11, 3892.91, 4347.17, 4662.87};
  std::vector<double> n(17, 0.0), b(5, 0.0);
  std::vector<float> nf(17, 0.0f);
  for (int i = 0; i < 11; ++i)
    for (int j = 1; j <= 4; ++j) {
      b[j] += std::pow(ch[i], j - 1) * tth[i];
      for (int k = 1; k <= 4; ++k) n[4 * (k - 1) + j] += std::pow(ch[i], j + k - 2);
    }
  for (int q = 1; q <= 16; ++q) nf[q] = static_cast<float>(n[q]);
  std::vector<int> l(5, 0), m(5, 0);
  double d = 0;
  ASSERT_EQ(InvertMatrix(std::span<double>(n), 4, d, l, m), InvertResult::Ok);
  EXPECT_NEAR(d, 3.35e40, 0.01e40);
  double a[5] = {};
  for (int j = 1; j <= 4; ++j)
    for (int k = 1; k <= 4; ++k) a[j] += n[4 * (k - 1) + j] * b[k];
  for (int i = 0; i < 11; ++i) {
    const double fit = a[1] + a[2] * ch[i] + a[3] * ch[i] * ch[i] + a[4] * std::pow(ch[i], 3);
    EXPECT_NEAR(fit, tth[i], 0.001) << i;
  }
  float df = 0;
  InvertMatrix(std::span<float>(nf), 4, df, l, m);
  EXPECT_TRUE(std::isinf(df)) << df;
}

// Pivots are judged against the matrix's own scale: a normal matrix that is
// singular up to rounding is refused whatever the units of its parameters,
// and a well-posed one is inverted however badly its columns are scaled.
TYPED_TEST(InvertMatrixTest, RelativePivotTolerance) {
  using Real = TypeParam;
  const double tol = sizeof(Real) == 4 ? kNormalPivotTolSingle : kNormalPivotTolDouble;
  const double eps = sizeof(Real) == 4 ? 1e-6 : 1e-13;  // below tol, above 0
  struct Case {
    double s1, s2;  // column scales
    double e;       // departure from singularity
    InvertResult want;
  };
  const Case cases[] = {{1, 1, eps, InvertResult::Singular},
                        {1e-3, 1e4, eps, InvertResult::Singular},
                        {1e-3, 1e4, 0.1, InvertResult::Ok},
                        {1, 1, 0.1, InvertResult::Ok}};
  for (const Case& c : cases) {
    // D·[[1, 1], [1, 1 + e]]·D with D = diag(s1, s2).
    auto a = Pack<Real>(2, {c.s1 * c.s1, c.s1 * c.s2, c.s1 * c.s2, c.s2 * c.s2 * (1 + c.e)});
    auto plain = a;
    std::vector<int> l(3, 0), m(3, 0);
    Real d = 0;
    EXPECT_EQ(InvertMatrix(std::span<Real>(a), 2, d, l, m, tol), c.want) << c.s1 << " " << c.e;
    // Without a tolerance only an exact 0 is singular.
    EXPECT_EQ(InvertMatrix(std::span<Real>(plain), 2, d, l, m), InvertResult::Ok);
  }
}

}  // namespace
}  // namespace torvel
