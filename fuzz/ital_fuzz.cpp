// Fuzz target of the ITAL STRUCTURES format: the reader on any bytes; what it accepts must
// write back to a file that reads again with the same number of points.
#include "formats/ital.h"

#include "fuzz_support.h"

using namespace torvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Harness* h = new fuzz::Harness("ital");
  h->writeInput(data, size);
  auto read = [](ReadContext& ctx) { return ReadItalStructuresFile(ctx); };
  auto first = h->run(h->in, read);
  if (!first) return 0;
  if (!WriteItalStructuresFile(*first, h->out, h->ui)) return 0;
  auto again = h->run(h->out, read, 1);
  if (!again || again->NPtsPerm != first->NPtsPerm) std::abort();
  return 0;
}
