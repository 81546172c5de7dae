#include "processing/smoothed_store.h"

#include <string>

#include "shell/choosers.h"

namespace torvel {

bool CopySmoothedToBuffer(ProfileStore& st) {
  const int sb = st.SourceBuf, db = st.CurBuf;
  if (!IsBuffer(sb) || !IsBuffer(db)) return false;
  const int n = st.Buf[sb].NPtsPerm;
  if (n < 0 || n > MaxPoints) return false;
  ProfileBuffer& d = st.Buf[db];
  // The destination may be the source itself: take what is read first.
  const ProfileBuffer& s = st.Buf[sb];
  const bool self = sb == db;
  PointCells y{}, x{};
  for (int i = 1; i <= n; ++i) {
    y[i] = s.YTemp[i];
    x[i] = s.XTemp[i];
  }
  for (int i = 1; i <= MaxPoints; ++i) {
    d.YPerm[i] = Cell(0.0f);
    d.XPerm[i] = Cell(0.0f);
  }
  for (int i = 1; i <= n; ++i) {
    d.YPerm[i] = y[i];
    d.XPerm[i] = x[i];
  }
  d.NPtsPerm = static_cast<std::int16_t>(n);
  d.NPtsTemp = static_cast<std::int16_t>(n);
  d.XMinPerm = d.XPerm[1];
  d.XMaxPerm = d.XPerm[n > 0 ? n : 1];
  Cell ymin = s.YMinPerm, ymax = s.YMaxPerm;
  for (int i = 1; i <= n; ++i) {
    if (y[i].v < ymin.v) ymin = y[i];
    if (y[i].v > ymax.v) ymax = y[i];
  }
  d.YMinPerm = ymin;
  d.YMaxPerm = ymax;

  std::string base = s.Title;
  while (!base.empty() && base.back() == ' ') base.pop_back();
  base += st.SmoothedByDft != False ? kSmoothedByDftSuffix : kSmoothedSuffix;
  st.SmoothedByDft = False;
  d.Title = FixedTitle(base);

  if (!self) {
    TakeSourceDescription(d, s);
    // The temporary copy follows the new profile, so that NPtsTemp never
    // counts stale points; beyond it the copy is cleared like the
    // permanent profile above.
    ResetWorkingFromPermanent(d);
    for (int i = n + 1; i <= MaxPoints; ++i) d.YTemp[i] = d.XTemp[i] = Cell(0.0f);
  }
  // A background result computed for the old profile of another
  // destination no longer belongs to it.
  if (!self && st.BkgOwner == db) st.BkgOwner = st.BkgPoints = 0;
  st.CurBuf = static_cast<std::int16_t>(sb);
  ContentChanged(st, db);
  return true;
}

void BeginSmoothedStore(ProfileStore& s, int sourceBuf) {
  s.SourceBuf = static_cast<std::int16_t>(sourceBuf);
}

bool StoreSmoothedIn(ProfileStore& s, int k, bool byDft) {
  ChooseBuffer(s, k);
  s.SmoothedByDft = byDft ? True : False;
  return CopySmoothedToBuffer(s);
}

void AbandonSmoothedStore(ProfileStore& s) { s.SmoothedByDft = False; }

}  // namespace torvel
