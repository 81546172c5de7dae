#include "shell/parser.h"

#include <cfloat>
#include <cmath>

#include "platform/ui.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

// Words are separated by blanks, commas and tabs (scans exported by other
// programs separate their columns with tabs).
bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// First column at or after `from` (1-based) that is not a separator, or 0
// when there is none up to column 80.
int FindWordStart(const ParsedLineData& d, int from) {
  for (int j = from; j <= LineColumns; ++j)
    if (!IsSeparator(d.LineChars[j])) return j;
  return 0;
}

// First separator column after `start`, or 81 when the word runs to column 80.
int FindWordEnd(const ParsedLineData& d, int start) {
  for (int j = start + 1; j <= LineColumns; ++j)
    if (IsSeparator(d.LineChars[j])) return j;
  return LineColumns + 1;
}

struct WordSpan {
  int start = 0;
  int len = 0;
};

// Cuts LineChars into at most 24 words; `more` tells whether a 25th exists.
int SplitIntoWords(const ParsedLineData& d, std::array<WordSpan, MaxWords>& words, bool& more) {
  int n = 0;
  more = false;
  int pos = 1;
  while (pos <= LineColumns) {
    int s = FindWordStart(d, pos);
    if (s == 0) break;
    if (n == MaxWords) {
      more = true;
      break;
    }
    int e = FindWordEnd(d, s);
    words[n++] = {s, e - s};
    pos = e;
  }
  return n;
}

}  // namespace

float ParsedValue(std::string_view word) {
  double v = LeadingValue(word);
  if (std::isnan(v)) return 0.0f;
  // Beyond the single range the value saturates, so no infinity ever
  // reaches a count or a scale.
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

bool IsNumericWord(std::string_view word) {
  // Every word is examined, whatever its length: a long name is a text.
  int others = 0, exps = 0;
  std::size_t lastExp = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-') continue;
    ++others;
    if (c == 'E' || c == 'e') {
      ++exps;
      lastExp = i;
    }
  }
  if (others == 0) return !word.empty();
  return others == 1 && exps == 1 && lastExp != 0 && lastExp != word.size() - 1;
}

void NoteTruncation(TruncationNotice* notice) {
  if (!notice || notice->shown) return;
  notice->shown = true;
  if (notice->ui)
    notice->ui->message("More than 24 words found in input.", "Truncated", MsgButtons::Ok,
                        MsgIcon::Critical);
}

ParseCounts ParseInputLine(ParsedLineData& out, std::string_view line,
                           TruncationNotice* notice) {
  const std::string blankWord(24, ' ');
  for (int k = 1; k <= MaxWords; ++k) {
    out.ParsedNum[k] = 0.0f;
    out.ParsedWord[k].assign(blankWord);
  }
  for (int j = 1; j <= LineColumns; ++j)
    out.LineChars[j] = static_cast<std::size_t>(j) <= line.size() ? line[j - 1] : ' ';

  ParseCounts counts;
  std::array<WordSpan, MaxWords> spans{};
  bool more = false;
  int n = SplitIntoWords(out, spans, more);
  if (more) {
    counts.truncated = true;
    NoteTruncation(notice);
  }
  for (int k = 0; k < n; ++k) {
    std::string_view word(&out.LineChars[spans[k].start], static_cast<std::size_t>(spans[k].len));
    if (IsNumericWord(word)) {
      out.ParsedNum[++counts.numbers] = ParsedValue(word);
    } else {
      std::string& w = out.ParsedWord[++counts.words];
      w.assign(word.substr(0, 24));
      w.resize(24, ' ');
    }
  }
  return counts;
}

ParseCounts ParseInputLine(ParsedLineData& out, std::string_view line, Ui& ui) {
  TruncationNotice notice{&ui, false};
  return ParseInputLine(out, line, &notice);
}

}  // namespace torvel
