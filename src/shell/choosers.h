#pragma once
// The store side of the buffer choosers: the five small windows that name
// the buffer a pending task acts on (calibration or a stored background,
// erasing, the source of a fit background, cell refinement, the target of
// a multiprofile save). What the rows show, which of them can be chosen,
// the all-empty rule, the erase question and what each choice does to the
// store live here; the windows only turn clicks into these calls.
//
// Rows are buffers 1..6; slot 0 is never a row and no choice reaches it.
#include <array>
#include <string>

#include "platform/ui.h"
#include "shell/store.h"

namespace torvel {

inline constexpr const char* kEmptyRowText = " Empty";

// The six rows of a chooser, indexed 1..6 (entry 0 is no row).
struct ChooserRows {
  std::array<std::string, NBuffers + 1> text{};
  std::array<bool, NBuffers + 1> enabled{};
  int emptyCount = 0;  // rows showing " Empty"
  bool allEmpty() const { return emptyCount == NBuffers; }
};

using BufferMask = std::array<bool, NBuffers + 1>;  // [1..6]
inline constexpr BufferMask kAllBuffers{false, true, true, true, true, true, true};

// Row b shows Title(b) as stored, all 80 characters, or " Empty" when the
// title is the empty title (a buffer counts as empty by its title alone).
// Row b can be chosen when allowed[b] is set.
ChooserRows ListChooserRows(const ProfileStore& s, const BufferMask& allowed = kAllBuffers);

// The rows of the fit-background chooser: only a buffer that holds points
// can give a background.
ChooserRows ListBkgSourceRows(const ProfileStore& s);

// The all-empty rule of the calibration-or-background chooser and of the
// multiprofile save chooser: with six empty rows CurBuf becomes 1; when
// testCalibMode is set and CalibMode is true, CalibNoBuffer becomes true
// and CalibMode false, so that the Calibration command starts at once.
void ApplyAllEmptyRule(ProfileStore& s, const ChooserRows& rows, bool testCalibMode);

// The erase question for buffer CurBuf, three lines: "Are you sure?", the
// sentence with the buffer number right after its full stop, the title.
std::string ConfirmEraseText(const ProfileStore& s);
// Asks it (title "Warning", Yes and No, question icon) and returns the answer.
MsgAnswer ConfirmErase(const ProfileStore& s, Ui& ui);

// The erase choice of buffer k: CurBuf = k, the question, and EraseBuffer
// unless the answer is No. True when the buffer was erased.
bool ChooseBufferToErase(ProfileStore& s, Ui& ui, int k);

// The background-store choice of buffer k: CurBuf = k and StoreBkgInBuffer.
// When the store refuses (the background result is not the one of buffer
// SourceBuf as it is now) a message says so, nothing is stored and CurBuf
// names SourceBuf again. True when the background was stored.
bool ChooseBkgTarget(ProfileStore& s, Ui& ui, int k);

// The fit-background choice of buffer k: Bkg(i) and BkgX(i) = the
// permanent points of k as single-precision values, for i = 1..NPtsPerm(k);
// entries above keep what they held, CurBuf is not changed. Returns the
// number of points copied. A buffer without points copies nothing and
// gives 0 after a message. Bkg then no longer holds the background result
// of Profile manipulation, which therefore cannot be stored any more.
int TakeBkgFromBuffer(ProfileStore& s, Ui& ui, int k);

// The cell-refinement choice of buffer k: CurBuf = k. The units of the
// buffer's peak list (XUnits) are left as the list's writer set them.
// Returns cellMode: whether the Cell refinement window is to be loaded now.
bool ChooseCellBuffer(ProfileStore& s, int k, bool cellMode);
// After the Cell refinement window's load: clears CellMode, and AbortFlag
// when it was set; true when the window declined and must be closed again.
bool EndCellRefinementStart(ProfileStore& s);

// The choice of a save target or calibration buffer: CurBuf = k.
void ChooseBuffer(ProfileStore& s, int k);

bool IsChooserRow(int k);

}  // namespace torvel
