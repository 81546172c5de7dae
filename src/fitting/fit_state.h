#pragma once
// The state of the peak fit, shared by the peak-fit window, its satellites
// and the least-squares engine. Indexes count from 1 as in the profile
// store: FitParam[1] is the position of peak 1, FitX[1] the first fit point.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/store.h"

namespace torvel {

inline constexpr int MaxFitPeaks = 12;
inline constexpr int FitVectorSize = 100;  // vectors and matrices run 0..100
inline constexpr int FitParamCount = 77;   // the value of FitMA
inline constexpr int FitDeclaredDim = 100; // the value of FitNCA
// Parameter slots of the background.
inline constexpr int FitBkgA = 73, FitBkgB = 74, FitBkgC = 75, FitBkgD = 76;
inline constexpr int FitBkgScale = 77;

// Slot of parameter `what` (1 position, 2 height, 3 left FWHM, 4 right
// FWHM, 5 left eta, 6 right eta) of peak k (1..12).
constexpr int PeakSlot(int k, int what) { return 6 * (k - 1) + what; }

using FitVector = Table<float, FitVectorSize>;
using FitIndexList = Table<int, FitVectorSize>;

// A square single-precision matrix indexed 0..100 in both dimensions.
class FitMatrix {
 public:
  static constexpr int Stride = FitVectorSize + 1;
  FitMatrix() : a_(static_cast<std::size_t>(Stride) * Stride, 0.0f) {}
  float& operator()(int r, int c) { return a_[r * Stride + c]; }
  float operator()(int r, int c) const { return a_[r * Stride + c]; }
  float* row(int r) { return a_.data() + static_cast<std::ptrdiff_t>(r) * Stride; }
  const float* row(int r) const { return a_.data() + static_cast<std::ptrdiff_t>(r) * Stride; }
  void clear() { std::fill(a_.begin(), a_.end(), 0.0f); }

 private:
  std::vector<float> a_;
};

// The fit state proper: parameters, the refined list and the fit points.
struct FitState {
  FitVector FitParam{};      // slots 1..77
  std::int16_t NFitPeaks = 0;
  std::int16_t NFit = 0;
  FitIndexList FitList{};    // 1..NFit refined; the initialisation appends the rest
  Table<float, MaxPoints> FitX{}, FitY{}, FitBkg{}, FitYCalc{};
  std::int16_t FitNPoints = 0;
  float ChiSqPrev = 0;
  Flag FitRunning = False;
  Flag FitStopRequested = False;
  Flag BkgIsPolynomial = False;
  Table<float, 4> BkgLine{};  // (0) origin of the cubic, (1) value there, (2) slope
};

// What the Start-fit handler keeps from call to call of the engine.
struct FitEngineState {
  int FitMA = FitParamCount;
  int FitNCA = FitDeclaredDim;
  FitMatrix FitCovar, FitAlpha;
  FitVector FitBeta{};
  float FitChiSq = 0;
  float FitLambda = 0;
};

}  // namespace torvel
