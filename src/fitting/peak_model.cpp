/*
 * Evaluates the fitted profile and its partial derivatives at a fit point. The constructor turns
 * the parameters of every peak into constants for its two sides; Eval then picks the peaks whose
 * window reaches the point, sums their shapes and adds the background. FitPeakModel runs both for
 * a single point and fills in the zeros that Eval leaves out. A pass keeps only a reference to the
 * fit and the bare parameter pointer, so both must outlive it, and parameters changed after
 * construction would reach the background but not the peaks.
 */
#include "fitting/peak_model.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace torvel {
namespace {

// 2·sqrt(ln 2): the FWHM of the Gaussian exp(-(dx/s)^2) is s times this.
const double kFwhmPerSigma = 2.0 * std::sqrt(std::log(2.0));
const double kSigmaPerFwhm = 1.0 / kFwhmPerSigma;

}  // namespace

PeakModelPass::PeakModelPass(const FitState& fit, const float* p)
    : fit_(fit), p_(p), npeaks_(std::clamp<int>(fit.NFitPeaks, 0, MaxFitPeaks)) {
  for (int k = 0; k < npeaks_; ++k) {
    // Parameters are 1-based, six to a peak: position, height, left and right width, left and
    // right eta. The second peak (k = 1) therefore owns slots 7 to 12.
    const int b = 6 * k;
    Peak& pk = peak_[k];
    pk.x0 = p[b + 1];
    pk.height = p[b + 2];
    for (int side = 0; side < 2; ++side) {
      Side& sd = pk.side[side];
      const float given = p[b + 3 + side];
      sd.window = 10.0f * given;
      // The replacement keeps the divisions below finite. The window still uses the width as
      // given, so a width of 0 acts only at dx = 0 and a negative one nowhere.
      const float w = given <= 0.0f ? 0.0001f : given;
      sd.w = w;
      sd.s = static_cast<float>(w / kFwhmPerSigma);
      sd.c = static_cast<float>(2.0 / w);
      sd.eta = p[b + 5 + side];
      const double s = sd.s;
      sd.invS2 = 1.0 / (s * s);
      sd.invS3 = sd.invS2 / s;
      sd.twoOverW2 = 2.0 / (static_cast<double>(w) * w);
    }
    x0_[k] = pk.x0;
    winLeft_[k] = pk.side[0].window;
    winRight_[k] = pk.side[1].window;
  }
  // Peaks beyond the count never act: a window that no distance passes.
  for (int k = npeaks_; k < MaxFitPeaks; ++k) {
    winLeft_[k] = winRight_[k] = -1.0f;
  }
}

std::uint32_t PeakModelPass::Eval(int i, float& value, float* deriv, std::uint32_t* right) const {
  value = 0.0f;
  const float x = fit_.FitX[i];
  // Which peaks act here: ten widths of the side the point lies on (dx = 0
  // is the right side) reach at least as far as the point.
  std::uint32_t acted = 0, onRight = 0;
  for (int k = 0; k < MaxFitPeaks; ++k) {
    const float dx = x - x0_[k];
    const bool rightSide = !(dx < 0.0f);
    const float window = rightSide ? winRight_[k] : winLeft_[k];
    acted |= static_cast<std::uint32_t>(window >= std::fabs(dx)) << k;
    onRight |= static_cast<std::uint32_t>(rightSide) << k;
  }
  onRight &= acted;
  // Clearing the lowest set bit each round visits just the acting peaks: 0b101 gives k = 0, then k
  // = 2.
  for (std::uint32_t todo = acted; todo != 0; todo &= todo - 1) {
    const int k = std::countr_zero(todo);
    const Peak& pk = peak_[k];
    const float dx = x - pk.x0;
    const int side = static_cast<int>((onRight >> k) & 1u);
    const Side& sd = pk.side[side];

    const float r = static_cast<float>(static_cast<double>(dx) / sd.s);
    const float g = static_cast<float>(std::exp(-(static_cast<double>(r) * r)));
    const double cd = sd.c, dxd = dx, etad = sd.eta, hd = pk.height;
    // With c = 2/w the Lorentzian falls to 1/2 at dx = w/2, and s makes the Gaussian do the same,
    // so eta mixes two curves of equal FWHM.
    const double den = 1.0 + cd * cd * dxd * dxd;
    const double invDen = 1.0 / den;
    const double invDen2 = invDen * invDen;
    const float l = static_cast<float>(invDen);
    const double shape = etad * g + (1.0 - etad) * l;
    value = value + static_cast<float>(hd * shape);

    const float t1 = static_cast<float>(2.0 * cd * cd * (1.0 - etad) * dxd * invDen2);
    const float t2 = static_cast<float>(2.0 * etad * dxd * g * sd.invS2);
    // pw is the derivative by s and qw the one by c. The chain rule turns them into dw below: s
    // grows in proportion to w, while c = 2/w has the slope -2/w^2, hence the minus sign.
    const double pw = 2.0 * etad * hd * dxd * dxd * g * sd.invS3;
    const double qw = -2.0 * cd * dxd * dxd * hd * (1.0 - etad) * invDen2;

    const int b = 6 * k;
    deriv[b + 1] = static_cast<float>(hd * (static_cast<double>(t1) + t2));
    deriv[b + 2] = static_cast<float>(shape);
    const float dw = static_cast<float>(pw * kSigmaPerFwhm - qw * sd.twoOverW2);
    const float deta = static_cast<float>((static_cast<double>(g) - l) * hd);
    // The width and eta of the other side do not enter at this point.
    deriv[b + 3 + side] = dw;
    deriv[b + 4 - side] = 0.0f;
    deriv[b + 5 + side] = deta;
    deriv[b + 6 - side] = 0.0f;
  }

  if (fit_.BkgIsPolynomial) {
    const double t = static_cast<double>(x) - fit_.BkgLine[0];
    const double bkg =
        p_[FitBkgA] + p_[FitBkgB] * t + p_[FitBkgC] * t * t + p_[FitBkgD] * t * t * t;
    value = static_cast<float>(static_cast<double>(value) + bkg);
    deriv[FitBkgA] = 1.0f;
    deriv[FitBkgB] = static_cast<float>(t);
    deriv[FitBkgC] = static_cast<float>(t * t);
    deriv[FitBkgD] = static_cast<float>(t * t * t);
  } else {
    value = value + p_[FitBkgScale] * fit_.FitBkg[i];
    deriv[FitBkgScale] = fit_.FitBkg[i];
  }
  if (right) *right = onRight;
  return acted;
}

void FitPeakModel(const FitState& fit, int i, const FitVector& p, float& value, FitVector& deriv,
                  int /*FitMA*/) {
  value = 0.0f;
  if (i < 0 || i > MaxPoints) return;  // no such fit point
  const PeakModelPass pass(fit, p.data());
  const std::uint32_t acted = pass.Eval(i, value, deriv.data());
  // Eval does not touch the slots of peaks that did not act, so values from an earlier point would
  // survive there without this.
  for (int k = 0; k < pass.peaks(); ++k)
    if (!(acted & (1u << k)))
      for (int q = 1; q <= 6; ++q) deriv[6 * k + q] = 0.0f;
}

}  // namespace torvel
