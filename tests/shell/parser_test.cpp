/*
 * Checks how an input line is split into words and numbers, how many of each are kept, and when
 * the user is told that some were dropped. ParseInputLine fills a ParsedLineData whose entries
 * count from 1 and returns the counts; words and numbers are numbered separately, so their order
 * relative to each other is lost. Blanks, commas and tabs separate, and IsNumericWord decides
 * which kind a word is. The third argument settles the telling: a shared notice tells once, a Ui
 * tells each time, and nullptr stays silent.
 */
#include "shell/parser.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "support/scripted_ui.h"

namespace torvel {
namespace {

// Stored words are exactly 24 characters wide, so resize both fills short ones with blanks and
// cuts long ones.
std::string Padded(std::string s) {
  s.resize(24, ' ');
  return s;
}

struct ParseCase {
  std::string line;
  std::vector<std::string> words;
  std::vector<float> numbers;
};

// Expected values worked by hand from the splitting rules, with tabs as
// separators and words over 24 characters classified like any other.
TEST(ParseInputLine, WorkedTable) {
  // A comma always separates here, so "1,5406" is two numbers, 1 and 5406. A word that begins or
  // ends with the letter E is a text, yet "1e+" is the number 1. Lone signs and points are numbers
  // of value 0, so they take up a place among the numbers.
  const std::vector<ParseCase> cases = {
      {"  1.54056, 0.5 ,Cu", {"Cu"}, {1.54056f, 0.5f}},
      {"2theta 10.5 20 0.02", {"2theta"}, {10.5f, 20.0f, 0.02f}},
      {"1,5", {}, {1.0f, 5.0f}},
      {"1\t2", {}, {1.0f, 2.0f}},
      {"\t 3.5\t\t,4", {}, {3.5f, 4.0f}},
      {"E e5 5e2", {"E", "e5"}, {500.0f}},
      {"1.5E3 -.25 1.2.3 3-4 +-3 - .", {}, {1500.0f, -0.25f, 1.2f, 3.0f, 0.0f, 0.0f, 0.0f}},
      {"E5 1E 1E5E 1D5 12a 2theta (1)", {"E5", "1E", "1E5E", "1D5", "12a", "2theta", "(1)"}, {}},
      {"Cu 1.5406", {"Cu"}, {1.5406f}},
      {"CuKa1 - 1.5406", {"CuKa1"}, {0.0f, 1.5406f}},
      {"1,5406", {}, {1.0f, 5406.0f}},
      {"12 -3.5 +.7 -- 1e-5", {}, {12.0f, -3.5f, 0.7f, 0.0f, 1e-5f}},
      {"1e+ 7e", {"7e"}, {1.0f}},
      // A 27-character name is a text, so the numbers keep their places.
      {"polypropylene_sample_2023_x 10 20", {"polypropylene_sample_202"}, {10.0f, 20.0f}},
      // A long run of digits and points is still a number.
      {"1234567890.12345678901234567 2", {}, {1234567890.0f, 2.0f}},
      {"", {}, {}},
      {" ,, ,\t ", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ParsedLineData d;
    ParseCounts r = ParseInputLine(d, c.line, nullptr);
    // The counts are asserted first, because the loops below run over the expected sizes.
    ASSERT_EQ(r.words, static_cast<int>(c.words.size()));
    ASSERT_EQ(r.numbers, static_cast<int>(c.numbers.size()));
    EXPECT_FALSE(r.truncated);
    for (std::size_t k = 0; k < c.words.size(); ++k)
      EXPECT_EQ(d.ParsedWord[k + 1], Padded(c.words[k])) << k + 1;
    for (std::size_t k = 0; k < c.numbers.size(); ++k)
      EXPECT_EQ(d.ParsedNum[k + 1], c.numbers[k]) << k + 1;
  }
}

TEST(ParseInputLine, ResetsEveryEntryBeforeParsing) {
  ParsedLineData d;
  // Fills several places of both kinds, so that the shorter line after it would show anything left
  // behind.
  ParseInputLine(d, "1 2 3 4 5 a b c", nullptr);
  ParseCounts r = ParseInputLine(d, "3", nullptr);
  EXPECT_EQ(r.numbers, 1);
  EXPECT_EQ(r.words, 0);
  EXPECT_EQ(d.ParsedNum[1], 3.0f);
  for (int k = 2; k <= 24; ++k) EXPECT_EQ(d.ParsedNum[k], 0.0f) << k;
  for (int k = 1; k <= 24; ++k) EXPECT_EQ(d.ParsedWord[k], std::string(24, ' ')) << k;
}

TEST(ParseInputLine, ReadsOnlyEightyColumns) {
  ParsedLineData d;
  // 75 x, a blank, then 8 digits: columns 77..80 hold "1234".
  std::string line = std::string(75, 'x') + " 12345678";
  ParseCounts r = ParseInputLine(d, line, nullptr);
  EXPECT_EQ(r.words, 1);
  EXPECT_EQ(r.numbers, 1);
  EXPECT_EQ(d.ParsedNum[1], 1234.0f);
  // The run of 75 x is one word, cut to 24 characters when stored.
  EXPECT_EQ(d.ParsedWord[1], std::string(24, 'x'));
  EXPECT_EQ(d.LineChars[80], '4');

  // A word ending exactly in column 80 keeps its last character.
  std::string exact = std::string(77, ' ') + "987";
  ASSERT_EQ(exact.size(), 80u);
  r = ParseInputLine(d, exact, nullptr);
  EXPECT_EQ(r.numbers, 1);
  EXPECT_EQ(d.ParsedNum[1], 987.0f);

  // Short lines are blank-filled.
  ParseInputLine(d, "ab", nullptr);
  EXPECT_EQ(d.LineChars[1], 'a');
  EXPECT_EQ(d.LineChars[2], 'b');
  EXPECT_EQ(d.LineChars[3], ' ');
  EXPECT_EQ(d.LineChars[80], ' ');
}

TEST(ParseInputLine, OutOfRangeNumbersSaturate) {
  ParsedLineData d;
  // 3.5e38 fits in a double but lies above the largest single, about 3.4028e38, so the limit is
  // that of a single. Values too small become 0.
  ParseCounts r = ParseInputLine(d, "1e999 -4E38 3.5e38 1e-999 -1e-60 4E38", nullptr);
  ASSERT_EQ(r.numbers, 6);
  EXPECT_EQ(d.ParsedNum[1], FLT_MAX);
  EXPECT_EQ(d.ParsedNum[2], -FLT_MAX);
  EXPECT_EQ(d.ParsedNum[3], FLT_MAX);
  EXPECT_EQ(d.ParsedNum[4], 0.0f);
  EXPECT_EQ(d.ParsedNum[5], 0.0f);
  EXPECT_EQ(d.ParsedNum[6], FLT_MAX);
}

TEST(ParseInputLine, MoreThan24WordsTruncatesAndTellsOncePerNotice) {
  std::string line;
  // 25 numbers with their blanks take 9 * 2 + 16 * 3 = 66 columns, so it is the word count and not
  // the 80-column limit that truncates.
  for (int k = 1; k <= 25; ++k) line += std::to_string(k) + " ";
  ASSERT_LE(line.size(), 80u);
  test::ScriptedUi ui;
  // The false flag means nobody has been told yet. The notice must live across the lines of a file
  // for the box to appear once.
  TruncationNotice notice{&ui, false};
  ParsedLineData d;
  ParseCounts r = ParseInputLine(d, line, &notice);
  EXPECT_TRUE(r.truncated);
  ASSERT_EQ(r.numbers, 24);
  for (int k = 1; k <= 24; ++k) EXPECT_EQ(d.ParsedNum[k], static_cast<float>(k));
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  const test::UiCall* m = ui.lastMessage();
  EXPECT_EQ(m->text, "More than 24 words found in input.");
  EXPECT_EQ(m->title, "Truncated");
  EXPECT_EQ(m->icon, MsgIcon::Critical);
  EXPECT_EQ(m->buttons, MsgButtons::Ok);

  // The same notice for the next lines of a file: no second box.
  ParseInputLine(d, line, &notice);
  EXPECT_EQ(ui.callsOf("message").size(), 1u);
  // Exactly 24 words is no truncation.
  ui.clear();
  // Cutting before "25" leaves the numbers 1 to 24.
  r = ParseInputLine(d, line.substr(0, line.rfind("25")), ui);
  EXPECT_FALSE(r.truncated);
  EXPECT_EQ(r.numbers, 24);
  EXPECT_TRUE(ui.calls.empty());
  // A single typed line tells every time.
  ParseInputLine(d, line, ui);
  ParseInputLine(d, line, ui);
  EXPECT_EQ(ui.callsOf("message").size(), 2u);
  // No notice, no box, same result.
  r = ParseInputLine(d, line, nullptr);
  EXPECT_TRUE(r.truncated);
  EXPECT_EQ(r.numbers, 24);
}

// The whole word is judged whatever its length, so 28 digits are still a number.
TEST(IsNumericWord, Classification) {
  for (const char* w : {"12", "-3.5", "+.7", "1.2.3", "--", "1e-5", "5e2", "-", ".", "+",
                        "1234567890123456789012345678"})
    EXPECT_TRUE(IsNumericWord(w)) << w;
  // A tab inside a word makes it no number; ParseInputLine has already split at tabs, so this
  // matters only to direct callers.
  for (const char* w : {"E5", "1E", "1E5E", "1D5", "12a", "2theta", "(1)", "e", "1\t2", "",
                        "polypropylene_sample_2023_x"})
    EXPECT_FALSE(IsNumericWord(w)) << w;
}

}  // namespace
}  // namespace torvel
