#pragma once
// What every reader's fuzz target shares: a Ui that answers nothing, the
// input written to a file of its own, a reader run on a scratch record, and
// the checks that a read profile is sane and writes back readably.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "formats/textfile.h"
#include "shell/store.h"

#include "bench_support.h"

namespace torvel::fuzz {

using QuietUi = bench::QuietUi;

struct Harness {
  ProfileStore store;
  QuietUi ui;
  std::string in, out;
  explicit Harness(const char* name) {
    const std::string base = std::string(P_tmpdir) + "/torvel-fuzz-" + name + "-" +
                             std::to_string(::getpid());
    in = base + ".in";
    out = base + ".out";
  }
  ~Harness() {
    std::remove(in.c_str());
    std::remove(out.c_str());
  }
  void writeInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream f(in, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Two scratch records, reused from input to input (a reader must cope
  // with whatever a buffer held before).
  std::unique_ptr<ProfileBuffer> scratch[2] = {std::make_unique<ProfileBuffer>(store.Buf[1]),
                                               std::make_unique<ProfileBuffer>(store.Buf[1])};
  // Runs read(ctx) on scratch record `slot` read from `path`; returns the
  // record when the file was read.
  template <class Read>
  ProfileBuffer* run(const std::string& path, Read read, int slot = 0) {
    ProfileBuffer& b = *scratch[slot];
    ReadContext ctx{store, ui, path, b, 1};
    const int rc = read(ctx);
    if (rc != 0 && rc != 1) std::abort();
    if (rc == 1) return nullptr;
    Check(b);
    return &b;
  }
  // Writes record b with a writer that takes the store (buffer CurBuf to
  // FileName, as the Format window calls it); true when written.
  bool write(const ProfileBuffer& b, int (*writer)(ProfileStore&, Ui&)) {
    store.Buf[1] = b;
    store.CurBuf = 1;
    store.FileName = out;
    return writer(store, ui) == 0;
  }
  static void Check(const ProfileBuffer& b) {
    if (b.NPtsPerm < 0 || b.NPtsPerm > MaxPoints) std::abort();
    if (b.Title.size() != static_cast<std::size_t>(TitleWidth)) std::abort();
  }
};

}  // namespace torvel::fuzz
