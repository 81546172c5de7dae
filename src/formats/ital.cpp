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

// True when every line left holds only blanks (and commas).
bool RestIsBlank(LineCursor& lines) {
  std::string_view line;
  while (lines.next(line))
    for (char ch : line)
      if (ch != ' ' && ch != '\t' && ch != ',') return false;
  return true;
}

ItalStatus ReadItal(std::string_view bytes, ProfileBuffer& b, TruncationNotice& notice) {
  using enum ItalStatus;
  LineCursor lines(bytes);
  b.SetFormat(FileFormat::ItalStructures);
  std::string_view titleLine, countLine, rangeLine;
  if (!lines.next(titleLine) || !lines.next(countLine) || !lines.next(rangeLine)) return Irregular;

  std::string title = FixedTitle(TextFromFileBytes(titleLine));
  for (char& c : title)
    if (c == '"') c = ' ';

  ParsedLineData p;

  // Line 2: the count, a whole number.
  ParseCounts c = ParseInputLine(p, countLine, &notice);
  if (c.numbers != 1 || c.words != 0) return Irregular;
  const double count = p.ParsedNum[1];
  if (count > MaxPoints) return PointLimit;
  if (count < 0 || count != std::floor(count)) return Irregular;
  const int n = static_cast<int>(count);

  // Line 3: first abscissa, last abscissa, step.
  c = ParseInputLine(p, rangeLine, &notice);
  if (c.numbers != 3 || c.words != 0) return Irregular;
  for (int k = 1; k <= 3; ++k)
    if (fmt::OutOfRange(p.ParsedNum[k])) return OutOfRange;
  const float xs = p.ParsedNum[1], xe = p.ParsedNum[2], st = p.ParsedNum[3];
  // The abscissae are built from the step: with 0 every point would lie at
  // the first one.
  if (st == 0.0f && n > 1) return ZeroStep;

  // The intensities: one number a line. A file with fewer intensity lines
  // than its count would leave points of the previous profile in the new
  // one; a line of two numbers is the closing line counted as data (the
  // count is larger than the file's intensities).
  fmt::Extents ext;
  std::string_view line;
  for (int i = 1; i <= n; ++i) {
    if (!lines.next(line)) return Irregular;
    if (fmt::ParseNumberLine(p, line, &notice).numbers > 1) return Irregular;
    const float y = p.ParsedNum[1];
    if (fmt::OutOfRange(y)) return OutOfRange;
    // A start and step that build an abscissa beyond the single range.
    const double x = static_cast<double>(xs) + (i - 1) * static_cast<double>(st);
    if (fmt::OutOfRange(x)) return OutOfRange;
    b.XPerm[i] = static_cast<float>(x);
    b.YPerm[i] = y;
    ext.add(y);
  }

  // The closing line decides the end: "largest,smallest" and the
  // wavelength line, or one number, or nothing. Anything after them means
  // the count is smaller than the file's intensities. A file that gives no
  // wavelength gets 0, never the previous profile's.
  float lambda = 0.0f;
  if (lines.next(line)) {
    c = ParseInputLine(p, line, &notice);
    if (c.numbers == 2) {
      if (lines.next(line)) {
        ParseInputLine(p, line, &notice);
        lambda = p.ParsedNum[1];
        if (fmt::OutOfRange(lambda)) return OutOfRange;
      }
    } else if (c.numbers != 1) {
      return Irregular;
    }
    if (!RestIsBlank(lines)) return Irregular;
  }

  b.Title = fmt::ProfileTitle(title);
  b.NPtsPerm = static_cast<std::int16_t>(n);
  b.XStart = xs;
  b.XEnd = xe;
  b.XStep = st;
  b.Lambda = lambda;
  ext.storeSingle(b, 100000.0f, -100000.0f);
  return Read;
}

}  // namespace

ItalResult ReadItalStructuresBytes(std::string_view bytes, ProfileBuffer& b) {
  ItalResult r = fmt::ReadNoting<ItalResult>(
      [&](TruncationNotice& n, ItalResult& /*r*/) { return ReadItal(bytes, b, n); });
  if (r.status == ItalStatus::Read) fmt::CheckReadShowable(r, b, ItalStatus::NotShowable);
  return r;
}

int ReadItalStructuresFile(ReadContext& ctx) {
  const std::optional<ItalResult> r = fmt::LoadAndRead(ctx, &ReadItalStructuresBytes);
  if (!r) return 1;
  switch (r->status) {
    case ItalStatus::Read: return 0;
    case ItalStatus::Irregular:
      ctx.ui.message("Last record is irregular!!\nReturn to main menu.", "Error", MsgButtons::Ok,
                     MsgIcon::None);
      break;
    case ItalStatus::PointLimit: fmt::ShowPointLimit(ctx.ui); break;
    case ItalStatus::OutOfRange: fmt::RefuseFile(ctx, fmt::kOutOfRange); break;
    case ItalStatus::ZeroStep:
      fmt::RefuseFile(ctx, "The step on line 3 is 0: every point would lie at the first abscissa.");
      break;
    case ItalStatus::NotShowable: fmt::RefuseUnshowable(ctx, r->show); break;
  }
  return 1;
}

bool WriteItalStructuresFile(const ProfileBuffer& b, const std::string& path, Ui& ui) {
  if (IsChannelProfile(b)) {
    ui.message(" CPS-120 data cannot be saved as ITAL STRUCTURES data", "Error", MsgButtons::Ok,
               MsgIcon::None);
    return false;
  }
  return WriteBuiltFile(ui, path, ItalStructuresFileBytes(b));
}

std::string ItalStructuresFileBytes(const ProfileBuffer& b) {
  const int n = PointCount(b.NPtsPerm);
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
  return out;
}

int WriteItalStructuresFile(ProfileStore& s, Ui& ui) {
  return WriteItalStructuresFile(s.Cur(), s.FileName, ui) ? 0 : 1;
}

}  // namespace torvel
