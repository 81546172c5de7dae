/*
 * Steps through text one UTF-8 character at a time. Utf8CharLength gives a length of 1 to 4, or 0
 * where no valid character starts; the two callers turn that 0 into a step of one byte, so their
 * loops always advance.
 */
#include "shell/title_text.h"

namespace torvel {

std::size_t Utf8CharLength(std::string_view s, std::size_t i) {
  const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // The index must lie inside s, since this byte is read before any length check.
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong
    if (c == 0xED) hi = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;  // overlong
    if (c == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}

std::string TextFromFileBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t n = Utf8CharLength(bytes, i);
    if (n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
      continue;
    }
    // An invalid byte is read as Latin-1 and becomes two bytes: 0xE9 turns into 0xC3 0xA9.
    const auto c = static_cast<unsigned char>(bytes[i++]);
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string_view CutAtCharacter(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t n = Utf8CharLength(s, i);
    if (n == 0) n = 1;
    // With maxBytes 80, a two-byte character starting at 79 would end at 81, so the cut falls at
    // 79.
    if (i + n > maxBytes) break;
    i += n;
  }
  return s.substr(0, i);
}

}  // namespace torvel
