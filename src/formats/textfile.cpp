#include "formats/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/ui.h"

namespace torvel {

TextFile ReadTextLines(const std::string& path) {
  TextFile out;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    out.error = "It is a folder, not a file.";
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.error = std::strerror(errno);
    if (out.error.empty()) out.error = "The file cannot be opened.";
    return out;
  }
  std::string bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  in.seekg(0, std::ios::beg);
  if (length > 0) {
    bytes.resize(static_cast<std::size_t>(length));
    in.read(bytes.data(), length);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  } else {
    // A stream that cannot tell its size is read to its end.
    in.clear();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (in.bad()) {
    out.error = "The file cannot be read.";
    return out;
  }
  if (bytes.find('\0') != std::string::npos) {
    out.error = "The file holds binary data, not text.";
    return out;
  }
  const std::size_t size = bytes.size();
  std::size_t start = 0;
  while (start < size) {
    std::size_t end = start;
    while (end < size && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    out.lines.emplace_back(bytes, start, end - start);  // the last may have no end
    if (end == size) break;
    start = end + 1;
    if (bytes[end] == '\r' && start < size && bytes[start] == '\n') ++start;
  }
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

}  // namespace torvel
