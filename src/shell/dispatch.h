#pragma once
// The store side of the buffer pickers and the load-and-show dispatcher:
// committing a file read into a buffer, the temporary copy, the save
// dialog and what the pickers list.
#include <cstdint>
#include <functional>
#include <string>

#include "shell/store.h"

namespace torvel {

class Ui;

// Fills a scratch copy of buffer b with `read` (which returns 0 on success,
// 1 when it refused the file and has told the user why). Only on success
// does buffer b take the scratch record (and a new generation), so a
// refused file leaves the buffer as it was. Returns the reader's result.
int ReadIntoBuffer(ProfileStore& s, int b, const std::function<int(ProfileBuffer&)>& read);

// The dispatcher's temporary copy: the permanent abscissa extents from the
// first and the last point, then the permanent profile and its extents
// copied into the temporary one.
void CopyPermToTemp(ProfileBuffer& p);
// Whether the working profile differs from the permanent one (an edit or an
// operation not stored).
bool WorkingCopyDiffers(const ProfileBuffer& p);

// What a window bound to buffer b does when the buffer may have new
// content since the generation it shows.
enum class BufferFollow : std::uint8_t {
  Same,    // the same content (or b is no buffer): nothing to do
  Gone,    // erased or left without points: the window goes
  Redraw,  // new content: the working copy has been taken from it afresh
           // (CopyPermToTemp) and the figure is to be drawn again
};
BufferFollow FollowBuffer(ProfileStore& s, int b, std::uint64_t generation);

// What a picker row shows for a buffer: its title, or " Empty".
std::string PickerRowText(const ProfileBuffer& p);

// The filter list of the save dialog and the entry preselected for a
// buffer of the given format.
inline constexpr const char* kSaveFilter =
    "All Files (*.*)|*.*| dat Files (*.dat)|*.dat| adf Files (*.adf)|*.adf| "
    "udf Files (*.udf)|*.udf| uxd Files (*uxd)|*.uxd";
int SaveFilterIndex(FileFormat format);

// The save dialog for buffer CurBuf: puts the chosen path in FileName and
// asks before an existing file is replaced. True when the road goes on to
// the Format window; otherwise SaveMode is cleared and nothing is written.
bool ChooseSaveFile(ProfileStore& s, Ui& ui);

// The overwrite question, shared by every command that writes a file the
// user named. True only on Yes.
bool ConfirmOverwrite(Ui& ui, const std::string& path);

}  // namespace torvel
