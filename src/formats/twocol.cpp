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

int ReadTwoColumnsFile(ReadContext& ctx) {
  ProfileBuffer& p = ctx.buf;
  std::vector<std::string> lines;
  if (!fmt::LoadLines(ctx, lines)) return 1;
  ParsedLineData& parsed = ctx.store.Parsed;
  TruncationNotice notice{&ctx.ui};
  p.FileFormat = 2;
  if (lines.empty()) {
    ShowNoProfileRefusal(ctx.ui, ctx.fileName);
    return 1;
  }
  std::size_t next = 0;
  ParseCounts c = ParseInputLine(parsed, lines[next++], &notice);
  if ((c.numbers == 1 || c.numbers == 2) && c.words == 0) {
    p.Title = FixedTitle(" file without title ");
  } else {
    p.Title = TitleFromLine(lines[0]);
    // A blank title line would list the loaded buffer as empty.
    if (p.Title == EmptyTitleText) p.Title = FixedTitle(" file without title ");
    if (next >= lines.size()) {
      ShowNoProfileRefusal(ctx.ui, ctx.fileName);
      return 1;
    }
    c = ParseInputLine(parsed, lines[next++], &notice);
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
  if (examinedIsPoint) --next;  // parse it again as point 1

  // The extents start from the first intensity, so that a profile whose
  // counts all lie beyond the classic seeds (-100000, 100000) gets its own.
  float ymax = -100000.0f, ymin = 100000.0f;
  int n = 0;
  double s = 0.0;
  bool variable = false;
  for (; next < lines.size(); ++next) {
    if (n + 1 > MaxPoints) {
      fmt::ShowPointLimit(ctx.ui);
      return 1;
    }
    LineNumbers v = DataLineNumbers(lines[next], notice);
    float x = v.n1;
    float y = v.n2;
    int i = n + 1;
    if (i >= 3 && x < 0.0001f) break;  // the end of the data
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
  if (p.FileFormat == 4) {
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
