// SingleText/DoubleText and RoundHalfEven are built on std::to_chars. The
// hand-built versions they replaced are kept here, and both must agree on
// random values: any bit pattern, short decimals, and exact binary ties.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "shell/numtext.h"

namespace torvel {
namespace {

// %G with `digits` significant digits, from the scientific digits.
std::string HandGText(double v, int digits) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  // Negative zero compares equal to 0 as well, so both zeros give "0" without a sign.
  if (v == 0) return "0";
  std::array<char, 64> buf{};
  // One digit before the point and digits - 1 after it make `digits` significant ones. The
  // rounding happens here, so the exponent already includes any carry: 9.9999999 in 7 digits
  // arrives as 1.000000e+01.
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v),
                           std::chars_format::scientific, digits - 1);
  std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  std::size_t epos = sci.find('e');
  std::string mant;
  for (char c : sci.substr(0, epos))
    if (c != '.') mant += c;
  int exp = 0;
  std::string_view es = sci.substr(epos + 1);
  // std::from_chars takes a minus sign but not a plus, so the plus has to go first or exp would
  // stay 0.
  if (!es.empty() && es.front() == '+') es.remove_prefix(1);
  std::from_chars(es.data(), es.data() + es.size(), exp);
  std::string out = v < 0 ? "-" : "";
  // With 7 digits, 1234567 has exponent 6 and stays fixed, while 12345678 has exponent 7 and
  // becomes 1.234568E+07.
  if (exp < -4 || exp >= digits) {
    std::string frac = mant.substr(1);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    out += mant[0];
    if (!frac.empty()) out += "." + frac;
    out += 'E';
    out += exp < 0 ? '-' : '+';
    int a = exp < 0 ? -exp : exp;
    // The exponent has at least two digits: 7 is written 07, 100 stays 100.
    if (a < 10) out += '0';
    out += std::to_string(a);
    return out;
  }
  std::string ip, fp;
  if (exp >= 0) {
    ip = mant.substr(0, static_cast<std::size_t>(exp) + 1);
    fp = mant.substr(static_cast<std::size_t>(exp) + 1);
  } else {
    ip = "0";
    // Exponent -4 puts three zeros before the digits, so 1e-4 becomes 0.0001 once the trailing
    // zeros are cut.
    fp = std::string(static_cast<std::size_t>(-exp - 1), '0') + mant;
  }
  while (!fp.empty() && fp.back() == '0') fp.pop_back();
  out += ip;
  if (!fp.empty()) out += "." + fp;
  return out;
}

// Half to even on the exact decimal expansion of the binary value.
double HandRoundHalfEven(double v, int decimals) {
  if (!std::isfinite(v) || decimals < 0 || decimals > 400) return v;
  if (decimals == 0) return std::nearbyint(v);
  // A double has at most 1074 decimals, so 1100 write it exactly. With up to 309 integer digits
  // and the point, the text still fits in 1500 characters.
  constexpr int kExact = 1100;
  static std::array<char, 1500> buf;
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v),
                           std::chars_format::fixed, kExact);
  std::string s(buf.data(), res.ptr);
  std::size_t point = s.find('.');
  std::string digits = s.substr(0, point) + s.substr(point + 1);
  // Index of the first dropped digit once the point is taken out. For 2.675 at 2 decimals the
  // digits run 2674999..., keep is 3 and the next digit is 4, so the result is 2.67.
  std::size_t keep = point + static_cast<std::size_t>(decimals);
  char next = digits[keep];
  bool rest = false;
  for (std::size_t i = keep + 1; i < digits.size() && !rest; ++i) rest = digits[i] != '0';
  // Above half goes up; an exact half goes up only when the last kept digit is odd: 0.125 gives
  // 0.12, 0.375 gives 0.38.
  bool up = next > '5' || (next == '5' && (rest || (digits[keep - 1] - '0') % 2 == 1));
  digits.resize(keep);
  if (up) {
    std::size_t i = keep;
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
      // The carry ran out of the front, so the number gains a digit and the point moves: 9.96 at 1
      // decimal keeps 99, which turns into 00 and then 100, read as 10.0.
      if (i == 0) digits.insert(digits.begin(), '1'), ++point;
    }
  }
  std::string text = digits.substr(0, point) + "." + digits.substr(point);
  double r = 0;
  std::from_chars(text.data(), text.data() + text.size(), r);
  return v < 0 ? -r : r;
}

// Random integers read as bits also reach NaNs, infinities, subnormals and both zeros.
double FromBits(std::uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Same bits: 0 and -0 are told apart.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(NumberTextOnToChars, AgreesWithTheHandBuiltText) {
  // The fixed seed repeats the engine's sequence in each run.
  std::mt19937_64 rng(20261219);
  std::uniform_int_distribution<int> dec(-6, 6);
  for (int n = 0; n < 100000; ++n) {
    // Any bit pattern, then a short decimal of any magnitude.
    const double any = FromBits(rng());
    // A whole number from -1000000 to 1000000, scaled by a power of ten from -6 to 6.
    const double shortDec =
        (static_cast<double>(rng() % 2000001) - 1000000.0) * std::pow(10.0, dec(rng));
    for (double v : {any, shortDec}) {
      ASSERT_EQ(DoubleText(v), HandGText(v, 15)) << v;
      const float f = static_cast<float>(v);
      ASSERT_EQ(SingleText(f), HandGText(static_cast<double>(f), 7)) << f;
    }
  }
  EXPECT_EQ(SingleText(1.5f, ","), "1,5");
  EXPECT_EQ(DoubleText(-2.5e-7, ","), "-2,5E-07");
}

TEST(RoundHalfEvenOnToChars, AgreesWithTheHandBuiltRounding) {
  std::mt19937_64 rng(19122026);
  std::uniform_int_distribution<int> decimals(1, 8);
  for (int n = 0; n < 60000; ++n) {
    const int d = decimals(rng);
    // An exact tie at d decimals: m / 2^(d+1) with m odd has exactly d+1
    // decimals, the last one a 5.
    const auto m = static_cast<std::int64_t>(rng() % 2000000) - 1000000;
    // For d = 2, m = 0 gives 1/8 = 0.125, halfway between 0.12 and 0.13. The odd factor stays
    // below 2^21 and the other is a power of two, so the product is exact.
    const double tie = static_cast<double>(2 * m + 1) * std::ldexp(1.0, -(d + 1));
    const double any = FromBits(rng());
    const double scaled = (static_cast<double>(rng() % 100000000) - 5e7) / 1e4;
    for (double v : {tie, any, scaled}) {
      const double want = HandRoundHalfEven(v, d);
      const double got = RoundHalfEven(v, d);
      // NaNs may differ in their bits, so two NaNs count as agreement.
      ASSERT_TRUE(SameDouble(got, want) || (std::isnan(got) && std::isnan(want)))
          << v << " at " << d << ": " << got << " vs " << want;
    }
  }
}

}  // namespace
}  // namespace torvel
