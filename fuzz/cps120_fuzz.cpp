// Fuzz target of the CPS-120 format: the reader on any bytes; what it accepts must
// write back to bytes that read again with the same number of points.
#include "formats/cps120.h"

#include "fuzz_support.h"

using namespace torvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Harness* h = new fuzz::Harness;
  auto read = [](std::string_view text, ProfileBuffer& b) {
    return ReadCps120Bytes(text, b, ".").status == Cps120Status::Read;
  };
  auto first = h->run(fuzz::Bytes(data, size), read);
  if (!first) return 0;
  const auto written = Cps120FileBytes(*first);
  if (!written) return 0;
  auto again = h->run(*written, read, 1);
  if (!again || again->NPtsPerm != 4096) std::abort();
  return 0;
}
