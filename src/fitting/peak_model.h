#pragma once
// The fitted profile at one fit point: up to 12 split pseudo-Voigt peaks
// over a cubic or a loaded background, with the partial derivative of the
// value with respect to every parameter.
#include <cstdint>

#include "fitting/fit_state.h"

namespace torvel {

// Value of the model at fit point i (1..8000) for the parameter vector p.
// Writes the derivatives of peaks 1..NFitPeaks (0 where a peak does not act
// at the point) and of the background in use (73..76 for the cubic, 77 for
// the loaded one); every other entry of `deriv` is left as it is.
void FitPeakModel(const FitState& fit, int i, const FitVector& p, float& value, FitVector& deriv,
                  int FitMA);

// The same value, for the engine's passes over the fit points: writes the
// derivatives only of the peaks that act at the point, and of the
// background, and returns which peaks acted (bit k-1 for peak k). The
// derivatives of the other peaks are 0 at this point whatever `deriv` holds.
std::uint32_t FitPeakModelActive(const FitState& fit, int i, const float* p, float& value,
                                 float* deriv);

}  // namespace torvel
