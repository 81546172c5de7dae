/*
 * Evaluates a known peak model on a fixed grid, adds seeded count noise, and stores the result in
 * both the Perm and Temp arrays, so a fit can be compared with the true parameters set here.
 */
#pragma once
// The synthetic two-peak profile of tests/oracles/peak_fit.py as a buffer:
// 28.00..32.00 step 0.01 (401 points), min 98, max 1357, wavelength 1.5406.
#include <algorithm>
#include <cmath>

#include "fitting/reference_model.h"
#include "shell/store.h"

namespace torvel::test {

inline void FillSynthetic(ProfileBuffer& p) {
  RefModel truth;
  truth.peaks = {{29.40, 1200, 0.12, 0.18, 0.60, 0.40}, {30.10, 800, 0.15, 0.22, 0.30, 0.50}};
  truth.cubic = {150, -12, 3, -0.4};
  truth.origin = 28;
  // The fixed seed makes each call draw the same noise, so the extremes and fit results are
  // repeatable.
  Lcg rng{20240517ull};
  p.Title = FixedTitle("synthetic");
  p.SetFormat(FileFormat::TwoColumns);
  p.Lambda = 1.5406f;
  p.XStep = 0.01f;
  double lo = 1e9, hi = -1e9;
  for (int i = 1; i <= 401; ++i) {
    // Computed from the index, not summed, so rounding does not build up: i = 401 gives 28 + 0.01
    // * 400 = 32.
    const double x = 28.0 + 0.01 * (i - 1);
    const double yt = truth(x);
    // The noise has standard deviation sqrt(yt), as for counts; adding 0.5 before floor rounds to
    // a whole count, and max keeps it from going negative.
    const float y =
        static_cast<float>(std::max(0.0, std::floor(yt + std::sqrt(yt) * rng.gauss() + 0.5)));
    p.XPerm[i] = p.XTemp[i] = Cell(static_cast<float>(x));
    p.YPerm[i] = p.YTemp[i] = Cell(y);
    lo = std::min<double>(lo, y);
    hi = std::max<double>(hi, y);
  }
  p.NPtsPerm = p.NPtsTemp = 401;
  p.XMinPerm = p.XMinTemp = Cell(28.0f);
  p.XMaxPerm = p.XMaxTemp = Cell(32.0f);
  p.YMinPerm = p.YMinTemp = Cell(static_cast<float>(lo));
  p.YMaxPerm = p.YMaxTemp = Cell(static_cast<float>(hi));
}

}  // namespace torvel::test
