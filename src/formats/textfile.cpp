#include "formats/textfile.h"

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

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    error = "It is a folder, not a file.";
    return false;
  }
  fs::path target(path);
  fs::path tmp = target;
  tmp += ".torvel-tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = std::strerror(errno);
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      error = "The file could not be written completely.";
      out.close();
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, target, ec);
  if (ec) {
    error = ec.message();
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

void ShowFileError(Ui& ui, const std::string& path, const std::string& reason) {
  ui.message(path + "\n" + reason, "Error", MsgButtons::Ok, MsgIcon::Critical);
}

}  // namespace torvel
