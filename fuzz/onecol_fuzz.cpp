// Fuzz target of the one-column format: the reader on any bytes; what it accepts must
// write back to bytes that read again with the same number of points.
#include "formats/columns.h"
#include "shell/numtext.h"
#include "shell/parser.h"

#include "fuzz_support.h"

using namespace torvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Harness* h = new fuzz::Harness;
  auto read = [](std::string_view text, ProfileBuffer& b) {
    return ReadOneColumnBytes(text, b).status == OneColumnStatus::Read;
  };
  auto first = h->run(fuzz::Bytes(data, size), read);
  if (!first) return 0;
  // The header is written with the step rounded to 5 decimals: a smaller
  // step cannot be written (every point would lie at the start).
  if (RoundHalfEven(first->XStep, 5) == 0.0) return 0;
  // A title line whose double quotes became blanks may hold no word, and the
  // reader takes such a line as the header: the writer writes the title as it
  // is, so it would not read back as a title.
  ParsedLineData parsed;
  const ParseCounts c = ParseInputLine(parsed, first->Title, nullptr);
  if (c.words == 0) return 0;
  auto again = h->run(OneColumnFileBytes(*first), read, 1);
  if (!again || again->NPtsPerm != first->NPtsPerm) std::abort();
  return 0;
}
