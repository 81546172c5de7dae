#include "formats/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/ui.h"

namespace torvel {

std::string CheckFileToRead(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);  // follows symbolic links
  if (ec || !fs::exists(st)) {
    std::string why = ec ? ec.message() : std::string();
    return why.empty() ? std::string("The file does not exist.") : why;
  }
  if (fs::is_directory(st)) return "It is a folder, not a file.";
  if (!fs::is_regular_file(st))
    return "It is not a regular file (a device, a pipe or a socket): only files can be read.";
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return ec.message();
  if (size > MaxFileBytes) {
    std::string why = "The file is ";
    why += std::to_string(size);
    why += " bytes long (";
    why += std::to_string((size + (std::uintmax_t{1} << 19)) >> 20);
    why += " MB): a profile file is never larger than ";
    why += std::to_string(MaxFileBytes >> 20);
    why += " MB.";
    return why;
  }
  return {};
}

int OpenFileToRead(const std::string& path, std::string& error) {
  // Non-blocking, so that opening a pipe without a writer returns at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    if (error.empty()) error = "The file cannot be opened.";
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode)
                ? "It is a folder, not a file."
                : "It is not a regular file (a device, a pipe or a socket): only files can be read.";
    ::close(fd);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

long ReadSome(int fd, char* data, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd, data, n);
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

TextBytes ReadTextBytes(const std::string& path) {
  TextBytes out;
  out.error = CheckFileToRead(path);
  if (!out.error.empty()) return out;
  const int fd = OpenFileToRead(path, out.error);
  if (fd < 0) return out;
  // Read up to the cap and no further, so that a file grown since it was
  // checked cannot take more.
  std::string& bytes = out.bytes;
  struct stat st {};
  const std::uintmax_t expected =
      ::fstat(fd, &st) == 0 ? std::min<std::uintmax_t>(st.st_size, MaxFileBytes) : 0;
  std::size_t have = 0;
  try {
    bytes.resize(static_cast<std::size_t>(expected) + 1);
    for (;;) {
      if (have == bytes.size()) {
        if (have > MaxFileBytes) {
          out.error = "The file grew beyond 64 MB while it was read.";
          break;
        }
        bytes.resize(std::min<std::size_t>(2 * have + 4096, MaxFileBytes + 1));
      }
      const long got = ReadSome(fd, bytes.data() + have, bytes.size() - have);
      if (got < 0) {
        out.error = std::string("The file cannot be read: ") + std::strerror(errno);
        break;
      }
      if (got == 0) break;
      have += static_cast<std::size_t>(got);
    }
  } catch (...) {
    ::close(fd);
    throw;  // the road shows the allocation failure
  }
  ::close(fd);
  if (!out.error.empty()) {
    bytes.clear();
    return out;
  }
  bytes.resize(have);
  return TextOfBytes(std::move(bytes));
}

TextBytes TextOfBytes(std::string raw) {
  TextBytes out;
  out.bytes = std::move(raw);
  std::string& bytes = out.bytes;
  // Lines holding control characters (NUL included), counted in one pass
  // that also turns NUL bytes into blanks.
  static const auto kind = [] {
    std::array<unsigned char, 256> k{};  // 0 text, 1 control, 2 line end
    for (int b = 0; b < 0x20; ++b) k[static_cast<std::size_t>(b)] = 1;
    k[0x7f] = 1;
    k['\t'] = k['\v'] = k['\f'] = 0;
    k['\n'] = k['\r'] = 2;
    return k;
  }();
  std::uint64_t lines = 0, bad = 0;
  bool lineBad = false;
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char k = kind[static_cast<unsigned char>(bytes[i])];
    if (k == 0) continue;
    if (k == 1) {
      lineBad = true;
      if (bytes[i] == '\0') bytes[i] = ' ';
      continue;
    }
    ++lines;
    bad += lineBad ? 1 : 0;
    lineBad = false;
    if (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n') ++i;
  }
  if (size > 0 && bytes[size - 1] != '\n' && bytes[size - 1] != '\r') {
    ++lines;  // the last line has no end
    bad += lineBad ? 1 : 0;
  }
  if (bad * 2 > lines) {
    out.error = kBinaryFile;
    bytes.clear();
    return out;
  }
  out.ok = true;
  return out;
}

std::vector<std::string_view> SplitLines(std::string_view text, std::size_t maxLines) {
  std::vector<std::string_view> lines;
  LineCursor cur(text);
  std::string_view line;
  while (lines.size() < maxLines && cur.next(line)) lines.push_back(line);
  return lines;
}

TextFile ReadTextLines(const std::string& path, std::size_t maxLines) {
  TextFile out;
  TextBytes t = ReadTextBytes(path);
  if (!t.ok) {
    out.error = std::move(t.error);
    return out;
  }
  for (std::string_view line : SplitLines(t.bytes, maxLines)) out.lines.emplace_back(line);
  out.ok = true;
  return out;
}

namespace {

std::string SystemReason(int err) {
  std::string r = std::strerror(err);
  return r.empty() ? "The file cannot be written." : r + ".";
}

// The file a save replaces: the path itself, or, through any chain of
// symbolic links, the file they point to (which may not exist yet).
bool ResolveTarget(const std::filesystem::path& path, std::filesystem::path& target,
                   std::string& error) {
  namespace fs = std::filesystem;
  target = path;
  for (int hops = 0;; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return true;
    if (hops == 40) {
      error = SystemReason(ELOOP);
      return false;
    }
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) {
      error = SystemReason(ec.value());
      return false;
    }
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error) {
  namespace fs = std::filesystem;
  // A write beyond the user's file-size limit raises a signal whose default
  // ends the process, every buffer with it; ignored, the write fails with
  // EFBIG and the save says so like any other failed write.
  std::signal(SIGXFSZ, SIG_IGN);
  fs::path target;
  if (!ResolveTarget(fs::path(path), target, error)) return false;

  // The file replaced keeps its permissions; a new one gets the usual mode.
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) {
    error = SystemReason(errno);
    return false;
  }
  if (exists) {
    if (S_ISDIR(old.st_mode)) {
      error = "It is a folder, not a file.";
      return false;
    }
    if (!S_ISREG(old.st_mode)) {
      error = "It is not a regular file.";
      return false;
    }
    // Read-only for everyone counts even for the superuser.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0) {
      error = "The file is read-only: it is not replaced.";
      return false;
    }
  }
  mode_t mode = 0;
  if (exists) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  // A temporary file of its own beside the target, so that the rename
  // stays on one file system and two saves never share it.
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string tmp = (dir / ("." + target.filename().string() + ".torvel-XXXXXX")).string();
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    error = SystemReason(errno);
    return false;
  }
  auto fail = [&](int err) {
    error = SystemReason(err);
    ::unlink(tmp.c_str());
    return false;
  };
  if (::fchmod(fd, mode) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(err);
  }
  if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    // Keeps the owner and group where the system allows it.
    [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
  }
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(err);
  }
  if (::close(fd) != 0) return fail(errno);
  if (::rename(tmp.c_str(), target.c_str()) != 0) return fail(errno);
  // The new name itself reaches the disk with its folder.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

void ShowFileError(Ui& ui, const std::string& path, const std::string& reason) {
  ui.message(path + "\n" + reason, "Error", MsgButtons::Ok, MsgIcon::Critical);
}

bool WriteBuiltFile(Ui& ui, const std::string& path, std::string_view bytes) {
  std::string error;
  if (!WriteFileAtomic(path, bytes, error)) {
    ShowFileError(ui, path, error);
    return false;
  }
  return true;
}

}  // namespace torvel
