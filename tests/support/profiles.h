#pragma once
// Profiles made by hand for the tests.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

#include "shell/store.h"

namespace torvel::test {

// Buffer b holds n points at x0 + dx (i - 1) (abscissae as 32-bit floats)
// with the intensities y(i): its title, format, point count, permanent
// extents and wavelength. XStep, the working copy and the rest stay as they
// were.
inline void SetProfile(ProfileStore& s, int b, int n, double x0, double dx,
                       const std::function<float(int)>& y, std::string_view title = "Sample",
                       float lambda = 1.54056f, FileFormat format = FileFormat::TwoColumns) {
  ProfileBuffer& p = s.Buf[b];
  p.Title = FixedTitle(title);
  p.SetFormat(format);
  p.NPtsPerm = static_cast<std::int16_t>(n);
  float ymin = 1e30f, ymax = -1e30f;
  for (int i = 1; i <= n; ++i) {
    p.XPerm[i] = Cell(static_cast<float>(x0 + dx * (i - 1)));
    p.YPerm[i] = Cell(y(i));
    ymin = std::min(ymin, y(i));
    ymax = std::max(ymax, y(i));
  }
  p.XMinPerm = p.XPerm[1];
  p.XMaxPerm = p.XPerm[n];
  p.YMinPerm = Cell(ymin);
  p.YMaxPerm = Cell(ymax);
  p.Lambda = lambda;
}

}  // namespace torvel::test
