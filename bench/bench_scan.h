#pragma once
// The synthetic diffraction scan the benchmarks measure on.
#include <cmath>
#include <cstdint>

#include "shell/dispatch.h"
#include "shell/store.h"

namespace torvel::bench {

// A diffraction scan of n points: a sloping background, 30 peaks and
// counting noise, whole counts as an instrument gives them.
inline void FillScan(ProfileStore& s, int b, int n, double x0 = 5.0) {
  ProfileBuffer& p = s.Buf[b];
  std::uint64_t seed = 88172645463325252ull + static_cast<std::uint64_t>(b);
  float ymin = 1e30f, ymax = -1e30f;
  for (int i = 1; i <= n; ++i) {
    const double x = x0 + 0.01 * (i - 1);
    double y = 200 + 300 * std::exp(-x / 30);
    for (int k = 0; k < 30; ++k) {
      const double c = x0 + 2.5 + 2.6 * k, w = 0.05 + 0.002 * k;
      y += (500 + 4000.0 * ((k * 7) % 11) / 11) / (1 + std::pow((x - c) / w, 2));
    }
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    y += std::sqrt(y) * (static_cast<double>(seed % 2001) / 1000 - 1);
    const float v = static_cast<float>(std::floor(y));
    p.XPerm[i] = Cell(static_cast<float>(x));
    p.YPerm[i] = Cell(v);
    ymin = std::min(ymin, v);
    ymax = std::max(ymax, v);
  }
  p.NPtsPerm = static_cast<std::int16_t>(n);
  p.XMinPerm = p.XPerm[1];
  p.XMaxPerm = p.XPerm[n];
  p.YMinPerm = Cell(ymin);
  p.YMaxPerm = Cell(ymax);
  p.XStep = 0.01f;
  p.SetFormat(FileFormat::TwoColumns);
  p.Title = FixedTitle("Benchmark scan");
  CopyPermToTemp(p);
}

}  // namespace torvel::bench
