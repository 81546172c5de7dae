// Fuzz target of the two-column format: the reader on any bytes; what it accepts must
// write back to a file that reads again with the same number of points.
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
  static fuzz::Harness* h = new fuzz::Harness("twocol");
  h->writeInput(data, size);
  auto read = [](ReadContext& ctx) { return ReadTwoColumnsFile(ctx); };
  auto first = h->run(h->in, read);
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
  if (!h->write(*first, WriteTwoColumnsFile)) return 0;
  auto again = h->run(h->out, read, 1);
  if (!again || again->NPtsPerm != first->NPtsPerm) std::abort();
  return 0;
}
