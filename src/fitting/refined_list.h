#pragma once
// The refined peak list: the temporary list of the peaks of the last fit,
// and the commands that move them into a buffer's peak list (the permanent
// list), delete and order its entries and save it as a peak-list file.
//
// Typed entry numbers outside the lists are refused with a message and
// change nothing.
#include <array>
#include <string>

#include "fitting/fit_state.h"
#include "platform/ui.h"
#include "shell/store.h"

namespace torvel {

struct RefinedList {
  std::array<std::string, MaxFitPeaks + 1> TempPos{}, TempInt{};  // 1..TempCount
  int TempCount = 0;
};

// The temporary list from the fit: position rounded to 4 decimals, the
// fitted height rounded to 2 plus the background under the peak.
// `nPoints` is the number of fit points (FitNPoints).
RefinedList BuildRefinedList(const FitState& fit, int nPoints, std::string_view sep);

// The list boxes' texts, one CR LF line per entry.
std::string PermanentListText(const ProfileBuffer& p);
std::string TemporaryListText(const RefinedList& t);

// Add: temporary entry q (typed text) to the end of the permanent list.
// Substitute: permanent entry p by temporary entry q (0 in either does
// nothing). Delete: permanent entry m (0 does nothing). Each returns true
// when a list changed.
bool AddRefinedPeak(ProfileBuffer& p, RefinedList& t, std::string_view qText, Ui& ui);
bool SubstituteRefinedPeak(ProfileBuffer& p, RefinedList& t, std::string_view pText,
                           std::string_view qText, Ui& ui);
bool DeletePermanentPeak(ProfileBuffer& p, std::string_view mText, Ui& ui);
// Order: ascending position (channel for channel data), equal keys in list
// order; every field rewritten as a number text.
void OrderPermanentList(ProfileBuffer& p, std::string_view sep);

// Save: the permanent list of buffer b in the refined layout to a *.pks
// file chosen in the save dialog (overwrite question; cancel writes nothing).
bool SaveRefinedList(ProfileStore& s, Ui& ui, int b);

}  // namespace torvel
