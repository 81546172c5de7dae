#pragma once
// The direct sums of the Fourier filter, as the program computed them before
// it used an FFT: the oracle of the transform tests. The angle of (j-1)(k-1)
// is reduced exactly modulo N and taken times 2pi/N in double precision
// (here from a table of the N angles, which gives the same values as
// calling cos and sin in the loop); the inverse is accumulated in single
// precision, rounded after every term.
#include <cmath>
#include <numbers>
#include <vector>

namespace torvel::test {

struct DirectCoefficients {
  std::vector<double> a, b;  // 1..K, divided by N
};

inline DirectCoefficients DirectDft(const std::vector<float>& y) {
  const int n = static_cast<int>(y.size()), K = n / 2 + 1;
  const double step = 2 * std::numbers::pi / n;
  std::vector<double> c(n), s(n);
  for (int m = 0; m < n; ++m) {
    c[m] = std::cos(static_cast<double>(m) * step);
    s[m] = std::sin(static_cast<double>(m) * step);
  }
  DirectCoefficients out{std::vector<double>(K + 1, 0.0), std::vector<double>(K + 1, 0.0)};
  for (int k = 1; k <= K; ++k) {
    double a = 0, b = 0;
    for (int j = 1; j <= n; ++j) {
      const long long m = (static_cast<long long>(j - 1) * (k - 1)) % n;
      a += y[j - 1] * c[m];
      b -= y[j - 1] * s[m];
    }
    out.a[k] = a / n;
    out.b[k] = b / n;
  }
  return out;
}

// y(j) = A(1) + sum over k = 2..K of w (A(k) cos - B(k) sin), w = 2, or 1
// for the half-sampling frequency of an even N; a, b hold 1..K.
inline std::vector<float> DirectInverse(const std::vector<double>& a, const std::vector<double>& b,
                                        int n) {
  const int K = n / 2 + 1;
  const double step = 2 * std::numbers::pi / n;
  std::vector<double> c(n), s(n);
  for (int m = 0; m < n; ++m) {
    c[m] = std::cos(static_cast<double>(m) * step);
    s[m] = std::sin(static_cast<double>(m) * step);
  }
  std::vector<float> y(n);
  for (int j = 1; j <= n; ++j) {
    float v = static_cast<float>(a[1]);
    for (int k = 2; k <= K; ++k) {
      const long long m = (static_cast<long long>(k - 1) * (j - 1)) % n;
      const double w = (n % 2 == 0 && k == K) ? 1.0 : 2.0;
      v = static_cast<float>(v + w * (a[k] * c[m] - b[k] * s[m]));
    }
    y[j - 1] = v;
  }
  return y;
}

}  // namespace torvel::test
