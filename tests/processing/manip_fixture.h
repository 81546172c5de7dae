#pragma once
// A store with profiles made by hand, for the processing tests.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "shell/dispatch.h"
#include "shell/store.h"
#include "support/profiles.h"

namespace torvel::test {

// Buffer b with the intensities y (points 1..n) at x0 + dx (i - 1), as
// 32-bit floats, the title and a working copy made as the dispatcher does.
inline void FillProfile(ProfileStore& s, int b, const std::vector<float>& y, double x0 = 20,
                        double dx = 0.02, const char* title = "Sample", int format = 2) {
  SetProfile(s, b, static_cast<int>(y.size()), x0, dx, [&y](int i) { return y[i - 1]; }, title,
             1.54056f, format);
  s.Buf[b].XStep = static_cast<float>(dx);
  CopyPermToTemp(s.Buf[b]);
}

inline std::vector<float> Values(int n, const std::function<float(int)>& f) {
  std::vector<float> v(n);
  for (int i = 1; i <= n; ++i) v[i - 1] = f(i);
  return v;
}

}  // namespace torvel::test
