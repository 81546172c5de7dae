#pragma once
// Storing the smoothed or Fourier-filtered working profile of Profile
// manipulation into a buffer as a whole record.
#include "shell/store.h"

namespace torvel {

inline constexpr const char* kSmoothedSuffix = " SMOOTHED";
inline constexpr const char* kSmoothedByDftSuffix = " SMOOTHED by DFT";

// Copies the temporary profile of SourceBuf (points 1..NPtsPerm(SourceBuf))
// and the rest of its record into the permanent profile of CurBuf; the
// title gets " SMOOTHED", or " SMOOTHED by DFT" when SmoothedByDft is set
// (which is then cleared), within 80 characters. Points above the new
// count are cleared; the intensity extents are the source's, widened to
// the stored values where these reach beyond. A destination other than the
// source gets its temporary copy refreshed from the new profile. CurBuf
// names SourceBuf again at the end. False (nothing changed) when either is
// not a buffer 1..6.
bool CopySmoothedToBuffer(ProfileStore& s);

}  // namespace torvel
