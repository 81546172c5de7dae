#pragma once
// Reading and writing profile files as bytes.
//
// Readers accept lines ending in CR LF, LF or CR alone, and a last line
// without an end. Writers build the whole file in memory with CR LF line
// ends, write it to a temporary file beside the target and rename it over
// the target, so a failed write never leaves a half file.
#include <string>
#include <string_view>
#include <vector>

#include "shell/store.h"

namespace torvel {

class Ui;

struct TextFile {
  bool ok = false;
  std::string error;  // why it could not be read, for the "Error" box
  std::vector<std::string> lines;
};

// Reads a whole file as lines (without their ends). Refuses directories,
// files that cannot be opened and files holding NUL bytes (binary data).
TextFile ReadTextLines(const std::string& path);

// Writes `bytes` to `path` through a temporary file and a rename. A path
// that is a symbolic link writes the file it points to; the file replaced
// keeps its permissions (and owner where the system allows), a file that is
// read-only or not a regular file is refused. The temporary file has a
// name of its own beside the target; its data reach the disk before the
// rename, and a failed write, flush or close removes it and keeps the old
// file. False with the reason in `error` (the system's, such as "No space
// left on device.").
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error);

// Shows the "Error" box for a file that could not be read or written:
// the path on one line and the reason on the next.
void ShowFileError(Ui& ui, const std::string& path, const std::string& reason);

// What a reader works on: a scratch copy of the target buffer. The reader
// fills it and returns 0, or shows its refusal and returns 1; the caller
// copies the scratch record into the target only on success, so a refused
// file leaves the buffer as it was.
struct ReadContext {
  ProfileStore& store;
  Ui& ui;
  std::string fileName;
  ProfileBuffer& buf;  // scratch, starts as a copy of the target
  int target = 0;      // 1..6
};

}  // namespace torvel
