#include "formats/columns.h"

#include <algorithm>

#include "formats/format_common.h"
#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/parser.h"
#include "shell/title_text.h"

namespace torvel {

void ShowNoProfileRefusal(Ui& ui, const std::string& path) {
  ShowFileError(ui, path, "The file ends before its first profile line.");
}

LineNumbers DataLineNumbers(std::string_view line, TruncationNotice& notice) {
  const fmt::DataFields d = fmt::ScanDataLine(line, &notice);
  return {d.n1, d.n2};
}

std::string TitleFromLine(std::string_view line) {
  std::string t = FixedTitle(TextFromFileBytes(line));
  std::replace(t.begin(), t.end(), '"', ' ');
  return t;
}

namespace {

OneColumnStatus ReadOneColumn(std::string_view bytes, ProfileBuffer& p, TruncationNotice& notice) {
  using enum OneColumnStatus;
  LineCursor lines(bytes);
  ParsedLineData parsed;
  p.SetFormat(FileFormat::OneColumn);
  std::string_view line;
  if (!lines.next(line)) return NoProfile;
  ParseCounts c = ParseInputLine(parsed, line, &notice);
  if (c.words > 0) {
    p.Title = TitleFromLine(line);
    // A title of double quotes alone would be 80 blanks, which list the
    // loaded buffer as empty.
    if (p.Title == EmptyTitleText) p.Title = FixedTitle(" File without title ");
    if (!lines.next(line)) return NoProfile;
    ParseInputLine(parsed, line, &notice);
  } else {
    p.Title = FixedTitle(" File without title ");
  }
  p.XStart = parsed.ParsedNum[1];
  p.XStep = parsed.ParsedNum[2];
  p.Lambda = parsed.ParsedNum[3];
  if (fmt::OutOfRange(p.XStart) || fmt::OutOfRange(p.XStep) || fmt::OutOfRange(p.Lambda))
    return OutOfRange;
  // The extents start from the first intensity, so that a profile whose
  // counts all lie beyond the classic seeds (-100000, 100000) gets its own.
  float ymax = -100000.0f, ymin = 100000.0f;
  int n = 0;
  while (lines.next(line)) {
    if (n + 1 > MaxPoints) return PointLimit;
    ++n;
    LineNumbers v = DataLineNumbers(line, notice);
    float x = static_cast<float>(static_cast<double>(p.XStart) +
                                 static_cast<double>(n - 1) * static_cast<double>(p.XStep));
    float y = v.n1;
    if (fmt::OutOfRange(x) || fmt::OutOfRange(y)) return OutOfRange;
    p.XPerm[n] = Cell(x);
    p.YPerm[n] = Cell(y);
    p.XEnd = x;
    if (n == 1 || y > ymax) ymax = y;
    if (n == 1 || y < ymin) ymin = y;
  }
  p.YMaxPerm = Cell(ymax);
  p.YMinPerm = Cell(ymin);
  p.NPtsPerm = static_cast<std::int16_t>(n);
  return Read;
}

}  // namespace

OneColumnResult ReadOneColumnBytes(std::string_view bytes, ProfileBuffer& b) {
  OneColumnResult r = fmt::ReadNoting<OneColumnResult>(
      [&](TruncationNotice& n, OneColumnResult& /*r*/) { return ReadOneColumn(bytes, b, n); });
  if (r.status == OneColumnStatus::Read) fmt::CheckReadShowable(r, b, OneColumnStatus::NotShowable);
  return r;
}

int ReadOneColumnFile(ReadContext& ctx) {
  const std::optional<OneColumnResult> r = fmt::LoadAndRead(ctx, &ReadOneColumnBytes);
  if (!r) return 1;
  switch (r->status) {
    case OneColumnStatus::Read: return 0;
    case OneColumnStatus::NoProfile: ShowNoProfileRefusal(ctx.ui, ctx.fileName); break;
    case OneColumnStatus::PointLimit: fmt::ShowPointLimit(ctx.ui); break;
    case OneColumnStatus::OutOfRange: fmt::RefuseFile(ctx, fmt::kOutOfRange); break;
    case OneColumnStatus::NotShowable: fmt::RefuseUnshowable(ctx, r->show); break;
  }
  return 1;
}

// A header number that the reader turns back into the same single value:
// rounded to `decimals` when that gives it back, else with as many
// decimals as it takes (every abscissa is rebuilt from start and step, so a
// step short of one digit moves the last of thousands of points).
static std::string HeaderText(float v, int decimals) {
  std::string t = RoundedSingleText(v, decimals);
  for (int d = decimals + 1; ParsedValue(t) != v && d <= 12; ++d)
    t = DoubleText(RoundHalfEven(static_cast<double>(v), d));
  if (ParsedValue(t) == v) return t;
  // Very small or large magnitudes: the shortest text that reads back.
  return RoundTripSingleText(v);
}

int WriteOneColumnFile(ProfileStore& s, Ui& ui) {
  const ProfileBuffer& p = s.Cur();
  if (IsChannelProfile(p)) {
    ui.message(
        "File type \"CPS-120 (4096 channels)\" can be saved ONLY with its own format \nor in "
        "TWO COLUMNS format.",
        "Error", MsgButtons::Ok, MsgIcon::None);
    return 1;
  }
  // A step of 0 would put every point at the start on reading back.
  if (p.XStep == 0.0f) {
    ui.message("Data with variable step cannot be saved as a \"one column\" file.", "Error",
               MsgButtons::Ok, MsgIcon::None);
    return 1;
  }
  return WriteBuiltFile(ui, s.FileName, OneColumnFileBytes(p)) ? 0 : 1;
}

std::string OneColumnFileBytes(const ProfileBuffer& p) {
  const std::string sep = ".";  // files always take "."
  std::string out;
  out.reserve(static_cast<std::size_t>(p.NPtsPerm) * 10 + 200);
  out += FixedTitle(p.Title);
  out += kCrLf;
  out += ' ';
  out += HeaderText(p.XMinPerm.f(), 4);
  out += ' ';
  out += HeaderText(p.XStep, 5);
  out += ' ';
  out += RoundedSingleText(p.Lambda, 6, sep);
  out += kCrLf;
  for (int i = 1; i <= p.NPtsPerm; ++i) {
    out += CellText(p.YPerm[i], ".");
    out += kCrLf;
  }
  return out;
}

}  // namespace torvel
