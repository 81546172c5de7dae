#include "shell/numtext.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace torvel {

namespace {

// Text of v with `digits` significant digits in the manner of C's %G in the
// "C" locale: std::to_chars gives %g whatever the locale; the exponent mark
// is put in upper case and the point replaced by `sep`.
std::string GText(double v, int digits, std::string_view sep) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0) return "0";  // also -0: a zero is never shown negative
  std::array<char, 64> buf{};
  const auto res =
      std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, digits);
  std::string out;
  for (const char* c = buf.data(); c != res.ptr; ++c) {
    if (*c == '.')
      out += sep;
    else
      out += *c == 'e' ? 'E' : *c;
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string SingleText(float v, std::string_view sep) {
  return GText(static_cast<double>(v), 7, sep);
}

std::string DoubleText(double v, std::string_view sep) { return GText(v, 15, sep); }

std::string IntText(long long v) { return std::to_string(v); }

std::string CellText(const Cell& c, std::string_view sep) {
  switch (c.p) {
    case Prec::Single:
      return SingleText(c.f(), sep);
    case Prec::Int16:
      return IntText(std::llround(c.v));
    case Prec::Double:
    default:
      return DoubleText(c.v, sep);
  }
}

double RoundHalfEven(double v, int decimals) {
  if (!std::isfinite(v) || decimals < 0 || decimals > 400) return v;
  if (decimals == 0) {
    double r = std::nearbyint(v);  // the default rounding mode is to nearest, ties even
    return r;
  }
  // std::to_chars rounds the exact binary value to `decimals`, exact ties
  // to even; a double needs at most 309 digits before the point.
  std::array<char, 768> buf;
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v),
                                 std::chars_format::fixed, decimals);
  double r = 0;
  std::from_chars(buf.data(), res.ptr, r);
  return v < 0 ? -r : r;
}

std::string RoundedSingleText(double v, int decimals, std::string_view sep) {
  return SingleText(static_cast<float>(RoundHalfEven(v, decimals)), sep);
}

std::string RoundedDoubleText(double v, int decimals, std::string_view sep) {
  return DoubleText(RoundHalfEven(v, decimals), sep);
}

std::string RoundTripSingleText(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

double LeadingValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    neg = text[i] == '-';
    ++i;
  }
  std::size_t mstart = i;
  int ndig = 0;
  bool point = false;
  // Decimal order of the first significant digit, to tell an overflow from
  // an underflow when the value is out of range.
  long intDigits = 0, fracDigits = 0, mag = 0;
  bool seenSig = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (IsDigit(c)) {
      ++ndig;
      if (point) ++fracDigits; else ++intDigits;
      if (c != '0' && !seenSig) {
        seenSig = true;
        mag = point ? -fracDigits : intDigits - 1;  // integer part fixed below
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (ndig == 0) return 0;
  if (seenSig && mag >= 0) {
    // mag held the count of integer digits up to the first significant one.
    long lead = mag;  // zeros before it
    mag = intDigits - 1 - lead;
  }
  std::size_t mend = i;
  long exp = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t j = i + 1;
    bool eneg = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      eneg = text[j] == '-';
      ++j;
    }
    std::size_t ds = j;
    while (j < text.size() && IsDigit(text[j])) {
      if (exp < 100000) exp = exp * 10 + (text[j] - '0');
      ++j;
    }
    if (j > ds) {
      mend = j;
      if (eneg) exp = -exp;
    } else {
      exp = 0;
    }
  }
  // from_chars takes no "+" sign: parse the unsigned part and sign it.
  double r = 0;
  auto res = std::from_chars(text.data() + mstart, text.data() + mend, r,
                             std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large saturates, too small is 0: never an infinity.
    r = (seenSig && mag + exp > 0) ? std::numeric_limits<double>::max() : 0.0;
  } else if (res.ec != std::errc()) {
    r = 0;
  }
  return neg ? -r : r;
}

std::optional<double> ParseBoxNumber(std::string_view text, std::string_view sep) {
  std::string t(text);
  if (!sep.empty() && sep != ".") {
    for (std::size_t pos = t.find(sep); pos != std::string::npos; pos = t.find(sep, pos + 1))
      t.replace(pos, sep.size(), ".");
  }
  // A number needs a digit in its leading part.
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (i < t.size() && t[i] == '.') ++i;
  if (i >= t.size() || !IsDigit(t[i])) return std::nullopt;
  return LeadingValue(t);
}

std::optional<double> ParseOneNumber(std::string_view text, std::string_view sep) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t a = 0, e = text.size();
  while (a < e && blank(text[a])) ++a;
  while (e > a && blank(text[e - 1])) --e;
  const std::string_view t = text.substr(a, e - a);
  // The mantissa and exponent rebuilt with "." for from_chars.
  std::string norm;
  std::size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  int digits = 0;
  bool point = false;
  while (i < t.size()) {
    const char c = t[i];
    if (IsDigit(c)) {
      norm += c;
      ++digits;
      ++i;
      continue;
    }
    std::size_t len = 0;
    // The point, the system's separator and a comma between digits are
    // three rules that happen to take one character each.
    if (c == '.') {  // NOLINT(bugprone-branch-clone): separate rules, see above
      len = 1;
    } else if (!sep.empty() && sep != "." && t.substr(i, sep.size()) == sep) {
      len = sep.size();
    } else if (c == ',' && i > 0 && IsDigit(t[i - 1]) && i + 1 < t.size() && IsDigit(t[i + 1])) {
      len = 1;
    }
    if (len == 0) break;
    if (point) return std::nullopt;
    point = true;
    norm += '.';
    i += len;
  }
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    norm += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) norm += t[i++];
    const std::size_t d = i;
    while (i < t.size() && IsDigit(t[i])) norm += t[i++];
    if (i == d) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(norm.data(), norm.data() + norm.size(), v);
  if (ec != std::errc() || end != norm.data() + norm.size() || !std::isfinite(v))
    return std::nullopt;
  return neg ? -v : v;
}

void RightJustify(std::string& text, int n) {
  if (n <= 0) {
    text.clear();
    return;
  }
  std::size_t w = static_cast<std::size_t>(n);
  if (text.size() < w) text.resize(w, ' ');
  // Each blank put in front moves the value one column right, until its
  // last character reaches column n (at most n - 1 times).
  std::size_t trailing = 0;
  while (trailing < w && text[w - 1 - trailing] == ' ') ++trailing;
  std::size_t shift = std::min(trailing, w - 1);
  text.insert(0, shift, ' ');
  text.resize(w);
}

void AlignDecimal(std::string& text, int w, int d, std::string_view sep) {
  if (w <= 0) {
    text.clear();
    return;
  }
  std::size_t width = static_cast<std::size_t>(w);
  if (text.size() < width) text.resize(width, ' ');
  long t = static_cast<long>(w) - d;  // column of the point
  std::size_t pos = text.find(sep.empty() ? std::string_view(".") : sep);
  long p;
  if (pos != std::string::npos) {
    p = static_cast<long>(pos) + 1;
  } else {
    std::size_t blank = text.find(' ');
    if (blank == std::string::npos || blank >= width) {
      // A whole value that fills its field stays as it is.
      text.resize(width);
      return;
    }
    p = static_cast<long>(blank) + 1;
  }
  long diff = p - t;
  if (diff < 0) text.insert(0, static_cast<std::size_t>(-diff), ' ');
  text.resize(width);
}

}  // namespace torvel
