#pragma once
// A store with profiles made by hand, for the processing tests.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "shell/dispatch.h"
#include "shell/store.h"

namespace torvel::test {

// Buffer b with the intensities y (points 1..n) at x0 + dx (i - 1), as
// 32-bit floats, the title and a working copy made as the dispatcher does.
inline void FillProfile(ProfileStore& s, int b, const std::vector<float>& y, double x0 = 20,
                        double dx = 0.02, const char* title = "Sample", int format = 2) {
  ProfileBuffer& p = s.Buf[b];
  const int n = static_cast<int>(y.size());
  p.Title = FixedTitle(title);
  p.FileFormat = static_cast<std::int16_t>(format);
  p.NPtsPerm = static_cast<std::int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    p.XPerm[i] = Cell(static_cast<float>(x0 + dx * (i - 1)));
    p.YPerm[i] = Cell(y[i - 1]);
  }
  p.XMinPerm = p.XPerm[1];
  p.XMaxPerm = p.XPerm[n];
  p.YMinPerm = Cell(*std::min_element(y.begin(), y.end()));
  p.YMaxPerm = Cell(*std::max_element(y.begin(), y.end()));
  p.XStep = static_cast<float>(dx);
  p.Lambda = 1.54056f;
  CopyPermToTemp(p);
}

inline std::vector<float> Values(int n, const std::function<float(int)>& f) {
  std::vector<float> v(n);
  for (int i = 1; i <= n; ++i) v[i - 1] = f(i);
  return v;
}

}  // namespace torvel::test
