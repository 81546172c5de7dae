#pragma once
// An independent double-precision evaluation of the split pseudo-Voigt
// model with the 10-FWHM window, written from the formulas alone: used to
// make synthetic profiles and to check the engine's derivatives and
// chi-square against finite differences and float64 sums.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace torvel::test {

struct RefPeak {
  double x0, height, wl, wr, etal, etar;
};

struct RefModel {
  std::vector<RefPeak> peaks;
  std::array<double, 4> cubic{};  // A + B t + C t^2 + D t^3
  double origin = 0;

  double operator()(double x) const {
    double y = 0;
    for (const auto& p : peaks) {
      const double dx = x - p.x0;
      const bool left = dx < 0;
      double w = left ? p.wl : p.wr;
      if (!(10 * w >= std::fabs(dx))) continue;
      if (w <= 0) w = 0.0001;
      const double eta = left ? p.etal : p.etar;
      const double u = dx / w;
      const double g = std::exp(-4 * std::log(2.0) * u * u);
      const double l = 1 / (1 + 4 * u * u);
      y += p.height * (eta * g + (1 - eta) * l);
    }
    const double t = x - origin;
    return y + cubic[0] + cubic[1] * t + cubic[2] * t * t + cubic[3] * t * t * t;
  }
};

// The portable noise of the synthetic profile: a 64-bit LCG, twelve
// uniforms per Gaussian deviate.
struct Lcg {
  std::uint64_t s;
  double uniform() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(s >> 11) / 9007199254740992.0;
  }
  double gauss() {
    double g = 0;
    for (int q = 0; q < 12; ++q) g += uniform();
    return g - 6;
  }
};

}  // namespace torvel::test
