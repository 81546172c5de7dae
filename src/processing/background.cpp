/*
 * Turns a profile into a smooth background curve and then scales, subtracts or clears it. An
 * estimate starts in Bkg, is laid between two constant pads in BkgExt, and is smoothed there. The
 * smoothed curve then either cuts the profile down for another round or is copied back to Bkg as
 * the result. BkgExt holds point i at i + npts/2, so padding, averaging and reading back must all
 * use the same npts.
 */
#include "processing/background.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "shell/numtext.h"

namespace torvel {

BkgWindowAnswer ReadBkgWindowAnswer(std::string_view answer, std::string_view sep, float step,
                                    int n) {
  BkgWindowAnswer r;
  if (answer.empty()) return r;
  const std::optional<double> typed = ParseOneNumber(answer, sep);
  if (!typed) {
    r.kind = BkgWindowAnswer::NotANumber;
    return r;
  }
  // A width of 0.3 at step 0.02 gives 3 * 0.3 / 0.02 = 45 points, made even as 46; an answer of
  // exactly 5 is still a width.
  const float v = static_cast<float>(*typed);
  double npts;
  if (v > 5) {
    npts = RoundHalfEven(v);
  } else {
    if (step == 0) {
      r.kind = BkgWindowAnswer::VariableStep;
      return r;
    }
    npts = RoundHalfEven(3.0f * v / step);
  }
  r.kind = BkgWindowAnswer::OutOfRange;
  // The count is still a double here, so a huge or NaN value is refused before the cast to int. A
  // count of 1 passes because it is raised to 2 below.
  if (!(npts >= MinBkgPoints - 1 && npts <= MaxBkgPoints)) return r;
  int p = static_cast<int>(npts);
  if (p % 2 != 0) ++p;
  if (p < MinBkgPoints || p > MaxBkgPoints || n + p + 2 > BkgExtSize) return r;
  r.kind = BkgWindowAnswer::Points;
  r.npts = p;
  return r;
}

bool BkgContinues(const ProfileStore& s, int b, int n) {
  if (s.BkgOwner != b || s.BkgPoints != n) return false;
  if (!IsBuffer(b) || s.BkgGeneration != s.Buf[b].Generation) return false;
  for (int k = 1; k <= 30; ++k)
    if (RoundHalfEven(std::fabs(static_cast<double>(s.Bkg[k])), 4) > 0.0001) return true;
  return false;
}

void ClipFirstEstimate(ProfileStore& s, const PointCells& y, int n) {
  float sum = 0;
  for (int i = 1; i <= n; ++i) sum += y[i].f();
  const float mean = sum / static_cast<float>(n);
  float mn = y[1].f();
  for (int i = 1; i <= n; ++i)
    if (y[i].f() < mn) mn = y[i].f();
  // With mean 100 and minimum 80 the cap is 100 + 2.2 * 20 = 144: a peak of 500 becomes 144, while
  // 130 stays.
  const float d = mean - mn;
  for (int i = 1; i <= n; ++i) {
    s.Bkg[i] = y[i].f();
    if (s.Bkg[i] > mean && s.Bkg[i] - mean > 2.2f * d) s.Bkg[i] = mean + 2.2f * d;
  }
}

// Needs n >= 5; below 10 points the two means share points.
void EndMeans(const PointCells& y, int n, float& a, float& e) {
  a = (y[1].f() + y[2].f() + y[3].f() + y[4].f() + y[5].f()) / 5.0f;
  e = (y[n - 4].f() + y[n - 3].f() + y[n - 2].f() + y[n - 1].f() + y[n].f()) / 5.0f;
}

void PadBackground(ProfileStore& s, int n, int npts, float a, float e) {
  // For n = 100 and npts = 20, a fills cells 1..10, Bkg 11..110 and e 111..121. The last centre
  // averaged is 111, and it reads up to 121.
  const int h = npts / 2;
  for (int i = 1; i <= h; ++i) s.BkgExt[i] = a;
  for (int i = 1; i <= n; ++i) s.BkgExt[h + i] = s.Bkg[i];
  for (int i = n + h + 1; i <= n + 2 * h + 1 && i <= BkgExtSize; ++i) s.BkgExt[i] = e;
}

void RobustAverage(ProfileStore& s, int n, int npts) {
  const int h = npts / 2;
  // The pairs nearest the centre are left out, so a narrow peak weighs less on its own centre. For
  // npts = 46, h is 23, k runs 10..23 and m is 28; for npts = 2 the lower limit 1 applies and m is
  // 2.
  int k0 = h < 10 ? h - 3 : 10;
  if (k0 < 1) k0 = 1;
  const int m = 2 * (h - k0 + 1);  // values in each mean
  const int first = h + 1, last = h + 1 + n;
  std::vector<float> old(s.BkgExt.begin(), s.BkgExt.end());
  // Each centre's sum runs over k = k0..h in that order, as single-precision
  // pairs added in double precision; the centres are taken a block at a
  // time, so that the sums of a block stay in the cache and the compiler
  // can form several centres' sums at once.
  constexpr int kBlock = 256;
  double sum[kBlock];
  for (int pass = 0; pass < 3; ++pass) {
    // Each pass reads a fresh copy, because BkgExt is overwritten while later centres still need
    // the old values.
    old.assign(s.BkgExt.begin(), s.BkgExt.end());
    const float* o = old.data();
    for (int p0 = first; p0 <= last; p0 += kBlock) {
      const int len = std::min(kBlock, last - p0 + 1);
      std::fill(sum, sum + len, 0.0);
      for (int k = k0; k <= h; ++k) {
        const float* up = o + p0 + k;
        const float* down = o + p0 - k;
        for (int i = 0; i < len; ++i) sum[i] += static_cast<float>(up[i] + down[i]);
      }
      for (int i = 0; i < len; ++i) s.BkgExt[p0 + i] = static_cast<float>(sum[i] / m);
    }
  }
}

void LowerOfProfileAndCurve(ProfileStore& s, const PointCells& y, int n, int npts) {
  const int h = npts / 2;
  for (int i = 1; i <= n; ++i) {
    // Only Bkg changes, so it must be padded again before the next averaging.
    s.Bkg[i] = y[i].f();
    if (s.Bkg[i] >= s.BkgExt[i + h]) s.Bkg[i] = s.BkgExt[i + h];
  }
}

void TakeSmoothedCurve(ProfileStore& s, int b, int n, int npts) {
  const int h = npts / 2;
  for (int i = 1; i <= n; ++i) s.Bkg[i] = s.BkgExt[i + h];
  // This stamp is what BkgContinues compares before it lets a later estimate go on from the curve.
  s.BkgOwner = static_cast<std::int16_t>(b);
  s.BkgPoints = static_cast<std::int16_t>(n);
  s.BkgGeneration = IsBuffer(b) ? s.Buf[b].Generation : 0;
}

void RescaleBackground(ProfileStore& s, int n, float k) {
  // Factors multiply up: 2 followed by 0.5 gives the curve back. NetProfile is not recomputed
  // here.
  for (int i = 1; i <= n; ++i) s.Bkg[i] = k * s.Bkg[i];
}

bool ReadRescaleFactor(std::string_view answer, std::string_view sep, float& k) {
  std::optional<double> v = ParseOneNumber(answer, sep);
  if (!v) return false;
  k = static_cast<float>(*v);
  // A number too large for single precision is refused, though k has already been written; callers
  // should use k only on true.
  return std::isfinite(k);
}

float SubtractBackground(ProfileStore& s, const PointCells& y, int n) {
  s.BkgSubtracted = 1;
  float m = 100000.0f;
  for (int i = 1; i <= n; ++i) {
    s.NetProfile[i] = y[i].f() - s.Bkg[i];
    if (s.NetProfile[i] < m) m = s.NetProfile[i];
  }
  return m;
}

void ClearBackground(ProfileStore& s) {
  s.BkgSubtracted = 0;
  s.Bkg.fill(0);
  s.NetProfile.fill(0);
  s.BkgExt.fill(0);
  // BkgGeneration can stay as it is, since BkgContinues finds no curve in a zeroed Bkg.
  s.BkgOwner = 0;
  s.BkgPoints = 0;
}

}  // namespace torvel
