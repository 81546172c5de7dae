#include "formats/format_common.h"

#include <cfloat>
#include <charconv>
#include <system_error>
#include <cmath>

#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/parser.h"
#include "shell/title_text.h"

namespace torvel::fmt {

bool LoadLines(ReadContext& ctx, std::vector<std::string>& lines) {
  TextFile f = ReadTextLines(ctx.fileName);
  if (!f.ok) {
    ShowFileError(ctx.ui, ctx.fileName, f.error);
    return false;
  }
  lines = std::move(f.lines);
  return true;
}

bool LoadText(ReadContext& ctx, std::string& bytes) {
  TextBytes t = ReadTextBytes(ctx.fileName);
  if (!t.ok) {
    ShowFileError(ctx.ui, ctx.fileName, t.error);
    return false;
  }
  bytes = std::move(t.bytes);
  return true;
}

void ShowPointLimit(Ui& ui) {
  ui.message(
      "Profile with more than 8000 points.\n"
      "Not allowed in the present version of the program.\n"
      "Return to main menu.",
      "Error", MsgButtons::Ok, MsgIcon::None);
}

void RefuseFile(ReadContext& ctx, const std::string& reason) {
  ShowFileError(ctx.ui, ctx.fileName, reason);
}

bool OutOfRange(double v) { return !std::isfinite(v) || std::fabs(v) >= FLT_MAX; }

std::string RTrim(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
  return RTrim(s.substr(b));
}

std::string ProfileTitle(std::string_view title) {
  std::string t = FixedTitle(TextFromFileBytes(title));
  return t == EmptyTitleText ? FixedTitle(" File without title ") : t;
}

std::string Cut80RTrim(std::string_view s) { return RTrim(s.substr(0, LineColumns)); }

void Extents::storeSingle(ProfileBuffer& b, float seedMin, float seedMax) const {
  b.YMinPerm = any ? static_cast<float>(lo) : seedMin;
  b.YMaxPerm = any ? static_cast<float>(hi) : seedMax;
}

void Extents::storeDouble(ProfileBuffer& b, double seedMin, double seedMax) const {
  b.YMinPerm = any ? lo : seedMin;
  b.YMaxPerm = any ? hi : seedMax;
}

namespace {

bool IsSep(char c) { return c == ' ' || c == ',' || c == '\t'; }

// The parser's value of a numeric word. A plain decimal ("-12.5", "3",
// ".25") is converted at once; every other word takes the parser's road.
float WordValue(std::string_view word) {
  std::size_t i = !word.empty() && word[0] == '-' ? 1 : 0;
  bool plain = i < word.size() && word.size() <= 24;
  int points = 0, digits = 0;
  for (std::size_t j = i; j < word.size() && plain; ++j) {
    const char c = word[j];
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.' && ++points == 1) continue;
    else plain = false;
  }
  if (plain && digits > 0) {
    double v = 0;
    auto r = std::from_chars(word.data(), word.data() + word.size(), v);
    if (r.ec == std::errc() && r.ptr == word.data() + word.size())
      return static_cast<float>(v);
  }
  return ParsedValue(word);
}

}  // namespace

ParseCounts ParseNumberLine(ParsedLineData& p, std::string_view line, TruncationNotice* notice) {
  std::string_view cols = line.substr(0, LineColumns);
  std::size_t wordStart[MaxWords], wordLen[MaxWords];  // filled up to n
  int n = 0;
  std::size_t i = 0;
  while (i < cols.size()) {
    while (i < cols.size() && IsSep(cols[i])) ++i;
    if (i >= cols.size()) break;
    if (n == MaxWords) return ParseInputLine(p, line, notice);
    std::size_t s = i;
    while (i < cols.size() && !IsSep(cols[i])) ++i;
    wordStart[n] = s;
    wordLen[n++] = i - s;
  }
  for (int k = 1; k <= MaxWords; ++k) p.ParsedNum[k] = 0.0f;
  ParseCounts c;
  for (int k = 0; k < n; ++k) {
    std::string_view word = cols.substr(wordStart[k], wordLen[k]);
    if (IsNumericWord(word))
      p.ParsedNum[++c.numbers] = WordValue(word);
    else
      ++c.words;
  }
  return c;
}

bool SplitNumbers(std::string_view line, std::vector<float>& out) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  auto sep = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
  while (i < n) {
    while (i < n && sep(line[i])) ++i;
    if (i >= n) break;
    std::size_t s = i;
    while (i < n && !sep(line[i])) ++i;
    std::string_view word = line.substr(s, i - s);
    if (!IsNumericWord(word)) continue;
    double v = LeadingValue(word);
    if (std::isnan(v)) v = 0;
    if (OutOfRange(v)) return false;
    out.push_back(static_cast<float>(v));
  }
  return true;
}

bool WriteBuiltFile(Ui& ui, const std::string& path, const std::string& bytes) {
  std::string error;
  if (!WriteFileAtomic(path, bytes, error)) {
    ShowFileError(ui, path, error);
    return false;
  }
  return true;
}

}  // namespace torvel::fmt
