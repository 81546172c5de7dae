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
// is below 0.0001). Empty when nothing is lost: the line is blank or a
// closing line of zeros and only blank lines follow. Otherwise the text
// that says where and why the data stopped.
std::string EarlyEnd(LineCursor& lines, std::string_view line, float x, const std::string& sep) {
  const std::size_t at = lines.lineNumber();
  const fmt::DataFields d = fmt::ScanDataLine(line, nullptr);
  bool quiet = d.counts.words == 0 && d.counts.numbers <= 2 && d.n1 == 0.0f && d.n2 == 0.0f;
  std::string_view rest;
  while (quiet && lines.next(rest)) quiet = BlankLine(rest);
  if (quiet) return {};
  std::string why = "The data end at line " + IntText(static_cast<long long>(at)) + ": ";
  if (d.counts.numbers == 0)
    why += "it holds no number";
  else
    why += "its abscissa " + SingleText(x, sep) + " is below 0.0001";
  why += ", which ends the points of a two-column file; it and the lines after it are not read.";
  return why;
}

}  // namespace

int ReadTwoColumnsFile(ReadContext& ctx) {
  ProfileBuffer& p = ctx.buf;
  std::string bytes;
  if (!fmt::LoadText(ctx, bytes)) return 1;
  LineCursor lines(bytes);
  ParsedLineData& parsed = ctx.store.Parsed;
  TruncationNotice notice{&ctx.ui};
  p.SetFormat(FileFormat::TwoColumns);
  std::string_view line1, line;
  if (!lines.next(line1)) {
    ShowNoProfileRefusal(ctx.ui, ctx.fileName);
    return 1;
  }
  line = line1;
  ParseCounts c = ParseInputLine(parsed, line1, &notice);
  if ((c.numbers == 1 || c.numbers == 2) && c.words == 0) {
    p.Title = FixedTitle(" file without title ");
  } else {
    p.Title = TitleFromLine(line1);
    // A blank title line would list the loaded buffer as empty.
    if (p.Title == EmptyTitleText) p.Title = FixedTitle(" file without title ");
    if (!lines.next(line)) {
      ShowNoProfileRefusal(ctx.ui, ctx.fileName);
      return 1;
    }
    c = ParseInputLine(parsed, line, &notice);
  }
  // The examined line: one number is the wavelength, two are point 1,
  // anything else is skipped.
  bool examinedIsPoint = false;
  if (c.numbers == 1) {
    p.Lambda = parsed.ParsedNum[1];
    if (fmt::OutOfRange(p.Lambda)) {
      fmt::RefuseFile(ctx, fmt::kOutOfRange);
      return 1;
    }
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
  std::string stopped;  // why the data ended before the end of the file
  while (pending || lines.next(line)) {
    pending = false;
    if (n + 1 > MaxPoints) {
      fmt::ShowPointLimit(ctx.ui);
      return 1;
    }
    LineNumbers v = DataLineNumbers(line, notice);
    float x = v.n1;
    float y = v.n2;
    int i = n + 1;
    if (i >= 3 && x < 0.0001f) {  // the end of the data
      stopped = EarlyEnd(lines, line, x, ctx.ui.decimalSeparator());
      if (!stopped.empty()) {
        std::string read = IntText(n);
        read += " points were read, from lines ";
        read += IntText(static_cast<long long>(firstLine));
        read += " to ";
        read += IntText(static_cast<long long>(lastLine));
        read += ". ";
        stopped.insert(0, read);
      }
      break;
    }
    if (fmt::OutOfRange(x) || fmt::OutOfRange(y)) {
      fmt::RefuseFile(ctx, fmt::kOutOfRange);
      return 1;
    }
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
  if (!fmt::CheckShowable(ctx, p, stopped)) return 1;
  if (!stopped.empty())
    ctx.ui.message(ctx.fileName + "\n" + stopped, "Warning", MsgButtons::Ok, MsgIcon::None);
  return 0;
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
  std::string out;
  out.reserve(static_cast<std::size_t>(p.NPtsPerm) * 20 + 200);
  out += FixedTitle(p.Title);
  out += "\r\n";
  if (!(p.Lambda < 0.0f)) out += " ";
  out += SingleText(p.Lambda);
  out += "\r\n";
  for (int i = 1; i <= p.NPtsPerm; ++i) {
    float x = p.XPerm[i].f();
    if (convert) x = ChannelToTwoTheta(p, x);
    float y = static_cast<float>(RoundHalfEven(p.YPerm[i].v, 2));
    out += " ";
    out += SingleText(x);
    out += "   ";
    out += SingleText(y);
    out += "\r\n";
  }
  std::string err;
  if (!WriteFileAtomic(s.FileName, out, err)) {
    ShowFileError(ui, s.FileName, err);
    return 1;
  }
  return 0;
}

}  // namespace torvel
