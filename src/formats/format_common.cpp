/*
 * Turns the bytes of an instrument file into the numbers and titles a reader stores, and tells the
 * user why a file is refused. A path entry begins with LoadText; number lines can then go through
 * ParseNumberLine or ScanDataLine, which convert plain decimals themselves and leave other words
 * to the parser. Once points are in the buffer, CheckShowable judges their abscissae and
 * RefuseUnshowable puts its finding into words for the user. Nothing is kept between calls:
 * results travel in the arguments, the buffer and the returned values.
 */
#include "formats/format_common.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <system_error>
#include <cmath>

#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/parser.h"
#include "shell/title_text.h"

namespace torvel::fmt {

// bytes is written only on success; after false the user has already been told the reason. When
// ctx carries the bytes, the file name serves only to name the file in the error box.
bool LoadText(ReadContext& ctx, std::string& bytes) {
  TextBytes t = ctx.bytes ? TextOfBytes(std::string(*ctx.bytes)) : ReadTextBytes(ctx.fileName);
  if (!t.ok) {
    ShowFileError(ctx.ui, ctx.fileName, t.error);
    return false;
  }
  bytes = std::move(t.bytes);
  return true;
}

// A reader run through ReadNoting only records that a line was cut. LoadAndRead calls this once
// after the reading, so many cut lines still lead to one notice.
void ShowTruncation(Ui& ui, bool truncated) {
  if (!truncated) return;
  TruncationNotice notice{&ui};
  NoteTruncation(&notice);
}

void ShowPointLimit(Ui& ui) {
  ui.message(
      "Profile with more than 8000 points.\n"
      "Not allowed in the present version of the program.\n"
      "Return to main menu.",
      "Error", MsgButtons::Ok, MsgIcon::None);
}

void RefuseFile(ReadContext& ctx, const std::string& reason) {
  ShowFileError(ctx.ui, ctx.fileName, reason);
}

// Points are numbered from 1 and the first fall ends the search. Equal neighbours pass: 10, 10, 12
// is accepted, while 10, 12, 11 gives Falls with point 3, x 11 and before 12.
ShowCheck CheckShowable(const ProfileBuffer& b) {
  ShowCheck c;
  const int n = b.NPtsPerm;
  if (n < 1) {
    c.why = Unshowable::NoPoint;
  } else if (n < 2) {
    c.why = Unshowable::OnePoint;
  } else {
    for (int i = 2; i <= n; ++i) {
      if (b.XPerm[i].v < b.XPerm[i - 1].v) {
        c.why = Unshowable::Falls;
        c.point = i;
        c.x = b.XPerm[i];
        c.before = b.XPerm[i - 1];
        return c;
      }
    }
    // The loop has shown that no abscissa falls, so comparing the two ends is enough: if they are
    // equal, all points between them are equal too.
    if (b.XPerm[n].v == b.XPerm[1].v) {
      c.why = Unshowable::NoSpan;
      c.x = b.XPerm[1];
    }
  }
  return c;
}

std::string UnshowableReason(const ShowCheck& c, std::string_view sep) {
  switch (c.why) {
    case Unshowable::None: return {};
    case Unshowable::NoPoint: return "The file holds no point: there is no profile to show.";
    case Unshowable::OnePoint:
      return "The file holds only one point: a profile needs two at least to be shown.";
    case Unshowable::Falls:
      return "The abscissae fall at point " + IntText(c.point) + " (" + CellText(c.x, sep) +
             " after " + CellText(c.before, sep) +
             "): a profile must rise from its first point to its last.";
    case Unshowable::NoSpan:
      return "Every point lies at the abscissa " + CellText(c.x, sep) +
             ": the profile has no span to show.";
  }
  return {};
}

void RefuseUnshowable(ReadContext& ctx, const ShowCheck& c, const std::string& more) {
  std::string why = UnshowableReason(c, ctx.ui.decimalSeparator());
  if (!more.empty()) why += "\n" + more;
  RefuseFile(ctx, why);
}

// The comparison is >= because a saturated value equals FLT_MAX itself. NaN would fail any such
// comparison and is caught by isfinite.
bool OutOfRange(double v) { return !std::isfinite(v) || std::fabs(v) >= FLT_MAX; }

std::string RTrim(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(0, e));
}

// For an all-blank text b ends at s.size(), where substr is still valid and gives an empty string.
// Only spaces and tabs are removed.
std::string Trim(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
  return RTrim(s.substr(b));
}

std::string ProfileTitle(std::string_view title) {
  // The conversion must come before the fixing to 80 bytes: a Latin-1 letter above 127 takes two
  // bytes in UTF-8 and would lengthen a title already fixed.
  std::string t = FixedTitle(TextFromFileBytes(title));
  return t == EmptyTitleText ? FixedTitle(" File without title ") : t;
}


// The test is on any, not on the values, since 0 can be a real extent.
void Extents::storeSingle(ProfileBuffer& b, float seedMin, float seedMax) const {
  b.YMinPerm = any ? static_cast<float>(lo) : seedMin;
  b.YMaxPerm = any ? static_cast<float>(hi) : seedMax;
}

void Extents::storeDouble(ProfileBuffer& b, double seedMin, double seedMax) const {
  b.YMinPerm = any ? lo : seedMin;
  b.YMaxPerm = any ? hi : seedMax;
}

// The value of a word of the common form [sign] digits [. digits] with at
// most 15 digits: the integer of its digits divided by a power of ten,
// both exact in double, so the quotient is the correctly rounded value that
// the full conversion gives. False for every other word.
static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// value is written only when the result is true. "-12.50" gives m 1250 and frac 2, so 1250 / 100
// with its sign is -12.5. "5." and ".5" pass; a lone sign or point has no digit and fails, as does
// "1e3".
bool PlainDecimal(std::string_view w, double& value) {
  std::size_t i = 0;
  bool neg = false;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) neg = w[i++] == '-';
  long long m = 0;
  int digits = 0, frac = 0;
  bool point = false;
  for (; i < w.size(); ++i) {
    char c = w[i];
    if (c >= '0' && c <= '9') {
      // Fifteen digits stay below 2^53, about 9.007e15, up to which a double holds every integer
      // exactly. Leading zeros count as digits too.
      if (++digits > 15) return false;
      m = m * 10 + (c - '0');
      if (point) ++frac;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  double v = static_cast<double>(m) / kPow10[frac];
  value = neg ? -v : v;
  return true;
}

namespace {

// The parser's word separators, as a table: the data lines of a file are
// scanned a character at a time.
constexpr std::array<bool, 256> kSeparators = [] {
  std::array<bool, 256> t{};
  t[' '] = t[','] = t['\t'] = true;
  return t;
}();

// Where char is signed, a byte above 127 would index the table with a negative number without this
// cast.
bool IsSep(char c) { return kSeparators[static_cast<unsigned char>(c)]; }

}  // namespace

ParseCounts ParseNumberLine(ParsedLineData& p, std::string_view line, TruncationNotice* notice) {
  std::string_view cols = line.substr(0, LineColumns);
  std::size_t wordStart[MaxWords], wordLen[MaxWords];  // filled up to n
  int n = 0;
  std::size_t i = 0;
  while (i < cols.size()) {
    while (i < cols.size() && IsSep(cols[i])) ++i;
    if (i >= cols.size()) break;
    // The arrays are full and one more word begins. ParseInputLine starts again from the whole
    // line, so the words found so far are dropped.
    if (n == MaxWords) return ParseInputLine(p, line, notice);
    std::size_t s = i;
    while (i < cols.size() && !IsSep(cols[i])) ++i;
    wordStart[n] = s;
    wordLen[n++] = i - s;
  }
  // Without this, a short line would leave numbers of the previous line in the higher slots.
  for (int k = 1; k <= MaxWords; ++k) p.ParsedNum[k] = 0.0f;
  ParseCounts c;
  // Numbers are packed in order, whatever stands between them: "5 abc 7" sets ParsedNum[1] to 5
  // and ParsedNum[2] to 7, with 2 numbers and 1 word counted.
  for (int k = 0; k < n; ++k) {
    std::string_view word = cols.substr(wordStart[k], wordLen[k]);
    double plain = 0;
    if (PlainDecimal(word, plain))
      p.ParsedNum[++c.numbers] = static_cast<float>(plain);
    else if (IsNumericWord(word))
      p.ParsedNum[++c.numbers] = ParsedValue(word);
    else
      ++c.words;
  }
  return c;
}

DataFields ScanDataLine(std::string_view line, TruncationNotice* notice) {
  const std::string_view cols = line.substr(0, LineColumns);
  const std::size_t size = cols.size();
  DataFields out;
  ParseCounts& c = out.counts;
  std::size_t i = 0;
  int words = 0;
  while (true) {
    while (i < size && IsSep(cols[i])) ++i;
    if (i >= size) break;
    // words counts numbers and other words together. Past the limit the line is parsed anew, which
    // replaces the counts and both values gathered so far.
    if (++words > MaxWords) {
      ParsedLineData p;
      out.counts = ParseInputLine(p, line, notice);
      out.n1 = p.ParsedNum[1];
      out.n2 = p.ParsedNum[2];
      return out;
    }
    // The common form [sign] digits [. digits] is converted as it is
    // scanned; any other word takes the parser's road.
    const std::size_t s = i;
    bool neg = false;
    if (cols[i] == '+' || cols[i] == '-') neg = cols[i++] == '-';
    long long m = 0;
    int digits = 0, frac = 0;
    bool point = false, plain = true;
    for (; i < size && !IsSep(cols[i]); ++i) {
      const char ch = cols[i];
      if (ch >= '0' && ch <= '9') {
        m = m * 10 + (ch - '0');
        frac += point ? 1 : 0;
        // Stopping at the 16th digit keeps m within long long, and a word that stays plain has
        // frac at most 15, the last index of kPow10.
        if (++digits > 15) plain = false;
      } else if (ch == '.' && !point) {
        point = true;
      } else {
        plain = false;
      }
      if (!plain) break;
    }
    if (plain && digits > 0) {
      // Later numbers are counted but not stored: "10.5, x 200 7" gives n1 10.5, n2 200, 3 numbers
      // and 1 word.
      if (c.numbers < 2) {
        const double v = static_cast<double>(m) / kPow10[frac];
        (c.numbers == 0 ? out.n1 : out.n2) = static_cast<float>(neg ? -v : v);
      }
      ++c.numbers;
      continue;
    }
    while (i < size && !IsSep(cols[i])) ++i;
    // s still marks the word's start, sign included, so the parser gets the whole word although
    // the scan stopped inside it.
    const std::string_view word = cols.substr(s, i - s);
    if (IsNumericWord(word)) {
      if (c.numbers < 2) (c.numbers == 0 ? out.n1 : out.n2) = ParsedValue(word);
      ++c.numbers;
    } else {
      ++c.words;
    }
  }
  return out;
}

}  // namespace torvel::fmt
