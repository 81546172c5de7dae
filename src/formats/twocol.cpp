#include "formats/columns.h"

#include <cmath>

#include "formats/format_common.h"
#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/parser.h"

namespace torvel {

// Two successive differences within half a unit of the third decimal are
// the same step.
static constexpr double kStepTolerance = 0.0005;

namespace {

bool BlankLine(std::string_view line) {
  for (char ch : line)
    if (ch != ' ' && ch != '\t' && ch != ',') return false;
  return true;
}

// The data of a two-column file end at the line `line` (its abscissa `x`
// is below 0.0001). Nothing is lost (stop.stopped stays false) when the
// line is blank or a closing line of zeros and only blank lines follow;
// otherwise where and why the data stopped.
void EarlyEnd(LineCursor& lines, std::string_view line, float x, EarlyStop& stop) {
  const std::size_t at = lines.lineNumber();
  const fmt::DataFields d = fmt::ScanDataLine(line, nullptr);
  bool quiet = d.counts.words == 0 && d.counts.numbers <= 2 && d.n1 == 0.0f && d.n2 == 0.0f;
  std::string_view rest;
  while (quiet && lines.next(rest)) quiet = BlankLine(rest);
  if (quiet) return;
  stop.stopped = true;
  stop.endLine = at;
  stop.noNumber = d.counts.numbers == 0;
  stop.x = x;
}

std::string EarlyStopText(const EarlyStop& stop, std::string_view sep) {
  std::string why = IntText(stop.points);
  why += " points were read, from lines ";
  why += IntText(static_cast<long long>(stop.firstLine));
  why += " to ";
  why += IntText(static_cast<long long>(stop.lastLine));
  why += ". ";
  why += "The data end at line " + IntText(static_cast<long long>(stop.endLine)) + ": ";
  if (stop.noNumber)
    why += "it holds no number";
  else
    why += "its abscissa " + SingleText(stop.x, sep) + " is below 0.0001";
  why += ", which ends the points of a two-column file; it and the lines after it are not read.";
  return why;
}

TwoColumnsStatus ReadTwoColumns(std::string_view bytes, ProfileBuffer& p, TruncationNotice& notice,
                                EarlyStop& stop) {
  using enum TwoColumnsStatus;
  LineCursor lines(bytes);
  ParsedLineData parsed;
  p.SetFormat(FileFormat::TwoColumns);
  std::string_view line1, line;
  if (!lines.next(line1)) return NoProfile;
  line = line1;
  ParseCounts c = ParseInputLine(parsed, line1, &notice);
  if ((c.numbers == 1 || c.numbers == 2) && c.words == 0) {
    p.Title = FixedTitle(" file without title ");
  } else {
    p.Title = TitleFromLine(line1);
    // A blank title line would list the loaded buffer as empty.
    if (p.Title == EmptyTitleText) p.Title = FixedTitle(" file without title ");
    if (!lines.next(line)) return NoProfile;
    c = ParseInputLine(parsed, line, &notice);
  }
  // The examined line: one number is the wavelength, two are point 1,
  // anything else is skipped.
  bool examinedIsPoint = false;
  if (c.numbers == 1) {
    p.Lambda = parsed.ParsedNum[1];
    if (fmt::OutOfRange(p.Lambda)) return OutOfRange;
  } else {
    p.Lambda = 0.0f;
    examinedIsPoint = c.numbers == 2;
  }
  bool pending = examinedIsPoint;  // `line` is point 1, to be read again

  // The extents start from the first intensity, so that a profile whose
  // counts all lie beyond the classic seeds (-100000, 100000) gets its own.
  float ymax = -100000.0f, ymin = 100000.0f;
  int n = 0;
  double s = 0.0;
  bool variable = false;
  std::size_t firstLine = 0, lastLine = 0;
  while (pending || lines.next(line)) {
    pending = false;
    if (n + 1 > MaxPoints) return PointLimit;
    LineNumbers v = DataLineNumbers(line, notice);
    float x = v.n1;
    float y = v.n2;
    int i = n + 1;
    if (i >= 3 && x < 0.0001f) {  // the end of the data
      EarlyEnd(lines, line, x, stop);
      stop.points = n;
      stop.firstLine = firstLine;
      stop.lastLine = lastLine;
      break;
    }
    if (fmt::OutOfRange(x) || fmt::OutOfRange(y)) return OutOfRange;
    p.XPerm[i] = Cell(x);
    p.YPerm[i] = Cell(y);
    if (i == 1) p.XStart = x;
    p.XEnd = x;
    if (n == 0 || y > ymax) ymax = y;
    if (n == 0 || y < ymin) ymin = y;
    if (i == 2) {
      s = static_cast<double>(x) - p.XPerm[1].v;
    } else if (i >= 3) {
      double d = static_cast<double>(x) - p.XPerm[i - 1].v;
      if (std::fabs(d - s) > kStepTolerance) variable = true;
    }
    n = i;
    if (i == 1) firstLine = lines.lineNumber();
    lastLine = lines.lineNumber();
  }
  p.NPtsPerm = static_cast<std::int16_t>(n);
  p.YMaxPerm = Cell(ymax);
  p.YMinPerm = Cell(ymin);
  if (n < 2 || variable) {
    p.XStep = 0.0f;
  } else {
    // The mean step, so that abscissae rebuilt from start and step do not drift.
    p.XStep = static_cast<float>((p.XPerm[n].v - p.XPerm[1].v) / (n - 1));
  }
  return stop.stopped ? ReadStoppedEarly : Read;
}

}  // namespace

TwoColumnsResult ReadTwoColumnsBytes(std::string_view bytes, ProfileBuffer& b) {
  TwoColumnsResult r =
      fmt::ReadNoting<TwoColumnsResult>([&](TruncationNotice& n, TwoColumnsResult& out) {
        return ReadTwoColumns(bytes, b, n, out.stop);
      });
  if (r.status == TwoColumnsStatus::Read || r.status == TwoColumnsStatus::ReadStoppedEarly)
    fmt::CheckReadShowable(r, b, TwoColumnsStatus::NotShowable);
  return r;
}

int ReadTwoColumnsFile(ReadContext& ctx) {
  const std::optional<TwoColumnsResult> r = fmt::LoadAndRead(ctx, &ReadTwoColumnsBytes);
  if (!r) return 1;
  const std::string stopped =
      r->stop.stopped ? EarlyStopText(r->stop, ctx.ui.decimalSeparator()) : std::string();
  switch (r->status) {
    case TwoColumnsStatus::Read: return 0;
    case TwoColumnsStatus::ReadStoppedEarly:
      ctx.ui.message(ctx.fileName + "\n" + stopped, "Warning", MsgButtons::Ok, MsgIcon::None);
      return 0;
    case TwoColumnsStatus::NoProfile: ShowNoProfileRefusal(ctx.ui, ctx.fileName); break;
    case TwoColumnsStatus::PointLimit: fmt::ShowPointLimit(ctx.ui); break;
    case TwoColumnsStatus::OutOfRange: fmt::RefuseFile(ctx, fmt::kOutOfRange); break;
    case TwoColumnsStatus::NotShowable: fmt::RefuseUnshowable(ctx, r->show, stopped); break;
  }
  return 1;
}

float ChannelToTwoTheta(const ProfileBuffer& p, float channel) {
  float t = static_cast<float>(p.CalCoef[1]);
  double x = channel;
  for (int k = 2; k <= CalCoefs; ++k) {
    if (p.CalCoef[k] != 0.0) t = static_cast<float>(std::pow(x, k - 1) * p.CalCoef[k] + t);
  }
  return static_cast<float>(RoundHalfEven(t, 5));
}

int WriteTwoColumnsFile(ProfileStore& s, Ui& ui) {
  const ProfileBuffer& p = s.Cur();
  bool convert = false;
  if (IsChannelProfile(p)) {
    std::string a = ui.inputBox(
        "File type \"CPS-120 (4096 channels)\" will be saved in TWO COLUMNS format.\nChannels "
        "are to be changed into 2-theta units? (Y/N)",
        "Input");
    convert = a == "Y" || a == "y";
    if (convert && !IsCalibrated(p)) {
      ui.message(
          "This profile has no calibration: its channels cannot be changed into 2-theta "
          "units.\nLoad a calibration file first. Nothing was written.",
          "Error", MsgButtons::Ok, MsgIcon::None);
      return 1;
    }
  }
  return WriteBuiltFile(ui, s.FileName, TwoColumnsFileBytes(p, convert)) ? 0 : 1;
}

std::string TwoColumnsFileBytes(const ProfileBuffer& p, bool toTwoTheta) {
  std::string out;
  out.reserve(static_cast<std::size_t>(p.NPtsPerm) * 20 + 200);
  out += FixedTitle(p.Title);
  out += kCrLf;
  if (!(p.Lambda < 0.0f)) out += " ";
  out += SingleText(p.Lambda);
  out += kCrLf;
  for (int i = 1; i <= p.NPtsPerm; ++i) {
    float x = p.XPerm[i].f();
    if (toTwoTheta) x = ChannelToTwoTheta(p, x);
    float y = static_cast<float>(RoundHalfEven(p.YPerm[i].v, 2));
    out += " ";
    out += SingleText(x);
    out += "   ";
    out += SingleText(y);
    out += kCrLf;
  }
  return out;
}

}  // namespace torvel
