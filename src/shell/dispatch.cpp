/*
 * Commits file reads to buffers, keeps the windows' working copies in step with them, and prepares
 * a save. A successful read replaces the whole record and marks the content as changed; a window
 * later passes the generation it last showed to FollowBuffer, which takes a fresh working copy if
 * the buffer has moved on. A save that is cancelled at either question clears SaveMode.
 */
#include "shell/dispatch.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/ui.h"

namespace torvel {

int ReadIntoBuffer(ProfileStore& s, int b, const std::function<int(ProfileBuffer&)>& read) {
  // The record is large; keep the scratch copy off the stack.
  auto scratch = std::make_unique<ProfileBuffer>(s.Buf[b]);
  int rc = read(*scratch);
  if (rc == 0) {
    // The scratch copy carries the old Generation with it, so ContentChanged must come after the
    // move.
    s.Buf[b] = std::move(*scratch);
    ContentChanged(s, b);
  }
  return rc;
}

void CopyPermToTemp(ProfileBuffer& p) {
  // Set before the reset, which copies these extents into the temporary profile.
  p.XMaxPerm = p.XPerm[PointCount(p.NPtsPerm)];
  p.XMinPerm = p.XPerm[1];
  ResetWorkingFromPermanent(p);
}

BufferFollow FollowBuffer(ProfileStore& s, int b, std::uint64_t generation) {
  if (!IsBuffer(b)) return BufferFollow::Same;
  ProfileBuffer& p = s.Buf[b];
  if (p.Generation == generation) return BufferFollow::Same;
  if (p.IsEmpty() || p.NPtsPerm < 1) return BufferFollow::Gone;
  // Replaces the working copy, including edits that were not stored.
  CopyPermToTemp(p);
  return BufferFollow::Redraw;
}

bool WorkingCopyDiffers(const ProfileBuffer& p) {
  if (p.NPtsTemp != p.NPtsPerm) return true;
  // Bounds the loop to the arrays whatever the stored count is.
  const int n = std::clamp<int>(p.NPtsPerm, 0, MaxPoints);
  for (int i = 1; i <= n; ++i)
    if (p.YTemp[i].v != p.YPerm[i].v || p.XTemp[i].v != p.XPerm[i].v) return true;
  return false;
}

std::string PickerRowText(const ProfileBuffer& p) {
  return p.IsEmpty() ? std::string(" Empty") : p.Title;
}

// Positions in kSaveFilter count from 1: all files, dat, adf, udf, uxd. Philips therefore gives 4,
// the udf entry.
int SaveFilterIndex(FileFormat format) {
  switch (format) {
    case FileFormat::Cps120: return 3;
    case FileFormat::Philips: return 4;
    case FileFormat::SiemensBruker: return 5;
    default: return 1;
  }
}

bool ConfirmOverwrite(Ui& ui, const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  MsgAnswer a = ui.message("file  " + path + "  already exists!!\n\nOverwrite ?", "Information",
                           MsgButtons::YesNo, MsgIcon::Information);
  return a == MsgAnswer::Yes;
}

bool ChooseSaveFile(ProfileStore& s, Ui& ui) {
  FileDialogRequest req;
  req.filter = kSaveFilter;
  req.filterIndex = SaveFilterIndex(s.Cur().Format());
  std::optional<std::string> path = ui.saveFileDialog(req);
  if (!path || path->empty()) {
    s.SaveMode = False;
    return false;
  }
  s.FileName = *path;
  if (!ConfirmOverwrite(ui, s.FileName)) {
    s.SaveMode = False;
    return false;
  }
  return true;
}

}  // namespace torvel
