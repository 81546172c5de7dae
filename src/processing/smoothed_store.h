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

// The smoothed-store chooser. Opening it for the working profile of buffer
// sourceBuf: SourceBuf = sourceBuf.
void BeginSmoothedStore(ProfileStore& s, int sourceBuf);
// The choice of buffer k: CurBuf = k, then CopySmoothedToBuffer with the
// " SMOOTHED by DFT" suffix when byDft.
bool StoreSmoothedIn(ProfileStore& s, int k, bool byDft);
// The chooser closed without a choice: SmoothedByDft is cleared.
void AbandonSmoothedStore(ProfileStore& s);

}  // namespace torvel
