#include "shell/store.h"

#include "shell/title_text.h"

namespace torvel {

std::string FixedTitle(std::string_view s) {
  std::string t(CutAtCharacter(s, TitleWidth));
  t.resize(TitleWidth, ' ');
  return t;
}

bool IsCalibrated(const ProfileBuffer& p) {
  for (int k = 1; k <= CalCoefs; ++k)
    if (p.CalCoef[k] != 0.0) return true;
  return false;
}

void SetStartRanges(ProfileBuffer& p) {
  p.YMinPerm = 0;
  p.XMinPerm = 1;
  p.YMaxPerm = 3;
  p.XMaxPerm = 2;
  p.XMinTemp = 1;
  p.XMaxTemp = 2;
  p.YMinTemp = 0;
  p.YMaxTemp = 3;
  p.XStart = 1.0f;
  p.XEnd = 2.0f;
}

void TakeSourceDescription(ProfileBuffer& t, const ProfileBuffer& s) {
  t.XStart = s.XStart;
  t.XEnd = s.XEnd;
  t.XStep = s.XStep;
  t.Lambda = s.Lambda;
  t.NegY = s.NegY;
  t.CpsDateLine = s.CpsDateLine;
  t.CpsTime = s.CpsTime;
  t.CpsOperator = s.CpsOperator;
  t.PeakListText = s.PeakListText;
  t.CalCoef = s.CalCoef;
  t.PeakPos = s.PeakPos;
  t.PeakInt = s.PeakInt;
  t.PeakChan = s.PeakChan;
  t.PeakD = s.PeakD;
  t.NPeaks = s.NPeaks;
  t.XUnits = s.XUnits;  // the units travel with the list
  t.FileFormat = s.FileFormat;
  if (t.Is(FileFormat::Philips)) {
    for (int j = 1; j <= UdfHeaderLines; ++j) t.UdfHeader[j] = s.UdfHeader[j];
  } else if (t.Is(FileFormat::SiemensBruker)) {
    int nh = s.UxdNHeader < 0 ? 0 : (s.UxdNHeader > UxdHeaderLines ? UxdHeaderLines : s.UxdNHeader);
    t.UxdNHeader = static_cast<std::int16_t>(nh);
    for (int j = 1; j <= nh; ++j) t.UxdHeader[j] = s.UxdHeader[j];
  }
}

void ResetWorkingFromPermanent(ProfileBuffer& p) {
  const int n = PointCount(p.NPtsPerm);
  for (int i = 1; i <= n; ++i) {
    p.YTemp[i] = p.YPerm[i];
    p.XTemp[i] = p.XPerm[i];
  }
  p.NPtsTemp = static_cast<std::int16_t>(n);
  p.XMinTemp = p.XMinPerm;
  p.XMaxTemp = p.XMaxPerm;
  p.YMinTemp = p.YMinPerm;
  p.YMaxTemp = p.YMaxPerm;
}

ProfileStore::ProfileStore() {
  for (int b = 1; b <= NBuffers; ++b) {
    ProfileBuffer& p = Buf[b];
    p.BufName = std::string(1, static_cast<char>('a' + b - 1));
    SetStartRanges(p);
    for (int j = 1; j <= UdfHeaderLines; ++j) p.UdfHeader[j] = " ";
    for (int j = 1; j <= UxdHeaderLines; ++j) p.UxdHeader[j] = " ";
  }
  for (int k = 1; k <= MaxWords; ++k) Parsed.ParsedWord[k] = std::string(24, ' ');
}

void ProfileStore::ClearRoadFlags() {
  DispMode = SaveMode = ManipMode = FitMode = False;
  CalibMode = CalibNoBuffer = CellMode = CalFileMode = False;
}

void ContentChanged(ProfileStore& s, int b) {
  if (!IsBuffer(b)) return;
  s.Buf[b].Generation = ++s.GenerationCounter;
  if (s.OnContentChanged) s.OnContentChanged(b);
}

bool BkgBelongsTo(const ProfileStore& s, int b) {
  return IsBuffer(b) && s.BkgOwner == b && s.BkgPoints == s.Buf[b].NPtsPerm &&
         s.BkgGeneration == s.Buf[b].Generation;
}

void SetBkgOwner(ProfileStore& s, int b) {
  if (!IsBuffer(b)) return;
  s.BkgOwner = static_cast<std::int16_t>(b);
  s.BkgPoints = s.Buf[b].NPtsPerm;
  s.BkgGeneration = s.Buf[b].Generation;
}

void EraseBuffer(ProfileStore& s) {
  const int b = s.CurBuf;
  if (!IsBuffer(b)) return;
  ProfileBuffer& p = s.Buf[b];
  // Point 0 too: the PHILIPS reader keeps the abscissa before the first
  // point there, and an empty profile reads it as its last point.
  for (int i = 0; i <= MaxPoints; ++i) {
    p.YPerm[i] = Cell(0.0);
    p.YTemp[i] = Cell(0.0);
    p.XPerm[i] = Cell(0.0);
    p.XTemp[i] = Cell(0.0);
  }
  p.Title = EmptyTitleText;
  p.YMinPerm = p.YMaxPerm = p.XMinPerm = p.XMaxPerm = Cell(0.0);
  p.XStart = p.XEnd = p.XStep = p.Lambda = 0.0f;
  p.NPtsPerm = p.NPtsTemp = 0;
  p.YMaxTemp = p.YMinTemp = p.XMaxTemp = p.XMinTemp = Cell(0.0);
  p.NegY = 0;
  p.BufSelected = 0;
  p.CpsDateLine.clear();
  p.CpsOperator.clear();
  p.PeakListText.clear();
  p.CpsTime = 0;
  p.BufColor = 0.0f;
  // DispList is indexed by figure position: drop the buffer wherever it is.
  for (int k = 1; k <= NBuffers; ++k)
    if (s.DispList[k] == b) s.DispList[k] = 0;
  for (int k = 1; k <= CalCoefs; ++k) p.CalCoef[k] = 0.0;
  for (int k = 1; k <= MaxPeaks; ++k) {
    p.PeakPos[k].clear();
    p.PeakInt[k].clear();
    p.PeakChan[k].clear();
    p.PeakD[k].clear();
  }
  p.NPeaks = 0;
  p.SetFormat(FileFormat::None);
  // A background computed for the erased profile belongs to nothing now.
  if (s.BkgOwner == b) s.BkgOwner = s.BkgPoints = 0;
  ContentChanged(s, b);
}

bool StoreBkgInBuffer(ProfileStore& st) {
  const int sb = st.SourceBuf;
  const int tb = st.CurBuf;
  if (!IsBuffer(sb) || !IsBuffer(tb)) return false;
  const ProfileBuffer& s = st.Buf[sb];
  const int n = s.NPtsPerm;
  if (n < 0 || n > MaxPoints) return false;
  // The result must be the one computed for this buffer as it is now.
  if (!BkgBelongsTo(st, sb)) return false;
  ProfileBuffer& t = st.Buf[tb];
  const bool self = sb == tb;
  const std::string title = s.Title;  // t may be s

  for (int i = 1; i <= n; ++i) {
    t.YPerm[i] = Cell(0.0f);
    t.XPerm[i] = Cell(0.0f);
  }
  float m = 1000000.0f;
  for (int i = 1; i <= n; ++i) {
    float y = st.BkgSubtracted == 0 ? st.Bkg[i] : st.NetProfile[i];
    t.YPerm[i] = Cell(y);
    if (y < m) m = y;
    t.XPerm[i] = Cell(s.XTemp[i].f());
  }
  t.NPtsPerm = static_cast<std::int16_t>(n);
  t.XMinPerm = t.XPerm[1];
  t.XMaxPerm = t.XPerm[n];
  t.YMinPerm = s.YMinPerm;
  t.YMaxPerm = s.YMaxPerm;
  t.XStep = s.XStep;
  if (m < 0) t.YMinPerm = Cell(m);

  std::string_view base(title);
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  t.Title = FixedTitle(std::string(base) +
                       (st.BkgSubtracted == 0 ? " BACKGROUND" : " WITHOUT BACKGROUND"));
  t.NPtsTemp = static_cast<std::int16_t>(n);

  if (!self) {
    TakeSourceDescription(t, s);
    // The temporary copy follows the new profile, as when it is shown, so
    // that NPtsTemp never counts stale points.
    ResetWorkingFromPermanent(t);
  }
  st.CurBuf = static_cast<std::int16_t>(sb);
  // Stored into its own source, the result no longer belongs to what the
  // buffer now holds.
  ContentChanged(st, tb);
  return true;
}

}  // namespace torvel
