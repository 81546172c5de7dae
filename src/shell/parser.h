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
// A notice without a Ui only records that a line was cut: a reader on bytes
// reports it, and its caller shows it.
struct TruncationNotice {
  Ui* ui = nullptr;
  bool shown = false;  // a line has been cut (and told, with a Ui)
};

// Shows "More than 24 words found in input." (title "Truncated", critical
// icon) through the notice's Ui unless it has been shown; marks the notice.
// Nothing for a null notice.
void NoteTruncation(TruncationNotice* notice);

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
