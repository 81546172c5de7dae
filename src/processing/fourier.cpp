#include "processing/fourier.h"

#include <cmath>
#include <numbers>

#include "shell/numtext.h"

namespace torvel {

int DftCoefficientCount(int n) { return n / 2 + 1; }

void ComputeDft(DftData& d, const DftProgress& progress) {
  const int n = d.n, K = DftCoefficientCount(n);
  const double step = d.DftAngleStep;
  int counter = 0;
  for (int k = 1; k <= K; ++k) {
    if (++counter == 20) {
      if (progress) progress(RoundHalfEven(static_cast<double>(kDftProgressEnd) * k / K));
      counter = 0;
    }
    double a = 0, b = 0;
    for (int j = 1; j <= n; ++j) {
      // The angle from the integer product, reduced exactly, so that the
      // phases do not drift for long profiles.
      const long long m = (static_cast<long long>(j - 1) * (k - 1)) % n;
      const double ang = static_cast<double>(m) * step;
      a += d.DftY[j] * std::cos(ang);
      b -= d.DftY[j] * std::sin(ang);
    }
    d.DftA[k] = a;
    d.DftB[k] = b;
  }
}

void ComputeInverseDft(DftData& d, const DftProgress& progress) {
  const int n = d.n, K = DftCoefficientCount(n);
  const double step = d.DftAngleStep;
  int counter = 0;
  for (int j = 1; j <= n; ++j) {
    if (++counter == 20) {
      if (progress) progress(static_cast<double>(kDftProgressEnd) * j / n);
      counter = 0;
    }
    float y = static_cast<float>(d.DftA[1]);
    for (int k = 2; k <= K; ++k) {
      const long long m = (static_cast<long long>(k - 1) * (j - 1)) % n;
      const double ang = static_cast<double>(m) * step;
      // Half the sampling frequency (even N) has no sine partner: once.
      const double w = (n % 2 == 0 && k == K) ? 1.0 : 2.0;
      y = static_cast<float>(y + w * (d.DftA[k] * std::cos(ang) - d.DftB[k] * std::sin(ang)));
    }
    d.DftY[j] = y;
  }
  d.hasInverse = true;
}

void CoefficientRange(DftData& d) {
  double amin = 100000, amax = -10000, bmin = 10000, bmax = -10000;
  for (int k = 1; k <= d.n; ++k) {
    if (d.DftA[k] < amin) amin = d.DftA[k];
    if (d.DftA[k] > amax) amax = d.DftA[k];
    if (d.DftB[k] < bmin) bmin = d.DftB[k];
    if (d.DftB[k] > bmax) bmax = d.DftB[k];
  }
  d.CoefYMin = static_cast<float>(bmin < amin ? bmin : amin);
  d.CoefYMax = static_cast<float>(bmax > amax ? bmax : amax);
}

void RunDft(DftData& d, const PointCells& y, int n, int b, const DftProgress& progress) {
  d.owner = b;
  d.n = n;
  d.hasInverse = false;
  d.DftM = static_cast<float>(n / 2.0 + 1);
  d.DftAngleStep = 2 * std::numbers::pi / n;
  std::fill(d.DftA.begin(), d.DftA.end(), 0.0);
  std::fill(d.DftB.begin(), d.DftB.end(), 0.0);
  std::fill(d.DftY.begin(), d.DftY.end(), 0.0f);
  for (int i = 1; i <= n; ++i) d.DftY[i] = y[i].f();
  ComputeDft(d, progress);
  for (int k = 1; k <= n; ++k) {
    d.DftA[k] /= n;
    d.DftB[k] /= n;
  }
  CoefficientRange(d);
}

FilterAnswer ReadFilterParam(std::string_view answer, std::string_view sep, float& p) {
  float v = 0;
  if (!answer.empty()) {
    const std::optional<double> typed = ParseOneNumber(answer, sep);
    if (!typed) return FilterAnswer::NotANumber;
    v = static_cast<float>(*typed);
  }
  if (!(v >= 0 && v <= 9)) return FilterAnswer::OutOfRange;
  p = v;
  return FilterAnswer::Ok;
}

FilterOutcome FilterCoefficients(DftData& d, float p) {
  d.FilterParam = p;
  const double k0 = d.DftM / 1.3 + 1;
  const double w = RoundHalfEven((d.DftM - k0) / 2);
  if (p == 0) return FilterOutcome::Unchanged;
  if (w < 1) return FilterOutcome::TooShort;
  const float q = (1.0f / p) * static_cast<float>(w);
  const int K = DftCoefficientCount(d.n);
  for (int k = static_cast<int>(RoundHalfEven(k0)); k <= K; ++k) {
    const double t = RoundHalfEven(k - k0 + 1);
    const double f = std::exp(-(t / q) * (t / q));
    d.DftA[k] *= f;
    d.DftB[k] *= f;
  }
  return FilterOutcome::Damped;
}

}  // namespace torvel
