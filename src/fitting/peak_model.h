#pragma once
// The fitted profile at one fit point: up to 12 split pseudo-Voigt peaks
// over a cubic or a loaded background, with the partial derivative of the
// value with respect to every parameter.
#include <array>
#include <cstdint>

#include "fitting/fit_state.h"

namespace torvel {

// Value of the model at fit point i (1..8000) for the parameter vector p.
// Writes the derivatives of peaks 1..NFitPeaks (0 where a peak does not act
// at the point) and of the background in use (73..76 for the cubic, 77 for
// the loaded one); every other entry of `deriv` is left as it is.
void FitPeakModel(const FitState& fit, int i, const FitVector& p, float& value, FitVector& deriv,
                  int FitMA);

// The same model for a whole pass over the fit points with one parameter
// vector: the widths' constants are worked out once per peak and side.
class PeakModelPass {
 public:
  PeakModelPass(const FitState& fit, const float* p);

  // Value at fit point i. Writes the derivatives only of the peaks that act
  // at the point, and of the background, and returns which peaks acted (bit
  // k-1 for peak k); the derivatives of the other peaks are 0 at this point
  // whatever `deriv` holds. `right`, when given, gets a bit for each acting
  // peak evaluated on its right side.
  std::uint32_t Eval(int i, float& value, float* deriv, std::uint32_t* right = nullptr) const;

  int peaks() const { return npeaks_; }

 private:
  struct Side {
    float window;  // 10 times the width as given
    float w;       // the width used (0.0001 for a width of 0 or less)
    float s, c, eta;
    double invS2, invS3, twoOverW2;
  };
  struct Peak {
    float x0, height;
    Side side[2];  // 0 left, 1 right
  };
  const FitState& fit_;
  const float* p_;
  int npeaks_;
  std::array<Peak, MaxFitPeaks> peak_{};
  // The window test of every peak side by side, for a quick first look.
  std::array<float, MaxFitPeaks> x0_{}, winLeft_{}, winRight_{};
};

}  // namespace torvel
