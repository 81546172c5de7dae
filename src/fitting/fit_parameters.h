#pragma once
// The parameter table of the fit: the texts of the parameter window's grid
// and boxes, filled from the fit state and read back into it, the deletion
// of a peak, and the printed table.
//
// The boxes show numbers with the system's decimal separator and read them
// back accepting that separator as well as ".", so that a value survives
// the round trip under either.
#include <array>
#include <string>

#include "display/canvas.h"
#include "fitting/fit_state.h"
#include "platform/ui.h"

namespace torvel {

// What the parameter window shows; the window's controls are named in
// brackets.
struct ParamTable {
  // The peak grid, box i = FitParam(i + 1), and whether each is refined
  // (Text1, Check1).
  std::array<std::string, 72> peakValues{};
  std::array<bool, 72> peakRefined{};
  // The background polynomial A, B, C, D (Text2, Check2).
  std::array<std::string, 4> bkgValues{};
  std::array<bool, 4> bkgRefined{};
  // The scale factor of a loaded background (Text3, Check3).
  std::string bkgScale;
  bool bkgScaleRefined = false;
  // Area and mean FWHM per row (Label40, Label41).
  std::array<std::string, 12> peakArea{}, meanFwhm{};
  // The peak count and the parameter count (Text4, Text5).
  std::string peakCount, paramCount;
};

// Area of a split pseudo-Voigt peak of height I (each side half a Gaussian
// weighted eta plus half a Lorentzian weighted 1 - eta, of FWHM w).
float PeakArea(float I, float wLeft, float wRight, float etaLeft, float etaRight);

// The window's load: the table of the current fit state.
ParamTable LoadParamTable(const FitState& fit, std::string_view sep);

// Before OK takes the table: every box is empty or holds one number; the
// first that does not is refused with a message (false, nothing taken).
bool CheckParamTable(const ParamTable& t, Ui& ui);

// OK: the table into FitParam(1..77), FitList and NFit (ascending); sets
// the parameter count to the refined count, which it returns.
int ApplyParamTable(ParamTable& t, FitState& fit, std::string_view sep);

// Delete button `index` (0..11) for peak index + 1. Beyond the peak count:
// "Unacceptable peak number" and false. Otherwise the rows below move up,
// NFitPeaks drops by one, and the peak slots of FitParam move up likewise
// (the last row of the old count cleared), so the state never names the
// deleted peak.
bool DeleteParamPeak(ParamTable& t, FitState& fit, int index, Ui& ui);

// OK, once the table is taken: "Everything OK?" (Yes/No); true on Yes,
// when the fit goes on with these parameters and the window closes.
bool ConfirmParamTable(Ui& ui);

// The printed parameter table on a page canvas in millimetres.
void PrintParamTable(Canvas& page, const FitState& fit, std::string_view sep);
// Print: the print dialog, landscape (the eight columns run to column 105
// and more), then the table; nothing when it is cancelled.
void PrintParamTable(Ui& ui, const FitState& fit);

}  // namespace torvel
