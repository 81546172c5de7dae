#include "formats/ital.h"

#include <algorithm>
#include <cmath>

#include "formats/format_common.h"
#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/parser.h"
#include "shell/title_text.h"

namespace torvel {

namespace {

int Irregular(Ui& ui) {
  ui.message("Last record is irregular!!\nReturn to main menu.", "Error", MsgButtons::Ok,
             MsgIcon::None);
  return 1;
}

}  // namespace

int ReadItalStructuresFile(ReadContext& ctx) {
  std::vector<std::string> lines;
  if (!fmt::LoadLines(ctx, lines)) return 1;
  ProfileBuffer& b = ctx.buf;
  b.FileFormat = 3;
  if (lines.size() < 3) return Irregular(ctx.ui);

  std::string title = FixedTitle(TextFromFileBytes(lines[0]));
  for (char& c : title)
    if (c == '"') c = ' ';

  ParsedLineData p;
  TruncationNotice notice{&ctx.ui};

  // Line 2: the count, a whole number.
  ParseCounts c = ParseInputLine(p, lines[1], &notice);
  if (c.numbers != 1 || c.words != 0) return Irregular(ctx.ui);
  const double count = p.ParsedNum[1];
  if (count > MaxPoints) {
    fmt::ShowPointLimit(ctx.ui);
    return 1;
  }
  if (count < 0 || count != std::floor(count)) return Irregular(ctx.ui);
  const int n = static_cast<int>(count);

  // Line 3: first abscissa, last abscissa, step.
  c = ParseInputLine(p, lines[2], &notice);
  if (c.numbers != 3 || c.words != 0) return Irregular(ctx.ui);
  for (int k = 1; k <= 3; ++k)
    if (fmt::OutOfRange(p.ParsedNum[k])) {
      fmt::RefuseFile(ctx, fmt::kOutOfRange);
      return 1;
    }
  const float xs = p.ParsedNum[1], xe = p.ParsedNum[2], st = p.ParsedNum[3];

  // A file with fewer intensity lines than its count would leave points of
  // the previous profile in the new one.
  if (lines.size() < static_cast<std::size_t>(3 + n)) return Irregular(ctx.ui);

  fmt::Extents ext;
  for (int i = 1; i <= n; ++i) {
    fmt::ParseNumberLine(p, lines[2 + i], &notice);
    const float y = p.ParsedNum[1];
    if (fmt::OutOfRange(y)) {
      fmt::RefuseFile(ctx, fmt::kOutOfRange);
      return 1;
    }
    b.XPerm[i] = static_cast<float>(static_cast<double>(xs) + (i - 1) * static_cast<double>(st));
    b.YPerm[i] = y;
    ext.add(y);
  }

  // The closing line decides the end.
  float lambda = b.Lambda;
  const std::size_t close = static_cast<std::size_t>(3 + n);
  if (close < lines.size()) {
    c = ParseInputLine(p, lines[close], &notice);
    if (c.numbers == 2) {
      if (close + 1 < lines.size()) {
        ParseInputLine(p, lines[close + 1], &notice);
        lambda = p.ParsedNum[1];
        if (fmt::OutOfRange(lambda)) {
          fmt::RefuseFile(ctx, fmt::kOutOfRange);
          return 1;
        }
      }
    } else if (c.numbers != 1) {
      return Irregular(ctx.ui);
    }
  }

  b.Title = fmt::ProfileTitle(title);
  b.NPtsPerm = static_cast<std::int16_t>(n);
  b.XStart = xs;
  b.XEnd = xe;
  b.XStep = st;
  b.Lambda = lambda;
  ext.storeSingle(b, 100000.0f, -100000.0f);
  return 0;
}

bool WriteItalStructuresFile(const ProfileBuffer& b, const std::string& path, Ui& ui) {
  if (b.FileFormat == 4) {
    ui.message(" CPS-120 data cannot be saved as ITAL STRUCTURES data", "Error", MsgButtons::Ok,
               MsgIcon::None);
    return false;
  }
  const int n = std::clamp<int>(b.NPtsPerm, 0, MaxPoints);
  std::string out;
  out.reserve(static_cast<std::size_t>(n) * 12 + 256);
  out += FixedTitle(b.Title);
  out += fmt::kCrLf;
  out += IntText(n);
  out += fmt::kCrLf;
  out += CellText(b.XMinPerm) + "," + CellText(b.XMaxPerm) + "," + SingleText(b.XStep);
  out += fmt::kCrLf;
  for (int i = 1; i <= n; ++i) {
    out += CellText(b.YPerm[i]);
    out += fmt::kCrLf;
  }
  out += CellText(b.YMaxPerm) + "," + CellText(b.YMinPerm);
  out += fmt::kCrLf;
  out += SingleText(b.Lambda);
  out += fmt::kCrLf;
  return fmt::WriteBuiltFile(ui, path, out);
}

int WriteItalStructuresFile(ProfileStore& s, Ui& ui) {
  return WriteItalStructuresFile(s.Cur(), s.FileName, ui) ? 0 : 1;
}

}  // namespace torvel
