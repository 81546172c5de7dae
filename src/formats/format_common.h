#pragma once
// Pieces shared by the instrument-format readers and writers: loading the
// lines of a file, the common refusals, extents, and writing a built file.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/read_result.h"
#include "formats/textfile.h"
#include "shell/numtext.h"
#include "shell/parser.h"
#include "shell/store.h"

namespace torvel::fmt {

using torvel::kCrLf;  // the readers and writers name it fmt::kCrLf

// The text a path entry reads: ctx.bytes when given, else the file
// ctx.fileName read with the bounds of ReadTextBytes, either way with its
// checks (TextOfBytes). A text that cannot be had is reported in an
// "Error" box naming the file, and the result is false.
bool LoadText(ReadContext& ctx, std::string& bytes);

// The readers on bytes take at most this many lines of a file of records:
// far more than any file of this program.
inline constexpr std::size_t MaxRecords = 65536;

// Shows the parser's "Truncated" notice when a reader on bytes reports that
// it cut a line.
void ShowTruncation(Ui& ui, bool truncated);

// The common refusal of a profile with more than MaxPoints points.
void ShowPointLimit(Ui& ui);
// An "Error" box naming the file with the reason on its second line.
void RefuseFile(ReadContext& ctx, const std::string& reason);
// The reason given for a value that does not fit a single-precision number.
inline constexpr const char* kOutOfRange = "The file holds a number out of range.";

// True when a parsed value stands for a number beyond the single range (the
// parser saturates such values at the largest single).
bool OutOfRange(double v);

// The 80-byte title of a loaded profile, from the file's bytes (UTF-8, with
// Latin-1 bytes of older files taken as Latin-1). A file that gives an
// empty title gets " File without title ": 80 blanks would mark the buffer
// as empty although it holds a profile.
std::string ProfileTitle(std::string_view title);

// A profile that cannot be drawn is refused at load: fewer than two
// points, every point at one abscissa, or abscissae that fall.
ShowCheck CheckShowable(const ProfileBuffer& b);
// A reader on bytes with its own "Truncated" notice: r.status is
// read(notice, r), and r.truncated tells whether a line was cut.
template <class Result, class F>
Result ReadNoting(F&& read) {
  Result r;
  TruncationNotice notice;
  r.status = read(notice, r);
  r.truncated = notice.shown;
  return r;
}

// A path entry's reading: the file's text (nothing when it was refused,
// which LoadText has told), the reader on bytes run on it into ctx.buf with
// the further arguments, and the "Truncated" notice when a line was cut.
template <class Result, class... Params, class... Args>
std::optional<Result> LoadAndRead(ReadContext& ctx,
                                  Result (*read)(std::string_view, ProfileBuffer&, Params...),
                                  Args&&... args) {
  std::string bytes;
  if (!LoadText(ctx, bytes)) return std::nullopt;
  std::optional<Result> r(read(bytes, ctx.buf, std::forward<Args>(args)...));
  ShowTruncation(ctx.ui, r->truncated);
  return r;
}

// A reader's result for the profile it stored in b: when b cannot be drawn,
// the check goes into the result and its status becomes notShowable.
template <class Status>
void CheckReadShowable(ReadResult<Status>& r, const ProfileBuffer& b, Status notShowable) {
  r.show = CheckShowable(b);
  if (r.show.why != Unshowable::None) r.status = notShowable;
}
// The reason shown for it (numbers with the system's separator `sep`).
std::string UnshowableReason(const ShowCheck& c, std::string_view sep);
// The "Error" box naming the file with that reason (and `more` on a
// further line when given).
void RefuseUnshowable(ReadContext& ctx, const ShowCheck& c, const std::string& more = {});

std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);

// Smallest and largest intensity of what was actually read.
struct Extents {
  bool any = false;
  double lo = 0, hi = 0;
  void add(double v) {
    if (!any) {
      lo = hi = v;
      any = true;
    } else {
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  // Stores the extents as single values; with no point read the format's
  // seeds stay.
  void storeSingle(ProfileBuffer& b, float seedMin, float seedMax) const;
  void storeDouble(ProfileBuffer& b, double seedMin, double seedMax) const;
};

// The value of a word of the common form [sign] digits [. digits] with at
// most 15 digits, exactly as the parser converts it; false for every other
// word (which then takes the parser's own road).
bool PlainDecimal(std::string_view w, double& value);

// ParseInputLine for the number lines of long files: the same counts and
// the same ParsedNum, without filling ParsedWord and LineChars. A line with
// more than 24 words goes to ParseInputLine itself, which tells the user.
ParseCounts ParseNumberLine(ParsedLineData& p, std::string_view line, TruncationNotice* notice);

// The counts and the first two numbers of a data line exactly as
// ParseNumberLine gives them (0 where the line has none), converting no
// further number: the readers take thousands of such lines.
struct DataFields {
  ParseCounts counts;
  float n1 = 0.0f, n2 = 0.0f;
};
DataFields ScanDataLine(std::string_view line, TruncationNotice* notice);

}  // namespace torvel::fmt
