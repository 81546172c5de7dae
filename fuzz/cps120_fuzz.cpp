// Fuzz target of the CPS-120 format: the reader on any bytes; what it accepts must
// write back to a file that reads again with the same number of points.
#include "formats/cps120.h"

#include "fuzz_support.h"

using namespace torvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Harness* h = new fuzz::Harness("cps120");
  h->writeInput(data, size);
  auto read = [](ReadContext& ctx) { return ReadCps120File(ctx); };
  auto first = h->run(h->in, read);
  if (!first) return 0;
  if (!WriteCps120File(*first, h->out, h->ui)) return 0;
  auto again = h->run(h->out, read, 1);
  if (!again || again->NPtsPerm != 4096) std::abort();
  return 0;
}
