#pragma once
// The discrete Fourier filter of Profile manipulation: the transform of a
// profile, the Gaussian damping of its upper coefficients and the inverse
// transform, both by a real-input FFT (FFTW) in double precision, for
// every length in N log N.
//
// Coefficients are stored divided by the point count N: A(1) is the mean
// of the profile, B(1) is 0. Each frequency 0..N/2 is taken once, so that
// without filtering the inverse gives the profile back for every N: K =
// N/2 + 1 coefficients (integer division), and for even N the last one
// (half the sampling frequency) enters the inverse once, not twice.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "shell/store.h"

namespace torvel {

// The right end that the progress line reaches at the end (window units).
inline constexpr int kDftProgressEnd = 2470;

// The coefficients and the profile of one transform. They belong to the
// buffer, point count and content generation they were computed for
// (owner, n, generation; the caller of RunDft sets the generation).
struct DftData {
  int owner = 0, n = 0;   // 0: nothing computed yet
  std::uint64_t generation = 0;
  bool hasInverse = false;  // DftY holds a back-transformed profile
  std::vector<float> DftY = std::vector<float>(MaxPoints + 1, 0.0f);
  std::vector<double> DftA = std::vector<double>(MaxPoints + 1, 0.0);
  std::vector<double> DftB = std::vector<double>(MaxPoints + 1, 0.0);
  float DftM = 0;          // N/2 + 1, not rounded: the x range of the figure
  double DftAngleStep = 0; // 2 pi / N
  float FilterParam = 0;
  float CoefYMin = 0, CoefYMax = 0;

  bool belongsTo(int b, int points) const { return owner == b && n == points && n > 0; }
  bool belongsTo(int b, int points, std::uint64_t gen) const {
    return belongsTo(b, points) && generation == gen;
  }
};

// The number of coefficients K for N points.
int DftCoefficientCount(int n);

// Progress: told the right end of the progress line (0..2470) every 20
// coefficients or points, as they are taken from the transform.
using DftProgress = std::function<void(double)>;

// A progress report that passes a value on to `show` only when at least
// `interval` of wall time has gone by since the last one passed on (the
// first: since the report was made), so that a transform of a few
// milliseconds draws nothing. `now` is the clock.
using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;
DftProgress ThrottledProgress(DftProgress show,
                              std::chrono::milliseconds interval = std::chrono::milliseconds(50),
                              ProgressClock now = std::chrono::steady_clock::now);

// The transform of y[1..n] (as single precision) into d: DftY = the
// profile, A and B divided by N, the coefficient range, owner = b. n must
// be 2..MaxPoints.
void RunDft(DftData& d, const PointCells& y, int n, int b, const DftProgress& progress = {});

// The forward transform of DftY (not divided by N): the sums
// A(k) = sum y(j) cos((j-1)(k-1) 2pi/N), B(k) = -sum y(j) sin(...), k = 1..K.
void ComputeDft(DftData& d, const DftProgress& progress = {});
// DftY(1..N) from the coefficients A, B(1..K), rounded to single precision.
void ComputeInverseDft(DftData& d, const DftProgress& progress = {});

// The y range of the coefficient figure over k = 1..N (seeds 100000,
// -10000 for A, 10000, -10000 for B).
void CoefficientRange(DftData& d);

enum class FilterAnswer {
  Ok,          // p holds the parameter (an empty answer, Cancel, gives 0)
  OutOfRange,  // outside 0..9: the question is asked again
  NotANumber,  // not one number: the question is asked again after a message
};
// The filter parameter typed, one number (ParseOneNumber, `sep` the system
// separator).
FilterAnswer ReadFilterParam(std::string_view answer, std::string_view sep, float& p);

enum class FilterOutcome {
  Damped,    // the upper coefficients were multiplied
  Unchanged, // p = 0: nothing to do
  TooShort,  // the profile is too short for a damping width (N < 16)
};
// Damps the coefficients whole(k0)..K, k0 = DftM/1.3 + 1, by
// exp(-(t/q)^2), t = whole(k - k0 + 1), q = w/p, w = whole((DftM - k0)/2).
FilterOutcome FilterCoefficients(DftData& d, float p);

}  // namespace torvel
