/*
 * Checks the cell conversions against an independent double-precision inverse of the metric
 * tensor, against worked cells and at their limits. Cells travel as arrays with lengths in 1 to 3
 * and cosines, not angles, in 4 to 6. The parameterised test takes a direct cell to its
 * reciprocal, from there to the Q coefficients, and also back to the direct cell. The worked
 * examples follow the same order, because the Q coefficients are built from the reciprocal cell.
 * The last tests cover input without a result and the refusals.
 */
#include "crystal/cell_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace torvel {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

CellArray Cell6(double a, double b, double c, double ca, double cb, double cg) {
  CellArray x{};
  x[1] = static_cast<float>(a);
  x[2] = static_cast<float>(b);
  x[3] = static_cast<float>(c);
  x[4] = static_cast<float>(ca);
  x[5] = static_cast<float>(cb);
  x[6] = static_cast<float>(cg);
  return x;
}

// The tolerance is relative above 1 and absolute below it, so a cosine of 0 can still be compared.
// With tol 2e-6 a length of 12.9929 may differ by 2.6e-5, a cosine of 0 by 2e-6. A tol of 0
// demands equality.
void ExpectCell(const CellArray& got, const CellArray& want, double tol) {
  for (int q = 1; q <= 6; ++q)
    EXPECT_NEAR(got[q], want[q], tol * std::max(1.0, std::fabs(double(want[q])))) << q;
}

// An independent reference: the reciprocal metric tensor G* = G^-1 of the
// direct metric tensor, in double precision.
struct Metric {
  double g[3][3];
  Metric(const CellArray& d) {
    const double a[3] = {d[1], d[2], d[3]};
    // Entry 6 (gamma) joins a and b, entry 5 (beta) a and c, entry 4 (alpha) b and c.
    const double cosv[3][3] = {{1, d[6], d[5]}, {d[6], 1, d[4]}, {d[5], d[4], 1}};
    double m[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] = a[i] * a[j] * cosv[i][j];
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // Taking the two other rows and columns in cyclic order gives each cofactor its sign, so
        // no explicit -1 is needed. Rows come from j and columns from i, which is the transpose
        // the inverse needs.
        const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
        g[i][j] = (m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1]) / det;
      }
  }
  CellArray Reciprocal() const {
    // The diagonal of G* holds the squared reciprocal lengths; an off-diagonal term divided by its
    // two lengths is the cosine.
    const double as = std::sqrt(g[0][0]), bs = std::sqrt(g[1][1]), cs = std::sqrt(g[2][2]);
    return Cell6(as, bs, cs, g[1][2] / (bs * cs), g[0][2] / (as * cs), g[0][1] / (as * bs));
  }
  // The quadratic form of h k l with G* is 1/d²; for a cubic cell with a = 4, 1 0 0 gives 1/16.
  double InvD2(int h, int k, int l) const {
    const int v[3] = {h, k, l};
    double s = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) s += v[i] * g[i][j] * v[j];
    return s;
  }
};

// Every crystal system, direct cell as the cell OK builds it.
struct SystemCase {
  const char* name;
  CellArray direct;
};
// The case's name in test listings and failure reports, not its raw bytes.
void PrintTo(const SystemCase& c, std::ostream* os) { *os << c.name; }

class CellSystems : public ::testing::TestWithParam<SystemCase> {};

TEST_P(CellSystems, ReciprocalQuadraticFormAndBack) {
  const CellArray& direct = GetParam().direct;
  const Metric metric(direct);
  CellArray recip{}, q{}, back{};
  ASSERT_EQ(ConvertCell(direct, recip, CellForm::OtherCell), CellResult::Ok);
  ExpectCell(recip, metric.Reciprocal(), 2e-6);
  ASSERT_EQ(ConvertCell(recip, q, CellForm::QCoef), CellResult::Ok);
  // Q = 25 / d^2 for every triplet.
  for (int h = -2; h <= 2; ++h)
    for (int k = -2; k <= 2; ++k)
      for (int l = 0; l <= 2; ++l)
        EXPECT_NEAR(QValue(h, k, l, q), 25.0 * metric.InvD2(h, k, l),
                    1e-5 * 25.0 * metric.InvD2(h, k, l) + 1e-6)
            << h << k << l;
  // The relations are their own inverse.
  ASSERT_EQ(ConvertCell(recip, back, CellForm::OtherCell), CellResult::Ok);
  ExpectCell(back, direct, 2e-6);
}

// gtest builds the test names from the case names, so these must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    AllSystems, CellSystems,
    ::testing::Values(
        SystemCase{"triclinic", Cell6(5.5, 6.5, 7.5, std::cos(80 * kDeg), std::cos(100 * kDeg),
                                      std::cos(110 * kDeg))},
        SystemCase{"monoclinic", Cell6(5, 6, 7, 0, std::cos(100 * kDeg), 0)},
        SystemCase{"orthorhombic", Cell6(5.4, 6.3, 7.2, 0, 0, 0)},
        SystemCase{"tetragonal", Cell6(4.5932, 4.5932, 2.9592, 0, 0, 0)},
        SystemCase{"hexagonal", Cell6(4.7589, 4.7589, 12.9929, 0, 0, -0.5)},
        SystemCase{"cubic", Cell6(5.431, 5.431, 5.431, 0, 0, 0)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Worked cells and the edge cases of the conversions; the angles are those of
// tests/oracles/cell_refinement.py (a = 4: Q = 3 x 1.5625 = 1/16 per index²).
TEST(CellConversions, CubicWorkedExample) {
  CellArray recip{}, q{};
  ASSERT_EQ(ConvertCell(Cell6(4, 4, 4, 0, 0, 0), recip, CellForm::OtherCell), CellResult::Ok);
  ExpectCell(recip, Cell6(0.25, 0.25, 0.25, 0, 0, 0), 1e-7);
  ASSERT_EQ(ConvertCell(recip, q, CellForm::QCoef), CellResult::Ok);
  // 25 x 0.25² = 1.5625.
  ExpectCell(q, Cell6(1.5625, 1.5625, 1.5625, 0, 0, 0), 1e-7);
  struct Line {
    int h, k, l;
    float tth;
  };
  for (const Line& r : {Line{1, 0, 0, 22.2056f}, Line{1, 1, 0, 31.6065f},
                        Line{1, 1, 1, 38.9677f}, Line{2, 0, 0, 45.3049f}}) {
    // As Q = 25/d², sin theta = lambda x sqrt(Q) / 10. For 1 1 0, Q is 3.125 and the sine 0.27233,
    // so 2-theta is 31.6065.
    const auto t = TwoThetaFromQ(QValue(r.h, r.k, r.l, q), 1.54056f);
    ASSERT_TRUE(t.has_value());
    EXPECT_NEAR(*t, r.tth, 1e-4f) << r.h << r.k << r.l;
  }
}

TEST(CellConversions, HexagonalWorkedExample) {
  CellArray recip{}, q{};
  ASSERT_EQ(ConvertCell(Cell6(3, 3, 5, 0, 0, -0.5), recip, CellForm::OtherCell), CellResult::Ok);
  EXPECT_NEAR(recip[1], 0.3849002f, 1e-7f);  // 2/(3 sqrt 3)
  EXPECT_NEAR(recip[2], 0.3849002f, 1e-7f);
  EXPECT_NEAR(recip[3], 0.2f, 1e-7f);
  // The reciprocal gamma is 180 - 120 = 60 degrees, hence the change of sign.
  EXPECT_NEAR(recip[6], 0.5f, 1e-7f);
  ASSERT_EQ(ConvertCell(recip, q, CellForm::QCoef), CellResult::Ok);
  EXPECT_NEAR(q[1], 100.0f / 27, 1e-6f);
  EXPECT_NEAR(q[2], 100.0f / 27, 1e-6f);
  EXPECT_NEAR(q[3], 1.0f, 1e-6f);
  // The cross coefficient already holds the factor 2: 25 x 2 x (4/27) x 0.5 = 100/27.
  EXPECT_NEAR(q[6], 100.0f / 27, 1e-6f);
  EXPECT_NEAR(*TwoThetaFromQ(QValue(1, 0, 0, q), 1.54056f), 34.4927f, 1e-4f);
  EXPECT_NEAR(*TwoThetaFromQ(QValue(0, 0, 1, q), 1.54056f), 17.7241f, 1e-4f);
  EXPECT_NEAR(*TwoThetaFromQ(QValue(1, 1, 0, q), 1.54056f), 61.7972f, 1e-4f);
}

TEST(CellConversions, MonoclinicWorkedExample) {
  const CellArray direct = Cell6(5, 6, 7, 0, std::cos(100 * kDeg), 0);
  CellArray recip{}, back{};
  ASSERT_EQ(ConvertCell(direct, recip, CellForm::OtherCell), CellResult::Ok);
  // a* = 1/(5 sin 100°) = 0.2030853, and the cosine of beta turns positive because beta* is 80
  // degrees.
  ExpectCell(recip, Cell6(0.2030853, 0.1666667, 0.1450609, 0, 0.1736482, 0), 1e-7);
  ASSERT_EQ(ConvertCell(recip, back, CellForm::OtherCell), CellResult::Ok);
  ExpectCell(back, Cell6(5, 6, 7, 0, -0.1736482, 0), 1e-6);
}

TEST(CellConversions, TwoThetaAtTheEndOfTheRange) {
  // 1 x sqrt(100) / 10 is exactly 1; the next line's slightly larger Q pushes the sine above 1 and
  // has no angle.
  EXPECT_EQ(TwoThetaFromQ(100.0f, 1.0f), 180.0f);  // sin theta exactly 1
  EXPECT_FALSE(TwoThetaFromQ(100.0001f, 1.0f).has_value());
  EXPECT_FALSE(TwoThetaFromQ(-1.0f, 1.0f).has_value());
  EXPECT_FALSE(TwoThetaFromQ(std::nanf(""), 1.0f).has_value());
  EXPECT_FALSE(TwoThetaFromQ(1.0f, INFINITY).has_value());
}

TEST(CellConversions, CellsWithoutVolumeAreRefusedAndTargetKept) {
  struct Bad {
    CellArray cell;
    CellResult why;
  };
  // The volume term is 1 - ca² - cb² - cg² + 2 ca cb cg. Three cosines of -0.5 give 1 - 0.75 -
  // 0.25 = 0, and 0.9, 0.9, -0.9 give -2.888.
  const Bad bad[] = {
      {Cell6(0, 5, 5, 0, 0, 0), CellResult::NoVolume},              // a length 0
      {Cell6(5, -5, 5, 0, 0, 0), CellResult::NoVolume},             // a negative length
      {Cell6(5, 5, 5, 1, 0, 0), CellResult::NoVolume},              // alpha 0 degrees
      {Cell6(5, 5, 5, 0, -1, 0), CellResult::NoVolume},             // beta 180 degrees
      {Cell6(5, 5, 5, -0.5, -0.5, -0.5), CellResult::NoVolume},     // 120/120/120: no volume
      {Cell6(5, 5, 5, 0.9, 0.9, -0.9), CellResult::NoVolume},       // volume term negative
      {Cell6(5, 5, std::nan(""), 0, 0, 0), CellResult::NotFinite},  // no number
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(CheckCell(b.cell), b.why);
    // Recognisable values show that a refused conversion writes nothing to its target.
    CellArray target = Cell6(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(ConvertCell(b.cell, target, CellForm::OtherCell), b.why);
    ExpectCell(target, Cell6(1, 2, 3, 4, 5, 6), 0);
  }
  CellArray target{};
  // The cell itself is valid, so only the mode can cause the refusal.
  EXPECT_EQ(ConvertCell(Cell6(4, 4, 4, 0, 0, 0), target, static_cast<CellForm>(3)),
            CellResult::UnknownMode);
  EXPECT_EQ(ConvertCell(Cell6(INFINITY, 1, 1, 0, 0, 0), target, CellForm::QCoef),
            CellResult::NotFinite);
}

}  // namespace
}  // namespace torvel
