/*
 * Moves the peaks of a fit into a buffer's permanent peak list. BuildRefinedList turns the fit
 * parameters into a temporary list of texts; adding and substituting check the typed numbers and
 * then let PutEntry fill the permanent slot and take the entry out of the temporary list. An entry
 * is thus used up once moved, and those behind it get a number one lower, so a displayed list is
 * out of date after each command. Both lists count from 1, and their texts must be read with the
 * decimal separator they were written with.
 */
#include "fitting/refined_list.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "display/peak_list.h"
#include "fitting/peak_fit.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

// A typed entry number, whole (halves to even); 0 for an empty box, -1
// (no such entry) for a text that is not one number.
long long TypedNumber(std::string_view text, std::string_view sep) {
  if (text.find_first_not_of(" \t") == std::string_view::npos) return 0;
  const std::optional<double> typed = ParseOneNumber(text, sep);
  if (!typed) return -1;
  const double v = *typed;
  // The bound is tested before the cast, because converting a double too large for long long is
  // undefined.
  if (std::fabs(v) > 1e9) return -1;
  // A text such as 0.4 rounds to 0 and so counts as an empty box.
  return static_cast<long long>(RoundHalfEven(v, 0));
}

void Refuse(Ui& ui, const std::string& text) {
  ui.message(text, "Error", MsgButtons::Ok, MsgIcon::Exclamation);
}

// Bragg's law, d = lambda / (2 sin theta), with theta as half of 2-theta and turned from degrees
// into radians. For 2-theta = 60 and lambda = 1 the sine is 0.5 and d is 1. An angle of 0 would
// divide by zero, which is why PutEntry calls this only above 0.001 in magnitude.
std::string DText(float twoTheta, float lambda, std::string_view sep) {
  const float h = static_cast<float>(static_cast<double>(twoTheta) * 0.5);
  const float s = static_cast<float>(std::sin(static_cast<double>(h) *
                                              static_cast<double>(0.017453292f)));
  const float d = static_cast<float>(static_cast<double>(lambda) / (2.0 * s));
  return RoundedSingleText(d, 4, sep);
}

// Temporary entry q into permanent slot m.
void PutEntry(ProfileBuffer& p, RefinedList& t, int q, int m, std::string_view sep) {
  // Neither q nor m is checked here; the callers must have matched them against the two lists
  // first.
  p.PeakPos[m] = t.TempPos[q];
  if (!IsChannelProfile(p)) {
    const float v = static_cast<float>(PeakValue(p.PeakPos[m], sep));
    if (std::fabs(v) > 0.001f) p.PeakD[m] = DText(v, p.Lambda, sep);
  } else {
    // For channel data the fitted position is a channel number. It is kept in PeakChan, and
    // PeakPos, set above, is replaced by the 2-theta worked out from it.
    p.PeakChan[m] = t.TempPos[q];
    const float ch = static_cast<float>(PeakValue(p.PeakChan[m], sep));
    // Calibration polynomial: coefficient k multiplies the channel to the power k - 1. With
    // coefficients 10 and 0.02 and the rest 0, channel 100 gives 12.
    float tt = static_cast<float>(p.CalCoef[1]);
    for (int k = 2; k <= CalCoefs; ++k)
      tt = static_cast<float>(std::pow(static_cast<double>(ch), k - 1) * p.CalCoef[k] + tt);
    p.PeakPos[m] = SingleText(tt, sep);
    if (std::fabs(tt) > 0.001f) p.PeakD[m] = DText(tt, p.Lambda, sep);
  }
  p.PeakInt[m] = t.TempInt[q];
  if (t.TempCount < 2) {
    t.TempPos[1].clear();
    t.TempInt[1].clear();
    t.TempCount = 0;
  } else {
    // Closes the gap left by q: with four entries and q = 2, entries 3 and 4 move to 2 and 3. The
    // old last slot keeps its text, so TempCount alone tells where the list ends.
    for (int k = q; k < t.TempCount; ++k) {
      t.TempPos[k] = t.TempPos[k + 1];
      t.TempInt[k] = t.TempInt[k + 1];
    }
    --t.TempCount;
  }
}

}  // namespace

RefinedList BuildRefinedList(const FitState& fit, int nPoints, std::string_view sep) {
  RefinedList t;
  const int n = std::clamp<int>(fit.NFitPeaks, 0, MaxFitPeaks);
  t.TempCount = n;
  const FitVector& p = fit.FitParam;
  for (int k = 1; k <= n; ++k) {
    const float x0 = p[PeakSlot(k, 1)], I = p[PeakSlot(k, 2)];
    float bk;
    // The fitted height is measured from the background, so the background at the peak's centre is
    // added to get the intensity in the profile. Only the height is rounded: 1234.567 over a
    // background of 100.25 is listed as about 1334.82.
    if (fit.BkgIsPolynomial) {
      const double tt = static_cast<double>(x0) - fit.BkgLine[0];
      bk = static_cast<float>(p[FitBkgA] + p[FitBkgB] * tt + p[FitBkgC] * tt * tt +
                              p[FitBkgD] * tt * tt * tt);
    } else {
      bk = static_cast<float>(static_cast<double>(FitBkgAt(fit, nPoints, x0)) * p[FitBkgScale]);
    }
    t.TempPos[k] = RoundedSingleText(x0, 4, sep);
    t.TempInt[k] = SingleText(static_cast<float>(RoundHalfEven(I, 2)) + bk, sep);
  }
  return t;
}

std::string PermanentListText(const ProfileBuffer& p) {
  std::string out;
  const int n = std::clamp<int>(p.NPeaks, 0, MaxPeaks);
  for (int i = 1; i <= n; ++i) {
    // Channel profiles are listed by channel, the same key that OrderPermanentList sorts them by.
    if (IsChannelProfile(p))
      out += IntText(i) + ")" + p.PeakChan[i] + "   " + p.PeakInt[i] + kCrLf;
    else
      out += IntText(i) + ") " + p.PeakPos[i] + "   " + p.PeakInt[i] + kCrLf;
  }
  return out;
}

std::string TemporaryListText(const RefinedList& t) {
  std::string out;
  for (int k = 1; k <= t.TempCount; ++k)
    out += IntText(k) + ") " + t.TempPos[k] + "   " + t.TempInt[k] + kCrLf;
  return out;
}

bool AddRefinedPeak(ProfileBuffer& p, RefinedList& t, std::string_view qText, Ui& ui) {
  const std::string sep = ui.decimalSeparator();
  const long long q = TypedNumber(qText, sep);
  // An empty box (0) and a text that is no number (-1) are refused here too, unlike in the other
  // two commands, where 0 returns silently.
  if (q < 1 || q > t.TempCount) {
    Refuse(ui, "There is no peak nr. " + std::string(qText) + " in the temporary list.");
    return false;
  }
  if (p.NPeaks >= MaxPeaks) {
    Refuse(ui, "The permanent list already holds 100 peaks.");
    return false;
  }
  const int m = p.NPeaks + 1;
  // The slot is filled before NPeaks grows to include it.
  PutEntry(p, t, static_cast<int>(q), m, sep);
  p.NPeaks = static_cast<std::int16_t>(m);
  p.XUnits = p.FileFormat;  // the list's units are the profile's
  return true;
}

bool SubstituteRefinedPeak(ProfileBuffer& p, RefinedList& t, std::string_view pText,
                           std::string_view qText, Ui& ui) {
  const std::string sep = ui.decimalSeparator();
  const long long m = TypedNumber(pText, sep), q = TypedNumber(qText, sep);
  // This must come before the range tests, or an empty box would bring up a message. It also wins
  // when the other number is wrong.
  if (m == 0 || q == 0) return false;
  if (m < 1 || m > p.NPeaks) {
    Refuse(ui, "There is no peak nr. " + std::string(pText) + " in the permanent list.");
    return false;
  }
  if (q < 1 || q > t.TempCount) {
    Refuse(ui, "There is no peak nr. " + std::string(qText) + " in the temporary list.");
    return false;
  }
  PutEntry(p, t, static_cast<int>(q), static_cast<int>(m), sep);
  p.XUnits = p.FileFormat;
  return true;
}

bool DeletePermanentPeak(ProfileBuffer& p, std::string_view mText, Ui& ui) {
  const long long m = TypedNumber(mText, ui.decimalSeparator());
  if (m == 0) return false;
  if (m < 1 || m > p.NPeaks) {
    Refuse(ui, "There is no peak nr. " + std::string(mText) + " in the permanent list.");
    return false;
  }
  const int n = p.NPeaks;
  // The four texts of a peak sit in parallel arrays and have to move together. Deleting entry 2 of
  // 5 moves 3 to 5 down to 2 to 4, and the freed slot 5 is then cleared.
  for (int k = static_cast<int>(m); k < n; ++k) {
    p.PeakPos[k] = p.PeakPos[k + 1];
    p.PeakChan[k] = p.PeakChan[k + 1];
    p.PeakInt[k] = p.PeakInt[k + 1];
    p.PeakD[k] = p.PeakD[k + 1];
  }
  p.PeakPos[n].clear();
  p.PeakChan[n].clear();
  p.PeakInt[n].clear();
  p.PeakD[n].clear();
  p.NPeaks = static_cast<std::int16_t>(n - 1);
  return true;
}

void OrderPermanentList(ProfileBuffer& p, std::string_view sep) {
  const int n = std::clamp<int>(p.NPeaks, 0, MaxPeaks);
  const bool channels = IsChannelProfile(p);
  // A peak parsed into numbers, so that 20 sorts before 100, which as texts would come the other
  // way round. Sorting whole entries keeps the fields of a peak together.
  struct Entry {
    float key, pos, chan, inten, d;
  };
  std::vector<Entry> e;
  for (int k = 1; k <= n; ++k) {
    Entry x;
    x.pos = static_cast<float>(PeakValue(p.PeakPos[k], sep));
    x.chan = channels ? static_cast<float>(PeakValue(p.PeakChan[k], sep)) : 0.0f;
    x.key = channels ? x.chan : x.pos;
    x.inten = static_cast<float>(PeakValue(p.PeakInt[k], sep));
    x.d = static_cast<float>(PeakValue(p.PeakD[k], sep));
    e.push_back(x);
  }
  std::stable_sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  for (int k = 1; k <= n; ++k) {
    const Entry& x = e[static_cast<std::size_t>(k - 1)];
    p.PeakChan[k] = SingleText(x.chan, sep);
    p.PeakPos[k] = SingleText(x.pos, sep);
    p.PeakInt[k] = SingleText(x.inten, sep);
    p.PeakD[k] = SingleText(x.d, sep);
  }
}

bool SaveRefinedList(ProfileStore& s, Ui& ui, int b) {
  // The index is tested before it is used on the buffer array.
  if (!IsBuffer(b)) return false;
  return WritePeakListFile(s, ui, PeakListLayoutB(s.Buf[b]));
}

}  // namespace torvel
