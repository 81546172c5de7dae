#pragma once
// What every reader's fuzz target shares: the input taken as the path entry
// takes a file's bytes, a reader on bytes run on a scratch record, and the
// checks that a read profile is sane. No file is written: the targets write
// back into memory with the writers' byte builders.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "formats/textfile.h"
#include "shell/store.h"

namespace torvel::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

struct Harness {
  // Two scratch records, reused from input to input (a reader must cope
  // with whatever a buffer held before); they start as a fresh store's.
  std::unique_ptr<ProfileStore> store = std::make_unique<ProfileStore>();
  std::unique_ptr<ProfileBuffer> scratch[2] = {std::make_unique<ProfileBuffer>(store->Buf[1]),
                                               std::make_unique<ProfileBuffer>(store->Buf[1])};
  // Runs read(text, record) on scratch record `slot`, the text checked as a
  // file's (NUL bytes as blanks, binary refused); read returns true when it
  // read the file. Gives the record when it did.
  template <class Read>
  ProfileBuffer* run(std::string_view bytes, Read read, int slot = 0) {
    const TextBytes t = TextOfBytes(std::string(bytes));
    if (!t.ok) return nullptr;
    ProfileBuffer& b = *scratch[slot];
    if (!read(std::string_view(t.bytes), b)) return nullptr;
    Check(b);
    return &b;
  }
  static void Check(const ProfileBuffer& b) {
    if (b.NPtsPerm < 0 || b.NPtsPerm > MaxPoints) std::abort();
    if (b.Title.size() != static_cast<std::size_t>(TitleWidth)) std::abort();
  }
};

}  // namespace torvel::fuzz
