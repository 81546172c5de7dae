/*
 * Reads and writes CPS-120 channel files. On reading, the first four records give the title and
 * the date, time and operator fields, and from the tenth record on the intensities are numbered by
 * their place in the file; ReadCps120File turns the resulting status into a message. On writing,
 * the complete text is built in memory first, so a value that does not fit is found before the
 * file is touched.
 */
#include "formats/cps120.h"

#include <cmath>
#include <optional>

#include "formats/format_common.h"
#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/parser.h"
#include "shell/title_text.h"

namespace torvel {

namespace {

constexpr int kChannels = 4096;
constexpr int kFieldsPerRecord = 8;
constexpr int kFieldWidth = 9;
constexpr std::size_t kFirstDataRecord = 9;  // 0-based: records 1..9 are the header

}  // namespace

namespace {

// Points go into b as they are read, so after any status but Read it may be partly filled and must
// not be used; the title and the point count are set only at the end. The record number is set for
// TextRecord alone.
Cps120Status ReadCps120(std::string_view bytes, ProfileBuffer& b, std::string_view sep,
                        TruncationNotice& notice, std::size_t& record) {
  using enum Cps120Status;
  const std::vector<std::string_view> lines = SplitLines(bytes, fmt::MaxRecords);
  b.SetFormat(FileFormat::Cps120);
  // Passing this test means at least ten records, which also covers the direct use of records 1 to
  // 4 below.
  if (lines.size() <= kFirstDataRecord) return NoDataRecord;
  ParsedLineData p;

  // Record 1: the channel count, only used in the title.
  ParseCounts c = ParseInputLine(p, lines[0], &notice);
  if (c.numbers == 0) return NoChannelCount;
  std::string title = SingleText(p.ParsedNum[1], sep) + "  ";

  // Record 2: date and time.
  const std::string dateLine = FixedTitle(lines[1]);
  c = ParseInputLine(p, dateLine, &notice);
  if (c.words > 7) return DateRecord;
  for (int w = 1; w <= c.words; ++w) {
    title += fmt::RTrim(p.ParsedWord[w]);
    title += ' ';
  }

  // Record 3: measuring time.
  ParseInputLine(p, lines[2], &notice);
  const float time = p.ParsedNum[1];
  // The time is stored as a 16-bit integer, so the rounded value is what must fit: 32767.4 passes,
  // 32767.6 becomes 32768 and is refused. The title shows the time unrounded.
  const double rounded = RoundHalfEven(time, 0);
  if (fmt::OutOfRange(time) || rounded < -32768 || rounded > 32767) return TimeOutOfRange;
  title += ' ';
  title += SingleText(time, sep);

  // Record 4: operator.
  const std::string opLine = FixedTitle(lines[3]);
  title += ' ';
  title += opLine;

  // Records 5 to 9 carry nothing; every later record gives eight points.
  fmt::Extents ext;
  int n = 0;
  for (std::size_t r = kFirstDataRecord; r < lines.size(); ++r) {
    if (fmt::ParseNumberLine(p, lines[r], &notice).words > 0) {
      // Records are counted from 1 for the user, so index 9 is reported as record 10.
      record = r + 1;
      return TextRecord;
    }
    // Eight points are taken however many numbers the record holds, so 512 data records give 4096
    // channels.
    for (int j = 1; j <= kFieldsPerRecord; ++j) {
      ++n;
      // The limit is tested before the arrays are written. At eight points a record, 1000 data
      // records just fit and the next one is refused at its first field.
      if (n > MaxPoints) return PointLimit;
      const float y = p.ParsedNum[j];
      if (fmt::OutOfRange(y)) return OutOfRange;
      b.XPerm[n] = static_cast<float>(n);
      b.YPerm[n] = y;
      ext.add(y);
    }
  }

  b.Title = FixedTitle(TextFromFileBytes(title));
  b.CpsDateLine = dateLine;
  b.CpsTime = static_cast<std::int16_t>(rounded);
  b.CpsOperator = opLine;
  b.NPtsPerm = static_cast<std::int16_t>(n);
  b.XStart = 1.0f;
  b.XEnd = static_cast<float>(n);
  b.XStep = 1.0f;
  ext.storeSingle(b, 100000.0f, -100000.0f);
  return Read;
}

}  // namespace

Cps120Result ReadCps120Bytes(std::string_view bytes, ProfileBuffer& b, std::string_view sep) {
  // The result's own line field is passed as the record number, so the reader writes it straight
  // into what the caller gets.
  Cps120Result r = fmt::ReadNoting<Cps120Result>([&](TruncationNotice& n, Cps120Result& out) {
    return ReadCps120(bytes, b, sep, n, out.line);
  });
  return r;
}

int ReadCps120File(ReadContext& ctx) {
  const std::optional<Cps120Result> r =
      fmt::LoadAndRead(ctx, &ReadCps120Bytes, ctx.ui.decimalSeparator());
  if (!r) return 1;
  // Every status except Read shows one message and leaves the switch for the common return of 1.
  switch (r->status) {
    case Cps120Status::Read: return 0;
    case Cps120Status::NoDataRecord:
      fmt::RefuseFile(ctx, "The file ends before its first data record: it is not a CPS-120 file.");
      break;
    case Cps120Status::NoChannelCount:
      fmt::RefuseFile(ctx, "The first record holds no channel count: it is not a CPS-120 file.");
      break;
    case Cps120Status::DateRecord:
      ctx.ui.message("Something wrong in the second record of the file", "Warning", MsgButtons::Ok,
                     MsgIcon::Critical);
      break;
    case Cps120Status::TimeOutOfRange:
      fmt::RefuseFile(ctx, "The measuring time on the third record is out of range.");
      break;
    case Cps120Status::TextRecord:
      fmt::RefuseFile(ctx, "Record " + IntText(static_cast<long long>(r->line)) +
                               " holds text where a CPS-120 file has intensities.");
      break;
    case Cps120Status::PointLimit: fmt::ShowPointLimit(ctx.ui); break;
    case Cps120Status::OutOfRange: fmt::RefuseFile(ctx, fmt::kOutOfRange); break;
  }
  return 1;
}

std::optional<std::string> Cps120FileBytes(const ProfileBuffer& b, int* unfit) {
  std::string out;
  // A data record takes 72 characters and a line end, 74 bytes, so 80 per record plus 512 for the
  // header avoids regrowth in ordinary use.
  out.reserve(kChannels / kFieldsPerRecord * 80 + 512);
  out += "4096";
  out += fmt::kCrLf;
  out += b.CpsDateLine;
  out += fmt::kCrLf;
  out += IntText(b.CpsTime);
  out += fmt::kCrLf;
  out += b.CpsOperator;
  out += fmt::kCrLf;
  // Empty records 5 to 9 put the first intensities on record 10, where the reader looks for them.
  for (int k = 0; k < 5; ++k) out += fmt::kCrLf;
  for (int ch = 1; ch <= kChannels; ++ch) {
    std::string field = RoundedSingleText(b.YPerm[ch].v, 1);
    // At most 8 characters are allowed, so that at least one blank parts a value from the one
    // before it: 123456.7 fits, -123456.7 with its 9 characters does not.
    if (field.size() >= static_cast<std::size_t>(kFieldWidth)) {
      if (unfit) *unfit = ch;
      return std::nullopt;
    }
    RightJustify(field, kFieldWidth);
    out += field;
    if (ch % kFieldsPerRecord == 0) out += fmt::kCrLf;
  }
  return out;
}

bool WriteCps120File(const ProfileBuffer& b, const std::string& path, Ui& ui) {
  // Cps120FileBytes sets this whenever it returns nothing, so the refusal below names a real
  // channel and not 0.
  int ch = 0;
  const std::optional<std::string> out = Cps120FileBytes(b, &ch);
  if (!out) {
    std::string why = "The intensity ";
    why += RoundedSingleText(b.YPerm[ch].v, 1);
    why += " of channel ";
    why += IntText(ch);
    why += " does not fit the 9-character field of a CPS-120 file.";
    ShowFileError(ui, path, why);
    return false;
  }
  return WriteBuiltFile(ui, path, *out);
}

int WriteCps120File(ProfileStore& s, Ui& ui) {
  // The writers in the format table return 0 for success, the reverse of the bool given here.
  return WriteCps120File(s.Cur(), s.FileName, ui) ? 0 : 1;
}

}  // namespace torvel
