#pragma once
// The input-line parser: cuts a line of up to 80 columns into at most 24
// words at blanks, tabs and commas, and sorts them into numbers and texts.
#include <string_view>

#include "shell/store.h"

namespace torvel {

class Ui;

struct ParseCounts {
  int words = 0;    // non-numeric words, in ParsedWord[1..words]
  int numbers = 0;  // numeric words, in ParsedNum[1..numbers]
  bool truncated = false;  // the line had more than 24 words
};

// Tells the user once about lines with more than 24 words: a reader passes
// one notice for a whole file, so a long file shows the box only once.
struct TruncationNotice {
  Ui* ui = nullptr;
  bool shown = false;
};

// Parses `line` into `out`. When the line has a 25th word the notice shows
// "More than 24 words found in input." (title "Truncated", critical icon)
// unless it has shown it already; a null notice shows nothing.
ParseCounts ParseInputLine(ParsedLineData& out, std::string_view line,
                           TruncationNotice* notice);
// Shorthand for a single line typed or chosen by the user.
ParseCounts ParseInputLine(ParsedLineData& out, std::string_view line, Ui& ui);

bool IsNumericWord(std::string_view word);
// The value ParseInputLine gives a numeric word: its leading value, 0 for
// none, saturated at the largest single beyond the single range.
float ParsedValue(std::string_view word);

}  // namespace torvel
