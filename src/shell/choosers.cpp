/*
 * Builds the rows shown by the buffer choosers and carries a chosen row number into the store. A
 * choice is first checked to be a real row, then usually written to CurBuf, because the erase
 * question, the erase and the background store find their buffer there and not in an argument.
 * Loading a fit background differs: it reads the chosen buffer directly and leaves CurBuf alone.
 */
#include "shell/choosers.h"

namespace torvel {

namespace {

// Maps 1 to "a" and 6 to "f"; b must already be a valid row number.
std::string Letter(int b) { return std::string(1, static_cast<char>('a' + b - 1)); }

}  // namespace

bool IsChooserRow(int k) { return IsBuffer(k); }

ChooserRows ListChooserRows(const ProfileStore& s, const BufferMask& allowed) {
  ChooserRows rows;
  for (int b = 1; b <= NBuffers; ++b) {
    const ProfileBuffer& p = s.Buf[b];
    if (p.Title == s.EmptyTitle) {
      rows.text[b] = kEmptyRowText;
      ++rows.emptyCount;
    } else {
      rows.text[b] = p.Title;
    }
    // Independent of the row's text: with the default mask an empty buffer can still be chosen.
    rows.enabled[b] = allowed[b];
  }
  return rows;
}

ChooserRows ListBkgSourceRows(const ProfileStore& s) {
  BufferMask withPoints{};
  // Goes by the point count, not the title, so a titled buffer without points is listed under its
  // title but disabled.
  for (int b = 1; b <= NBuffers; ++b) withPoints[b] = s.Buf[b].NPtsPerm > 0;
  return ListChooserRows(s, withPoints);
}

void ApplyAllEmptyRule(ProfileStore& s, const ChooserRows& rows, bool testCalibMode) {
  if (!rows.allEmpty()) return;
  // Happens whether or not testCalibMode is set; only the calibration flags depend on it.
  s.CurBuf = 1;
  if (testCalibMode && s.CalibMode) {
    s.CalibNoBuffer = True;
    s.CalibMode = False;
  }
}

std::string ConfirmEraseText(const ProfileStore& s) {
  const int b = s.CurBuf;
  // CurBuf is checked before it indexes Buf; outside the rows the empty title stands in.
  const std::string title = IsChooserRow(b) ? s.Buf[b].Title : s.EmptyTitle;
  return "Are you sure?\nThis will destroy everything in buffer N." + std::to_string(b) + "\n" +
         title;
}

MsgAnswer ConfirmErase(const ProfileStore& s, Ui& ui) {
  return ui.message(ConfirmEraseText(s), "Warning", MsgButtons::YesNo, MsgIcon::Question);
}

bool ChooseBufferToErase(ProfileStore& s, Ui& ui, int k) {
  if (!IsChooserRow(k)) return false;
  s.CurBuf = static_cast<std::int16_t>(k);
  // Only No stops the erase, and CurBuf then stays at k.
  if (ConfirmErase(s, ui) == MsgAnswer::No) return false;
  EraseBuffer(s);
  return true;
}

bool ChooseBkgTarget(ProfileStore& s, Ui& ui, int k) {
  if (!IsChooserRow(k)) return false;
  s.CurBuf = static_cast<std::int16_t>(k);
  if (StoreBkgInBuffer(s)) return true;
  // Nothing was stored: the current buffer is the source again, as after a
  // store.
  const int src = s.SourceBuf;
  // Letter is only valid for a real row, so a SourceBuf outside 1..6 gets the wording without a
  // buffer letter.
  std::string text = IsChooserRow(src)
                         ? "The background result does not belong to the profile in buffer " +
                               Letter(src) + "."
                         : std::string("There is no background result to store.");
  ui.message(text + "\nNothing was stored.", "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
  s.CurBuf = static_cast<std::int16_t>(src);
  return false;
}

int TakeBkgFromBuffer(ProfileStore& s, Ui& ui, int k) {
  if (!IsChooserRow(k)) return 0;
  const ProfileBuffer& p = s.Buf[k];
  int n = p.NPtsPerm;
  // Keeps the copy below within the profile arrays.
  if (n > MaxPoints) n = MaxPoints;
  if (n <= 0) {
    ui.message("Buffer " + Letter(k) + " holds no profile.\nNo background was loaded.", "Warning",
               MsgButtons::Ok, MsgIcon::Exclamation);
    return 0;
  }
  for (int i = 1; i <= n; ++i) {
    s.Bkg[i] = p.YPerm[i].f();
    s.BkgX[i] = p.XPerm[i].f();
  }
  // Reached only after a copy, so a choice refused above leaves the earlier background result and
  // its owner in place.
  s.BkgOwner = s.BkgPoints = 0;
  return n;
}

bool ChooseCellBuffer(ProfileStore& s, int k, bool cellMode) {
  if (!IsChooserRow(k)) return false;
  s.CurBuf = static_cast<std::int16_t>(k);
  return cellMode;
}

bool EndCellRefinementStart(ProfileStore& s) {
  // Read before the flag is cleared, since the return value depends on it.
  const bool declined = s.AbortFlag != 0;
  if (declined) s.AbortFlag = 0;
  s.CellMode = False;
  return declined;
}

void ChooseBuffer(ProfileStore& s, int k) {
  // A number outside the rows is ignored and CurBuf keeps its value.
  if (IsChooserRow(k)) s.CurBuf = static_cast<std::int16_t>(k);
}

}  // namespace torvel
