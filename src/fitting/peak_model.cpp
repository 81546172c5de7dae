#include "fitting/peak_model.h"

#include <algorithm>
#include <cmath>

namespace torvel {
namespace {

// 2·sqrt(ln 2): the FWHM of the Gaussian exp(-(dx/s)^2) is s times this.
const double kFwhmPerSigma = 2.0 * std::sqrt(std::log(2.0));

// Adds peak b/6+1 to `value` and writes its six derivatives when it acts at
// abscissa x. Returns false, touching nothing, when the point lies beyond
// ten widths of the acting side.
inline bool AddPeak(float x, const float* p, int b, float& value, float* deriv) {
  const float dx = x - p[b + 1];
  const bool left = dx < 0.0f;
  float w = left ? p[b + 3] : p[b + 4];
  const float window = 10.0f * w;
  if (!(window >= std::fabs(dx))) return false;
  if (w <= 0.0f) w = 0.0001f;

  const float s = static_cast<float>(w / kFwhmPerSigma);
  const float c = static_cast<float>(2.0 / w);
  const float eta = left ? p[b + 5] : p[b + 6];
  const float height = p[b + 2];

  const float r = static_cast<float>(static_cast<double>(dx) / s);
  const float g = static_cast<float>(std::exp(-(static_cast<double>(r) * r)));
  const double cd = c, dxd = dx, sd = s, etad = eta, hd = height, wd = w;
  const double den = 1.0 + cd * cd * dxd * dxd;
  const float l = static_cast<float>(1.0 / den);
  const double shape = etad * g + (1.0 - etad) * l;
  value = value + static_cast<float>(hd * shape);

  const float t1 = static_cast<float>(2.0 * cd * cd * (1.0 - etad) * dxd / (den * den));
  const float t2 = static_cast<float>(2.0 * etad * dxd * g / (sd * sd));
  const double pw = 2.0 * etad * hd * dxd * dxd * g / (sd * sd * sd);
  const double qw = -2.0 * cd * dxd * dxd * hd * (1.0 - etad) / (den * den);

  deriv[b + 1] = static_cast<float>(hd * (static_cast<double>(t1) + t2));
  deriv[b + 2] = static_cast<float>(shape);
  const float dw = static_cast<float>(pw / kFwhmPerSigma - qw * 2.0 / (wd * wd));
  const float deta = static_cast<float>((static_cast<double>(g) - l) * hd);
  if (left) {
    deriv[b + 3] = dw;
    deriv[b + 4] = 0.0f;
    deriv[b + 5] = deta;
    deriv[b + 6] = 0.0f;
  } else {
    deriv[b + 3] = 0.0f;
    deriv[b + 4] = dw;
    deriv[b + 5] = 0.0f;
    deriv[b + 6] = deta;
  }
  return true;
}

inline void AddBackground(const FitState& fit, int i, const float* p, float& value,
                          float* deriv) {
  if (fit.BkgIsPolynomial) {
    const double t = static_cast<double>(fit.FitX[i]) - fit.BkgLine[0];
    const double bkg = p[FitBkgA] + p[FitBkgB] * t + p[FitBkgC] * t * t + p[FitBkgD] * t * t * t;
    value = static_cast<float>(static_cast<double>(value) + bkg);
    deriv[FitBkgA] = 1.0f;
    deriv[FitBkgB] = static_cast<float>(t);
    deriv[FitBkgC] = static_cast<float>(t * t);
    deriv[FitBkgD] = static_cast<float>(t * t * t);
  } else {
    value = value + p[FitBkgScale] * fit.FitBkg[i];
    deriv[FitBkgScale] = fit.FitBkg[i];
  }
}

inline int PeakCount(const FitState& fit) {
  return std::clamp<int>(fit.NFitPeaks, 0, MaxFitPeaks);
}

}  // namespace

void FitPeakModel(const FitState& fit, int i, const FitVector& p, float& value, FitVector& deriv,
                  int /*FitMA*/) {
  value = 0.0f;
  const float x = fit.FitX[i];
  const int n = PeakCount(fit);
  for (int k = 1; k <= n; ++k) {
    const int b = 6 * (k - 1);
    if (!AddPeak(x, p.data(), b, value, deriv.data()))
      for (int q = 1; q <= 6; ++q) deriv[b + q] = 0.0f;
  }
  AddBackground(fit, i, p.data(), value, deriv.data());
}

std::uint32_t FitPeakModelActive(const FitState& fit, int i, const float* p, float& value,
                                 float* deriv) {
  value = 0.0f;
  const float x = fit.FitX[i];
  const int n = PeakCount(fit);
  std::uint32_t acted = 0;
  for (int k = 1; k <= n; ++k)
    if (AddPeak(x, p, 6 * (k - 1), value, deriv)) acted |= 1u << (k - 1);
  AddBackground(fit, i, p, value, deriv);
  return acted;
}

}  // namespace torvel
