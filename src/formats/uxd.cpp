/*
 * Turns header-and-points text into a ProfileBuffer and such a buffer back into bytes. Reading
 * runs from ReadUxdFile through ReadUxdBytes to ReadUxd, which takes one LineCursor through the
 * header and on into the points; the status it returns decides the message. Writing builds all the
 * bytes first in UxdFileBytes, which leaves the buffer alone, and WriteUxdFile stores the changed
 * header lines back only once the file is written. Both directions recognise header lines with
 * KeyIs.
 */
#include "formats/uxd.h"

#include <algorithm>
#include <utility>

#include "formats/format_common.h"
#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/parser.h"

namespace torvel {

namespace {

// The first four keys are eight-character beginnings matched by KeyIs, so "_STEPSIZ" also takes
// "_STEPSIZE=". "_WL1" is compared with the whole key from HeaderKey, so "_WL10=" does not pass
// for it.
constexpr std::string_view kEndKey = "_2THETAC";
constexpr std::string_view kSampleKey = "_SAMPLE=";
constexpr std::string_view kStepKey = "_STEPSIZ";
constexpr std::string_view kLambdaKey = "_RANGE_W";
constexpr std::string_view kWl1Key = "_WL1";

// The key of a "_" line: up to its first blank or "=".
std::string_view HeaderKey(std::string_view line80) {
  const std::size_t end = line80.find_first_of(" \t=");
  return line80.substr(0, end);
}

bool KeyIs(const std::string& line80, std::string_view key) {
  return line80.compare(0, key.size(), key) == 0;
}

// The title line written for "_SAMPLE=": the title itself when it carries
// the key, else the key put in front of it.
std::string SampleLine(const std::string& title) {
  std::string t = FixedTitle(title);
  if (KeyIs(t, kSampleKey)) return t;
  // The padding comes off before the key goes in front, and the joined line is then brought to the
  // fixed length again.
  return FixedTitle(std::string(kSampleKey) + fmt::Trim(t));
}

// Points go into b as they are read, but header lines, title, step and wavelength only after the
// last data line has passed, so a refusal part way can leave b partly filled.
UxdStatus ReadUxd(std::string_view bytes, ProfileBuffer& b, TruncationNotice& notice,
                  UxdResult& result) {
  using enum UxdStatus;
  LineCursor lines(bytes);
  b.SetFormat(FileFormat::SiemensBruker);

  std::string title;  // none without "_SAMPLE="
  float step = 0.0f;
  // The wavelength: "_RANGE_WL", else "_WL1", else 0 (the program then asks
  // for it); never the previous profile's.
  float rangeLambda = 0.0f, wl1 = 0.0f;
  bool hasRangeLambda = false;

  // Header.
  std::vector<std::string_view> header;
  std::string_view line;
  std::size_t m = 0;
  // A line is stored before it is tested, so the end key counts as a header line and may stand on
  // the last line allowed.
  while (header.size() < static_cast<std::size_t>(UxdHeaderLines) && lines.next(line)) {
    header.push_back(line);
    const std::string l80 = FixedTitle(line);
    if (KeyIs(l80, kEndKey)) {
      m = header.size();
      break;
    }
    if (l80[0] != '_') continue;
    const std::string_view key = HeaderKey(l80);
    // Tested before the "=" is looked for: a bare "_COUNTS" line has none and would be skipped as
    // a comment.
    if (key == "_COUNTS" || key == "_CPS") {
      result.text = key;
      return CountsBlock;
    }
    // In "_STEPSIZE=0.02" the "=" is at index 9, so the value is read from index 10, twelve
    // characters at most. When a key is repeated, the later line wins.
    const std::size_t eq = l80.find('=', 1);
    if (eq == std::string::npos || eq > 29) continue;  // columns 2..30
    const std::string value = l80.substr(eq + 1, 12);
    if (KeyIs(l80, kSampleKey)) {
      title = l80;
    } else if (KeyIs(l80, kStepKey) || KeyIs(l80, kLambdaKey) || key == kWl1Key) {
      const double v = LeadingValue(value);
      // Checked while still a double, before the casts below narrow it to float.
      if (fmt::OutOfRange(v)) return Wrong;
      if (KeyIs(l80, kStepKey)) {
        step = static_cast<float>(v);
      } else if (key == kWl1Key) {
        wl1 = static_cast<float>(v);
      } else {
        rangeLambda = static_cast<float>(v);
        // The flag decides, not the value: "_RANGE_WL=0" still goes before "_WL1", whichever line
        // comes first.
        hasRangeLambda = true;
      }
    }
  }
  if (m == 0) return Wrong;

  // Data.
  fmt::Extents ext;
  int n = 0;
  while (lines.next(line)) {
    const fmt::DataFields d = fmt::ScanDataLine(line, &notice);
    if (d.counts.words != 0 || d.counts.numbers != 2) return Wrong;
    const float x = d.n1, y = d.n2;
    if (fmt::OutOfRange(x) || fmt::OutOfRange(y)) return Wrong;
    // Counted and checked before the store, so the point one past MaxPoints is refused without
    // touching the arrays, which are filled from index 1.
    if (++n > MaxPoints) return PointLimit;
    b.XPerm[n] = x;
    b.YPerm[n] = y;
    ext.add(y);
  }

  for (std::size_t i = 0; i < m; ++i) b.UxdHeader[i + 1] = header[i];
  b.UxdNHeader = static_cast<std::int16_t>(m);
  b.Title = fmt::ProfileTitle(title);
  b.XStep = step;
  b.Lambda = hasRangeLambda ? rangeLambda : wl1;
  b.NPtsPerm = static_cast<std::int16_t>(n);
  // Without points there is no first or last abscissa to take the limits from.
  if (n > 0) {
    b.XMinPerm = b.XPerm[1];
    b.XStart = b.XPerm[1].f();
    b.XMaxPerm = b.XPerm[n];
    b.XEnd = b.XPerm[n].f();
  }
  ext.storeSingle(b, 10000.0f, -10000.0f);
  return Read;
}

}  // namespace

UxdResult ReadUxdBytes(std::string_view bytes, ProfileBuffer& b) {
  UxdResult r = fmt::ReadNoting<UxdResult>(
      [&](TruncationNotice& n, UxdResult& out) { return ReadUxd(bytes, b, n, out); });
  // Checked only after a successful read, so that an earlier refusal keeps its own status and
  // message.
  if (r.status == UxdStatus::Read) fmt::CheckReadShowable(r, b, UxdStatus::NotShowable);
  return r;
}

int ReadUxdFile(ReadContext& ctx) {
  const std::optional<UxdResult> r = fmt::LoadAndRead(ctx, &ReadUxdBytes);
  if (!r) return 1;
  switch (r->status) {
    case UxdStatus::Read: return 0;
    case UxdStatus::Wrong:
      ctx.ui.message("Something wrong in input  file", "Warning", MsgButtons::Ok,
                     MsgIcon::Critical);
      break;
    case UxdStatus::CountsBlock:
      // Counts only, their angles built from the header: a layout this
      // reader does not take.
      ctx.ui.message("This file holds its counts in a \"" + r->text +
                         "\" block, a layout that is not read here.\nSIEMENS/BRUKER files are "
                         "read when their data follow a \"_2THETACOUNTS\" line, with 2-theta "
                         "and the counts on each line.",
                     "Warning", MsgButtons::Ok, MsgIcon::Critical);
      break;
    case UxdStatus::PointLimit: fmt::ShowPointLimit(ctx.ui); break;
    case UxdStatus::NotShowable: fmt::RefuseUnshowable(ctx, r->show); break;
  }
  return 1;
}

UxdFile UxdFileBytes(const ProfileBuffer& b) {
  UxdFile file;
  std::string& out = file.bytes;
  // The stored count is forced into the range of the header array before it serves as a loop
  // bound.
  const int m = std::clamp<int>(b.UxdNHeader, 0, UxdHeaderLines);
  const int n = PointCount(b.NPtsPerm);
  // Only an estimate: 80 characters and CR LF per header line; per point, 5 characters of blanks
  // and line end leave 15 for the two numbers.
  out.reserve(static_cast<std::size_t>(m) * 82 + static_cast<std::size_t>(n) * 20);

  std::vector<std::pair<int, std::string>>& rewritten = file.rewritten;
  bool ended = false;
  // Stops after the end key, so the points follow it directly even if more lines are stored.
  for (int i = 1; i <= m && !ended; ++i) {
    const std::string& stored = b.UxdHeader[i];
    const std::string l80 = FixedTitle(stored);
    std::string line;
    if (KeyIs(l80, kEndKey)) {
      line = stored;
      ended = true;
    } else if (l80[0] != '_') {
      line = stored;
    } else if (KeyIs(l80, kSampleKey)) {
      line = SampleLine(b.Title);
      rewritten.emplace_back(i, line);
    } else if (KeyIs(l80, kStepKey)) {
      line = "_STEPSIZE=" + SingleText(b.XStep);
      rewritten.emplace_back(i, line);
    } else if (KeyIs(l80, kLambdaKey)) {
      line = "_RANGE_WL=" + SingleText(b.Lambda);
      rewritten.emplace_back(i, line);
    } else {
      line = l80;
    }
    out += line;
    out += fmt::kCrLf;
  }
  // Without its end key the file would not read back.
  if (!ended) {
    out += "_2THETACOUNTS";
    out += fmt::kCrLf;
    file.endLine = std::min(m + 1, static_cast<int>(UxdHeaderLines));
  }

  for (int i = 1; i <= n; ++i) {
    out += ' ';
    out += RoundedDoubleText(b.XPerm[i].f(), 4);
    out += "  ";
    out += RoundedDoubleText(b.YPerm[i].v, 2);
    out += fmt::kCrLf;
  }
  return file;
}

bool WriteUxdFile(ProfileBuffer& b, const std::string& path, Ui& ui) {
  UxdFile file = UxdFileBytes(b);
  if (!WriteBuiltFile(ui, path, file.bytes)) return false;

  // Reached only after a successful write; a failed one leaves b's header as it was.
  for (auto& [i, line] : file.rewritten) b.UxdHeader[i] = std::move(line);
  if (file.endLine > 0) {
    b.UxdHeader[file.endLine] = "_2THETACOUNTS";
    // The count now takes in the added line, so the next save finds the end key among the stored
    // lines.
    b.UxdNHeader = static_cast<std::int16_t>(file.endLine);
  }
  return true;
}

int WriteUxdFile(ProfileStore& s, Ui& ui) {
  return WriteUxdFile(s.Cur(), s.FileName, ui) ? 0 : 1;
}

}  // namespace torvel
