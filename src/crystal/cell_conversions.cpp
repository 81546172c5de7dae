/*
 * Turns a direct cell into its reciprocal cell or back, a reciprocal cell into the coefficients of
 * Q, and a Q into a 2-theta. To place a reflection of a direct cell, ConvertCell runs twice,
 * OtherCell and then QCoef, and its result goes through QValue and TwoThetaFromQ. The conversions
 * compute in double and round to single on storing, so they test their results for overflow as
 * well as their input.
 */
#include "crystal/cell_conversions.h"

#include <cmath>

namespace torvel {

CellResult CheckCell(const CellArray& p) {
  for (int q = 1; q <= 6; ++q)
    if (!std::isfinite(p[q])) return CellResult::NotFinite;
  for (int q = 1; q <= 3; ++q)
    if (!(p[q] > 0.0f)) return CellResult::NoVolume;
  for (int q = 4; q <= 6; ++q)
    if (!(std::fabs(p[q]) < 1.0f)) return CellResult::NoVolume;
  const double ca = p[4], cb = p[5], cg = p[6];
  // The squared volume of a cell with unit edges. It can be negative although each cosine is in
  // range: cosines 0.9, 0.9 and 0 give 1 - 0.81 - 0.81 = -0.62.
  const double v2 = 1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg;
  if (!(v2 > 0.0)) return CellResult::NoVolume;
  return CellResult::Ok;
}

CellResult ConvertCell(const CellArray& source, CellArray& target, CellForm form) {
  if (form == CellForm::OtherCell) {
    const CellResult ok = CheckCell(source);
    if (ok != CellResult::Ok) return ok;
    const double a = source[1], b = source[2], c = source[3];
    const double ca = source[4], cb = source[5], cg = source[6];
    const double v = std::sqrt(1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg);
    const double vol = b * a * c * v;
    const double sa = std::sqrt(1.0 - ca * ca);
    const double sb = std::sqrt(1.0 - cb * cb);
    const double sg = std::sqrt(1.0 - cg * cg);
    // Worked on as a copy, so a result that overflows leaves target untouched.
    CellArray t = target;
    t[1] = static_cast<float>(b * c * sa / vol);
    t[2] = static_cast<float>(c * a * sb / vol);
    t[3] = static_cast<float>(b * a * sg / vol);
    t[4] = static_cast<float>((cg * cb - ca) / (sg * sb));
    t[5] = static_cast<float>((cg * ca - cb) / (sg * sa));
    t[6] = static_cast<float>((ca * cb - cg) / (sb * sa));
    for (int q = 1; q <= 6; ++q)
      if (!std::isfinite(t[q])) return CellResult::NotFinite;  // beyond single precision
    target = t;
    return CellResult::Ok;
  }
  if (form == CellForm::QCoef) {
    for (int q = 1; q <= 6; ++q)
      if (!std::isfinite(source[q])) return CellResult::NotFinite;
    const double as = source[1], bs = source[2], cs = source[3];
    CellArray t = target;
    t[1] = static_cast<float>(25.0 * as * as);
    t[2] = static_cast<float>(25.0 * bs * bs);
    t[3] = static_cast<float>(25.0 * cs * cs);
    t[4] = static_cast<float>(bs * 50.0 * cs * source[4]);
    t[5] = static_cast<float>(as * 50.0 * cs * source[5]);
    t[6] = static_cast<float>(as * 50.0 * bs * source[6]);
    for (int q = 1; q <= 6; ++q)
      if (!std::isfinite(t[q])) return CellResult::NotFinite;
    target = t;
    return CellResult::Ok;
  }
  return CellResult::UnknownMode;
}

float QValue(double h, double k, double l, const CellArray& A) {
  double q = A[2] * k * k;
  q += A[1] * h * h;
  q += A[3] * l * l;
  q += A[4] * k * l;
  q += A[5] * h * l;
  q += A[6] * h * k;
  return static_cast<float>(q);
}

std::optional<float> TwoThetaFromQ(float Q, float lambda) {
  if (!std::isfinite(Q) || !std::isfinite(lambda) || Q < 0.0f) return std::nullopt;
  // Since Q = 25 / d², x is lambda / (2d), the sine of theta. Q = 25 at lambda = 1 gives x = 0.5,
  // theta = 30 and a 2-theta of 60.
  const float x = static_cast<float>(lambda * std::sqrt(0.01 * Q));
  if (x > 1.0f || x < -1.0f) return std::nullopt;
  const float c = static_cast<float>(std::sqrt(1.0 - static_cast<double>(x) * x));
  if (c == 0.0f) return 180.0f;
  return static_cast<float>(std::atan(static_cast<double>(x) / c) * 114.59156);
}

}  // namespace torvel
