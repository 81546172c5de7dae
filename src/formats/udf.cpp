#include "formats/udf.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "formats/format_common.h"
#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/parser.h"
#include "shell/title_text.h"

namespace torvel {

namespace {

std::string KeyOf(const ParsedLineData& p, const ParseCounts& c) {
  return c.words >= 1 ? fmt::RTrim(p.ParsedWord[1]) : std::string();
}

// An angle of the header: the reader takes it as a single value and builds
// every abscissa from it, so the text must give that single value back.
// With 4 decimals when they do (a 9-character field with its decimal point
// in column 5), else with as many decimals as it takes (the field grows to
// the right); "." whatever the system.
std::string AngleField(float x) {
  for (int d = 4; d <= 12; ++d) {
    std::string t = RoundedDoubleText(static_cast<double>(x), d);
    if (ParsedValue(t) != x) continue;
    AlignDecimal(t, 5 + d, d);
    // A whole value keeps the 9-character field of 4 decimals.
    return d == 4 ? t : fmt::RTrim(t);
  }
  // Very small or large magnitudes: the shortest text that reads back.
  return RoundTripSingleText(x);
}

UdfStatus ReadUdf(std::string_view bytes, ProfileBuffer& b, std::string_view sep,
                  TruncationNotice& notice, UdfResult& result) {
  using enum UdfStatus;
  LineCursor lines(bytes);
  b.SetFormat(FileFormat::Philips);

  std::string title;
  float l1 = 0, l2 = 0, r = 0;
  std::string mono;
  float xmin = 0, xmax = 0, step = 0;
  bool hasStep = false;
  // A file that gives no wavelength gets 0 (the program then asks for it),
  // never the previous profile's.
  float lambda = 0.0f;

  ParsedLineData p;
  std::vector<std::string_view> header;
  std::string_view line;
  std::size_t m = 0;
  while (header.size() < static_cast<std::size_t>(UdfHeaderLines) && lines.next(line)) {
    header.push_back(line);
    // The parser's 80 columns, ending between characters of a UTF-8 title.
    ParseCounts c = ParseInputLine(p, CutAtCharacter(line, LineColumns), &notice);
    for (int k = 1; k <= c.numbers; ++k)
      if (fmt::OutOfRange(p.ParsedNum[k])) return OutOfRange;
    const std::string key = KeyOf(p, c);
    if (key == "Title1") {
      for (int w = 2; w <= c.words; ++w) {
        title += ' ';
        title += fmt::RTrim(p.ParsedWord[w]);
      }
    } else if (key == "LabdaAlpha1" || key == "LambdaAlpha1") {
      l1 = p.ParsedNum[1];
    } else if (key == "LabdaAlpha2" || key == "LambdaAlpha2") {
      l2 = p.ParsedNum[1];
    } else if (key == "RatioAlpha21") {
      r = p.ParsedNum[1];
    } else if (key == "MonochromatorUse" || key == "MonochromatorUsed") {
      mono = fmt::RTrim(p.ParsedWord[2]);
    } else if (key == "DataAngleRange") {
      xmin = p.ParsedNum[1];
      xmax = p.ParsedNum[2];
      title += ' ';
      title += SingleText(xmin, sep);
      title += ' ';
      title += SingleText(xmax, sep);
    } else if (key == "ScanStepSize") {
      step = p.ParsedNum[1];
      hasStep = true;
      title += ' ';
      title += SingleText(step, sep);
    } else if (key == "RawScan") {
      m = header.size();
      break;
    }
  }
  if (m == 0) return NoRawScan;

  // The abscissae are built from the step.
  if (!hasStep) return NoStepSize;
  if (step == 0.0f) return ZeroStep;

  // The wavelength: the weighted mean needs both lines and a ratio that
  // cannot make its divisor zero; otherwise alpha 1 alone.
  const float weighted =
      (l1 > 0 && l2 > 0 && r >= 0)
          ? static_cast<float>((static_cast<double>(l1) + static_cast<double>(r) * l2) /
                               (1.0 + static_cast<double>(r)))
          : l1;
  if (l1 != 0) lambda = weighted;
  if (mono == "NO") lambda = weighted;
  if (mono == "YES") lambda = l1;

  // Counts: every number on every later line; the closing "/" is skipped.
  // Any other word refuses the file: dropping it would move every later
  // point one step.
  fmt::Extents ext;
  int n = 0;
  while (lines.next(line)) {
    std::size_t i = 0;
    const std::size_t size = line.size();
    while (i < size) {
      while (i < size && (line[i] == ' ' || line[i] == ',' || line[i] == '\t')) ++i;
      if (i >= size) break;
      const std::size_t s = i;
      while (i < size && line[i] != ' ' && line[i] != ',' && line[i] != '\t') ++i;
      const std::string_view word = line.substr(s, i - s);
      if (word == "/") continue;
      double v = 0;
      if (!fmt::PlainDecimal(word, v)) {
        if (!IsNumericWord(word)) {
          result.line = lines.lineNumber();
          result.text = word.substr(0, 24);
          return NotACount;
        }
        v = LeadingValue(word);
        if (std::isnan(v)) v = 0;
      }
      if (fmt::OutOfRange(v)) return OutOfRange;
      if (++n > MaxPoints) return PointLimit;
      // A start and step that build an angle beyond the single range.
      const double x = static_cast<double>(xmin) + (n - 1) * static_cast<double>(step);
      if (fmt::OutOfRange(x)) return OutOfRange;
      const float y = static_cast<float>(v);
      b.YPerm[n] = y;
      b.XPerm[n] = static_cast<float>(x);
      ext.add(y);
    }
  }

  // Header lines are kept whole (real title lines run past 80 columns), so
  // that they are written back as they were read.
  for (std::size_t i = 0; i < m; ++i) b.UdfHeader[i + 1] = fmt::RTrim(header[i]);
  b.Title = fmt::ProfileTitle(title);
  b.Lambda = lambda;
  b.XMinPerm = xmin;
  b.XMaxPerm = xmax;
  b.XStep = step;
  b.NPtsPerm = static_cast<std::int16_t>(n);
  ext.storeSingle(b, 1000000.0f, -10000.0f);
  return Read;
}

}  // namespace

UdfResult ReadUdfBytes(std::string_view bytes, ProfileBuffer& b, std::string_view sep) {
  UdfResult r = fmt::ReadNoting<UdfResult>(
      [&](TruncationNotice& n, UdfResult& out) { return ReadUdf(bytes, b, sep, n, out); });
  if (r.status == UdfStatus::Read) fmt::CheckReadShowable(r, b, UdfStatus::NotShowable);
  return r;
}

int ReadUdfFile(ReadContext& ctx) {
  const std::optional<UdfResult> r =
      fmt::LoadAndRead(ctx, &ReadUdfBytes, ctx.ui.decimalSeparator());
  if (!r) return 1;
  switch (r->status) {
    case UdfStatus::Read: return 0;
    case UdfStatus::OutOfRange: fmt::RefuseFile(ctx, fmt::kOutOfRange); break;
    case UdfStatus::NoRawScan:
      fmt::RefuseFile(ctx,
                      "No \"RawScan\" line ends the header within its first 30 lines: "
                      "it is not a PHILIPS file.");
      break;
    case UdfStatus::NoStepSize:
      fmt::RefuseFile(ctx, "The header has no \"ScanStepSize\" line: the points have no angles.");
      break;
    case UdfStatus::ZeroStep:
      fmt::RefuseFile(ctx,
                      "The \"ScanStepSize\" of the header is 0: every point would lie at the "
                      "start angle.");
      break;
    case UdfStatus::NotACount:
      fmt::RefuseFile(ctx, "Line " + IntText(static_cast<long long>(r->line)) + " holds \"" +
                               r->text + "\" where a count should be.");
      break;
    case UdfStatus::PointLimit: fmt::ShowPointLimit(ctx.ui); break;
    case UdfStatus::NotShowable: fmt::RefuseUnshowable(ctx, r->show); break;
  }
  return 1;
}

std::optional<std::string> UdfFileBytes(const ProfileBuffer& b, int* unfit) {
  std::string range = "DataAngleRange,";
  range += AngleField(b.XMinPerm.f());
  range += ',';
  range += AngleField(b.XMaxPerm.f());
  range += ",/";
  std::string stepLine = "ScanStepSize,";
  stepLine += AngleField(b.XStep);
  stepLine += ",/";
  const int n = PointCount(b.NPtsPerm);

  std::string out;
  out.reserve(static_cast<std::size_t>(UdfHeaderLines) * 82 + static_cast<std::size_t>(n) * 10);
  ParsedLineData p;
  bool ended = false;
  for (int i = 1; i <= UdfHeaderLines && !ended; ++i) {
    const std::string& stored = b.UdfHeader[i];
    const std::string key = KeyOf(p, ParseInputLine(p, stored, nullptr));
    if (key == "DataAngleRange") {
      out += range;
    } else if (key == "ScanStepSize") {
      out += stepLine;
    } else {
      out += stored;
      ended = key == "RawScan";
    }
    out += fmt::kCrLf;
  }
  if (!ended) {
    // No stored header to write back: the lines a reader needs.
    out = range;
    out += fmt::kCrLf;
    out += stepLine;
    out += fmt::kCrLf;
    out += "RawScan";
    out += fmt::kCrLf;
  }

  std::string line;
  for (int i = 1; i <= n; ++i) {
    const double c = RoundHalfEven(b.YPerm[i].v, 0);
    if (!(c <= 99999999.0 && c >= -9999999.0)) {
      if (unfit) *unfit = i;
      return std::nullopt;
    }
    std::string field = IntText(static_cast<long long>(c));
    RightJustify(field, 8);
    line += field;
    if (i == n) {
      line += ",/";
    } else if (i % 8 != 0) {
      line += ",";
      continue;
    }
    out += line;
    out += fmt::kCrLf;
    line.clear();
  }
  return out;
}

bool WriteUdfFile(const ProfileBuffer& b, const std::string& path, Ui& ui) {
  int i = 0;
  const std::optional<std::string> out = UdfFileBytes(b, &i);
  if (!out) {
    std::string why = "The count ";
    why += DoubleText(RoundHalfEven(b.YPerm[i].v, 0), ui.decimalSeparator());
    why += " of point ";
    why += IntText(i);
    why += " does not fit the 8-character field of a PHILIPS file.";
    ShowFileError(ui, path, why);
    return false;
  }
  return WriteBuiltFile(ui, path, *out);
}

int WriteUdfFile(ProfileStore& s, Ui& ui) {
  return WriteUdfFile(s.Cur(), s.FileName, ui) ? 0 : 1;
}

}  // namespace torvel
