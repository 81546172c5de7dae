#include "formats/format_common.h"

#include <cfloat>
#include <cmath>

#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/parser.h"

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

std::string Cut80RTrim(std::string_view s) { return RTrim(s.substr(0, LineColumns)); }

void Extents::storeSingle(ProfileBuffer& b, float seedMin, float seedMax) const {
  b.YMinPerm = any ? static_cast<float>(lo) : seedMin;
  b.YMaxPerm = any ? static_cast<float>(hi) : seedMax;
}

void Extents::storeDouble(ProfileBuffer& b, double seedMin, double seedMax) const {
  b.YMinPerm = any ? lo : seedMin;
  b.YMaxPerm = any ? hi : seedMax;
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
