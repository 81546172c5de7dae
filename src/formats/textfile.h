#pragma once
// Reading and writing profile files as bytes.
//
// Readers accept lines ending in CR LF, LF or CR alone, and a last line
// without an end. Reading is bounded: only regular files are read (a
// device or a pipe could be read without end), and none above
// MaxFileBytes, far above any profile file of this program (8000 points
// take well under 1 MB). NUL bytes count as blanks (some instruments pad
// their title lines with them); a file is refused as binary only when most
// of its lines hold control characters.
//
// Writers build the whole file in memory with CR LF line ends, write it to
// a temporary file beside the target and rename it over the target, so a
// failed write never leaves a half file.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/store.h"

namespace torvel {

class Ui;

inline constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{64} << 20;  // 64 MB

// Why `path` cannot be read (missing, a folder, not a regular file, larger
// than MaxFileBytes: the reason names the size), or empty when it can.
// Nothing is opened, so a pipe or a device is never waited on.
std::string CheckFileToRead(const std::string& path);

// Opens `path` for reading and checks the opened file itself, so that a file
// swapped for a pipe or a device after CheckFileToRead is still refused and
// never waited on. Gives the descriptor, or -1 with the reason in `error`.
int OpenFileToRead(const std::string& path, std::string& error);

// Reads up to `n` bytes from `fd`, again after an interruption by a signal;
// 0 at the end of the file, -1 on an error.
long ReadSome(int fd, char* data, std::size_t n);

// The reason given when the memory to read a file could not be had.
inline constexpr const char* kOutOfMemory =
    "There is not enough memory to read the file. Nothing was changed.";

// The reason given for a file that is mostly not text.
inline constexpr const char* kBinaryFile = "The file holds binary data, not text.";

// Tells, line by line, whether a file is text; bytes may come in pieces.
class BinaryTally {
 public:
  // Counts a line's bytes (any part of it); `endLine` closes the line.
  void add(std::string_view part) {
    for (char c : part) {
      const auto u = static_cast<unsigned char>(c);
      if ((u < 0x20 && u != '\t' && u != '\v' && u != '\f') || u == 0x7f) lineBad_ = true;
    }
    lineOpen_ = true;
  }
  void endLine() {
    ++lines_;
    if (lineBad_) ++bad_;
    lineBad_ = lineOpen_ = false;
  }
  // Most lines (more than half) hold control characters or NUL bytes.
  bool binary() {
    if (lineOpen_) endLine();
    return bad_ * 2 > lines_;
  }

 private:
  std::uint64_t lines_ = 0, bad_ = 0;
  bool lineBad_ = false, lineOpen_ = false;
};

// The bytes of a text file, NUL bytes already turned into blanks.
struct TextBytes {
  bool ok = false;
  std::string error;  // why it could not be read, for the "Error" box
  std::string bytes;
};
TextBytes ReadTextBytes(const std::string& path);
// The check that ReadTextBytes makes of what it read, on bytes already in
// memory: NUL bytes become blanks, and a text whose lines mostly hold
// control characters is refused (kBinaryFile).
TextBytes TextOfBytes(std::string bytes);

// The first `maxLines` lines of a text (without their ends), as a
// LineCursor gives them.
std::vector<std::string_view> SplitLines(std::string_view text, std::size_t maxLines = 65536);

// The lines of a text held in memory, one at a time, without copying.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}
  // The next line without its end; false after the last one. A text ending
  // in a line end has no empty line after it.
  bool next(std::string_view& line) {
    const std::size_t size = bytes_.size();
    if (pos_ >= size) return false;
    const char* at = bytes_.data() + pos_;
    const std::size_t left = size - pos_;
    const void* lf = std::memchr(at, '\n', left);
    std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - at) : left;
    if (const void* cr = std::memchr(at, '\r', end))
      end = static_cast<std::size_t>(static_cast<const char*>(cr) - at);
    end += pos_;
    line = bytes_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < size) {
      if (bytes_[pos_] == '\r' && pos_ + 1 < size && bytes_[pos_ + 1] == '\n') ++pos_;
      ++pos_;
    }
    ++number_;
    return true;
  }
  bool atEnd() const { return pos_ >= bytes_.size(); }
  // The 1-based number of the line last returned.
  std::size_t lineNumber() const { return number_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::size_t number_ = 0;
};

struct TextFile {
  bool ok = false;
  std::string error;  // why it could not be read, for the "Error" box
  std::vector<std::string> lines;
};

// Reads a file's lines (without their ends), at most `maxLines` of them.
// Refusals as ReadTextBytes.
TextFile ReadTextLines(const std::string& path, std::size_t maxLines = 65536);

// Writes `bytes` to `path` through a temporary file and a rename. A path
// that is a symbolic link writes the file it points to; the file replaced
// keeps its permissions (and owner where the system allows), a file that is
// read-only or not a regular file is refused. The temporary file has a
// name of its own beside the target; its data reach the disk before the
// rename, and a failed write, flush or close removes it and keeps the old
// file. False with the reason in `error` (the system's, such as "No space
// left on device."). The file-size limit's signal is ignored (from this save
// on), so a write beyond the limit fails with its reason instead of ending
// the program.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error);

// Shows the "Error" box for a file that could not be read or written:
// the path on one line and the reason on the next.
void ShowFileError(Ui& ui, const std::string& path, const std::string& reason);

// A built file written through WriteFileAtomic; a failure is told in that
// "Error" box, and the old file stays.
bool WriteBuiltFile(Ui& ui, const std::string& path, std::string_view bytes);

// What a reader's path entry works on: a scratch copy of the target buffer.
// The reader fills it and returns 0, or shows its refusal and returns 1; the
// caller copies the scratch record into the target only on success, so a
// refused file leaves the buffer as it was.
struct ReadContext {
  ProfileStore& store;
  Ui& ui;
  std::string fileName;
  ProfileBuffer& buf;  // scratch, starts as a copy of the target
  int target = 0;      // 1..6
  // The file's bytes when the caller holds them already: they take the
  // checks of a file read (TextOfBytes) and fileName only names the file in
  // the messages. Without them the file is read from fileName.
  std::optional<std::string_view> bytes = std::nullopt;
};

}  // namespace torvel
