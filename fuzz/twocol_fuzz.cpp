// Fuzz target of the two-column format: the reader on any bytes; what it accepts must
// write back to bytes that read again with the same number of points.
#include "formats/columns.h"
#include "shell/numtext.h"
#include "shell/parser.h"

#include "fuzz_support.h"

using namespace torvel;

namespace {

// The abscissa as the writer puts it in the file and a reader takes it back.
float Written(float x) {
  const std::string t = SingleText(x, ".");
  return static_cast<float>(LeadingValue(t));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Harness* h = new fuzz::Harness;
  // Data that stop early load too (with a "Warning").
  auto read = [](std::string_view text, ProfileBuffer& b) {
    const TwoColumnsStatus st = ReadTwoColumnsBytes(text, b).status;
    return st == TwoColumnsStatus::Read || st == TwoColumnsStatus::ReadStoppedEarly;
  };
  auto first = h->run(fuzz::Bytes(data, size), read);
  if (!first) return 0;
  // Abscissae are written with 7 significant digits: a profile whose span
  // is below that resolution cannot be written so that it shows again.
  const int n = first->NPtsPerm;
  if (Written(first->XPerm[1].f()) == Written(first->XPerm[n].f())) return 0;
  // A title line whose double quotes became blanks may hold one or two numbers
  // and no word, and the reader takes such a line as data: the writer writes
  // the title as it is, so it would not read back as a title.
  ParsedLineData parsed;
  const ParseCounts c = ParseInputLine(parsed, first->Title, nullptr);
  if ((c.numbers == 1 || c.numbers == 2) && c.words == 0) return 0;
  auto again = h->run(TwoColumnsFileBytes(*first), read, 1);
  if (!again || again->NPtsPerm != first->NPtsPerm) std::abort();
  return 0;
}
