// Fuzz target of the SIEMENS/BRUKER format: the reader on any bytes; what it accepts must
// write back to bytes that read again with the same number of points.
#include "formats/uxd.h"

#include "fuzz_support.h"

using namespace torvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Harness* h = new fuzz::Harness;
  auto read = [](std::string_view text, ProfileBuffer& b) {
    return ReadUxdBytes(text, b).status == UxdStatus::Read;
  };
  auto first = h->run(fuzz::Bytes(data, size), read);
  if (!first) return 0;
  auto again = h->run(UxdFileBytes(*first).bytes, read, 1);
  if (!again || again->NPtsPerm != first->NPtsPerm) std::abort();
  return 0;
}
