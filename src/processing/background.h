#pragma once
// The robust background estimate of Profile manipulation and what is done
// with it afterwards: rescaling and subtraction. The shared arrays Bkg,
// BkgExt and NetProfile live in the profile store; Bkg and NetProfile
// belong to the buffer, point count and generation named by BkgOwner,
// BkgPoints and BkgGeneration.
#include <string_view>

#include "shell/store.h"

namespace torvel {

// Limits of the averaging window: the window keeps npts + 1 <= 401 values.
inline constexpr int MinBkgPoints = 2;
inline constexpr int MaxBkgPoints = 398;
// The estimate needs the five end points on either side.
inline constexpr int MinBkgProfile = 5;

struct BkgWindowAnswer {
  enum Kind {
    Empty,         // no answer (also Cancel): the command ends
    Points,        // npts is the even number of averaging points
    VariableStep,  // a peak width for a profile without step: ask again
    OutOfRange,    // the number of points cannot be used: ask again
    NotANumber,    // the answer is not one number: ask again
  };
  Kind kind = Empty;
  int npts = 0;
};

// Reads the answer to the window question for a profile of n points with
// step `step`: above 5 a number of points, else a peak width in 2-theta
// (3 widths of points); odd counts get one more point. A count outside
// MinBkgPoints..MaxBkgPoints, or one that does not fit the padded array
// (n + npts + 2 > BkgExtSize), is OutOfRange.
// The answer is one number (ParseOneNumber, `sep` the system separator).
BkgWindowAnswer ReadBkgWindowAnswer(std::string_view answer, std::string_view sep, float step,
                                    int n);

// Whether the background belongs to buffer b as it is now (n points) and
// holds a curve (|Bkg(k)|, k = 1..30, rounded to 4 decimals, above 0.0001):
// then an estimate continues from it instead of starting afresh.
bool BkgContinues(const ProfileStore& s, int b, int n);

// The first estimate: Bkg(i) = y(i), clipped to mean + 2.2 (mean - min);
// the running minimum starts from the first value.
void ClipFirstEstimate(ProfileStore& s, const PointCells& y, int n);

// The end means of a profile: the means of its first and last five points.
void EndMeans(const PointCells& y, int n, float& a, float& e);

// Pads Bkg(1..n) into BkgExt: 1..H = a, H+1..H+n = Bkg, n+H+1..n+2H+1 = e
// (the cell past the end pad too, so that the last centre's mean is the
// same whatever an earlier estimate left there).
void PadBackground(ProfileStore& s, int n, int npts, float a, float e);

// Three passes of the symmetric pair average over BkgExt for a profile of
// n points: each centre p = h+1 .. h+1+n becomes the mean of the old values
// at p-k and p+k, k = k0..h (k0 = 10, or h-3 below h = 10; at least 1).
void RobustAverage(ProfileStore& s, int n, int npts);

// The repeat step: Bkg(i) = the lower of y(i) and the smoothed value
// BkgExt(i + H) (the smoothed value on a tie).
void LowerOfProfileAndCurve(ProfileStore& s, const PointCells& y, int n, int npts);

// Bkg(i) = BkgExt(i + H), i = 1..n, and the result's owner is (b, n).
void TakeSmoothedCurve(ProfileStore& s, int b, int n, int npts);

// "Rescaling  bckg": Bkg(i) = K Bkg(i) in single precision, i = 1..n.
void RescaleBackground(ProfileStore& s, int n, float k);
// The factor typed for the rescaling: "." or the system separator `sep`.
// Nothing for an empty or non-numeric answer.
bool ReadRescaleFactor(std::string_view answer, std::string_view sep, float& k);

// "Subtract": NetProfile(i) = y(i) - Bkg(i), i = 1..n, BkgSubtracted = 1;
// returns the smallest net value, seeded with 100000.
float SubtractBackground(ProfileStore& s, const PointCells& y, int n);

// "Quit ": Bkg, NetProfile, BkgExt zero, BkgSubtracted 0, no owner.
void ClearBackground(ProfileStore& s);

}  // namespace torvel
