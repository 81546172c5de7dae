#include "processing/fourier.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "shell/numtext.h"

namespace torvel {

int DftCoefficientCount(int n) { return n / 2 + 1; }

namespace {

// The real-input transforms of one length with their arrays: the forward
// plan takes `real` into `spectrum`, the backward plan `spectrum` back into
// `real` (destroying `spectrum`). Plans are made with the estimating planner
// once per length and kept: making a plan is not thread-safe, and the
// transforms run on the window's thread only.
class FftPlans {
 public:
  explicit FftPlans(int n)
      : n_(n),
        real_(fftw_alloc_real(static_cast<std::size_t>(n))),
        spectrum_(fftw_alloc_complex(static_cast<std::size_t>(n) / 2 + 1)),
        forward_(fftw_plan_dft_r2c_1d(n, real_, spectrum_, FFTW_ESTIMATE)),
        backward_(fftw_plan_dft_c2r_1d(n, spectrum_, real_, FFTW_ESTIMATE)) {}
  ~FftPlans() {
    fftw_destroy_plan(backward_);
    fftw_destroy_plan(forward_);
    fftw_free(spectrum_);
    fftw_free(real_);
  }
  FftPlans(const FftPlans&) = delete;
  FftPlans& operator=(const FftPlans&) = delete;

  int n() const { return n_; }
  double* real() { return real_; }
  fftw_complex* spectrum() { return spectrum_; }
  void forward() { fftw_execute(forward_); }
  void backward() { fftw_execute(backward_); }

 private:
  int n_;
  double* real_;
  fftw_complex* spectrum_;
  fftw_plan forward_, backward_;
};

// The plans of the lengths transformed so far; a user works with a few
// lengths, so the cache starts afresh when it would hold more than 16.
FftPlans& PlansFor(int n) {
  static std::vector<std::unique_ptr<FftPlans>> cache;
  for (const auto& p : cache)
    if (p->n() == n) return *p;
  if (cache.size() >= 16) cache.clear();
  cache.push_back(std::make_unique<FftPlans>(n));
  return *cache.back();
}

}  // namespace

// A(k) - i B(k) is the k-th output of the real-input FFT: A(k) = sum of
// y(j) cos((j-1)(k-1) 2pi/N), B(k) = -sum of y(j) sin(...).
void ComputeDft(DftData& d, const DftProgress& progress) {
  const int n = d.n, K = DftCoefficientCount(n);
  FftPlans& fft = PlansFor(n);
  double* x = fft.real();
  for (int j = 1; j <= n; ++j) x[j - 1] = d.DftY[j];
  fft.forward();
  const fftw_complex* c = fft.spectrum();
  int counter = 0;
  for (int k = 1; k <= K; ++k) {
    if (++counter == 20) {
      if (progress) progress(RoundHalfEven(static_cast<double>(kDftProgressEnd) * k / K));
      counter = 0;
    }
    d.DftA[k] = c[k - 1][0];
    d.DftB[k] = c[k - 1][1];
  }
}

// The inverse FFT takes the imaginary parts of the zero and (even N) the
// half-sampling frequency as 0 and counts that last frequency once: y(j) =
// A(1) + sum over k = 2..K of 2 (A(k) cos(a) - B(k) sin(a)), the half
// frequency with 1. The sum is formed in double precision and rounded to
// single precision once.
void ComputeInverseDft(DftData& d, const DftProgress& progress) {
  const int n = d.n, K = DftCoefficientCount(n);
  FftPlans& fft = PlansFor(n);
  fftw_complex* c = fft.spectrum();
  for (int k = 1; k <= K; ++k) {
    c[k - 1][0] = d.DftA[k];
    c[k - 1][1] = d.DftB[k];
  }
  fft.backward();
  const double* y = fft.real();
  int counter = 0;
  for (int j = 1; j <= n; ++j) {
    if (++counter == 20) {
      if (progress) progress(static_cast<double>(kDftProgressEnd) * j / n);
      counter = 0;
    }
    d.DftY[j] = static_cast<float>(y[j - 1]);
  }
  d.hasInverse = true;
}

DftProgress ThrottledProgress(DftProgress show, std::chrono::milliseconds interval,
                              ProgressClock now) {
  const auto start = now();
  return [show = std::move(show), interval, now = std::move(now),
          last = start](double end) mutable {
    const auto t = now();
    if (t - last < interval) return;
    last = t;
    if (show) show(end);
  };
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
