#pragma once
// Titles as text. A title is UTF-8 in memory and in the files the program
// writes; files written elsewhere may hold Latin-1 bytes, which are shown as
// the Latin-1 characters they stand for. Titles are cut by bytes (80 in a
// buffer) but never inside a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace torvel {

// The length in bytes of the UTF-8 character that starts at s[i], or 0 when
// the bytes there do not form one (a stray byte, an overlong form, a
// surrogate, a character cut by the end of the text).
std::size_t Utf8CharLength(std::string_view s, std::size_t i);

// The bytes of a file taken as text: every valid UTF-8 character stays as
// it is, and every other byte is the Latin-1 character of that value. The
// result is valid UTF-8.
std::string TextFromFileBytes(std::string_view bytes);

// The longest start of s of at most maxBytes bytes that does not end inside
// a character (a byte that is no part of a UTF-8 character counts as one).
std::string_view CutAtCharacter(std::string_view s, std::size_t maxBytes);

}  // namespace torvel
