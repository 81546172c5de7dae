// The quick number-line scan of the instrument readers gives what the
// input-line parser gives.
#include <gtest/gtest.h>

#include "formats/format_common.h"
#include "shell/parser.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

TEST(NumberLines, SameCountsAndNumbersAsTheParser) {
  std::string beyond80(75, 'x');
  // Seventy-five x and a blank fill 76 columns, so the cut leaves "1234" of the number, in columns
  // 77 to 80.
  beyond80 += " 12345678";  // cut at column 80
  std::string words24;
  // Exactly 24 words, the most the parser keeps, so nothing is dropped here.
  for (int i = 1; i <= 24; ++i) words24 += "7 ";
  const std::string lines[] = {
      "", "   ", " 30.0500       230", "3.016\t183", "28.3,210", "-12.5 .25 -.5 1. 00012",
      "- . +5 +.5", "1.2.3 3-4 +-3", "1e5 1E-05 5e2 E5 1e+", "1e999 -1e999 1e-999",
      "123456789012345678901234 1234567890123456789012345", "0.1 0.2 0.30000000000000004",
      "12a 5 cps", beyond80, words24, "\t\t 9 \t 8 ", "340282356779733661637539395458142568448"};
  for (const std::string& line : lines) {
    SCOPED_TRACE("[" + line + "]");
    // Fresh for each line, since the loop below compares every slot, including those past the last
    // word found.
    ParsedLineData a, b;
    ParseCounts pa = ParseInputLine(a, line, nullptr);
    ParseCounts pb = fmt::ParseNumberLine(b, line, nullptr);
    EXPECT_EQ(pb.words, pa.words);
    EXPECT_EQ(pb.numbers, pa.numbers);
    for (int k = 1; k <= MaxWords; ++k) EXPECT_EQ(b.ParsedNum[k], a.ParsedNum[k]) << k;
  }
}

TEST(NumberLines, MoreThan24WordsTellTheUserOncePerNotice) {
  std::string many;
  for (int i = 1; i <= 30; ++i) many += "1 ";
  test::ScriptedUi ui;
  // Both calls get this same object, because it is the notice that remembers the user has already
  // been told.
  TruncationNotice notice{&ui};
  ParsedLineData p;
  ParseCounts c = fmt::ParseNumberLine(p, many, &notice);
  fmt::ParseNumberLine(p, many, &notice);
  // The count is capped at 24 although the line holds 30 numbers.
  EXPECT_EQ(c.numbers, 24);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.calls[0].title, "Truncated");
  EXPECT_EQ(ui.calls[0].text, "More than 24 words found in input.");
}

}  // namespace
}  // namespace torvel
