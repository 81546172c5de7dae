/*
 * Checks the number texts, the rounding and the number reading against tables of worked values.
 * Singles are written in 7 significant digits and doubles in 15, and rounding goes by the exact
 * binary value rather than by the decimal text in the source. LeadingValue takes what it can from
 * the front of a text and falls back to 0, while ParseBoxNumber and ParseOneNumber return an empty
 * optional for text they refuse. The field functions change their string in place, so those tests
 * work on a copy of the row. The locale test changes process-wide state and has to put it back
 * before it ends.
 */
#include "shell/numtext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <clocale>
#include <string>
#include <utility>
#include <vector>

namespace torvel {
namespace {

// One value with its text under the default point and under a comma. The value is kept as a
// double, so the test for singles narrows it itself.
struct TextCase {
  double v;
  const char* dot;
  const char* comma;
};

// Expected texts: C's %.7G / %.15G in the "C" locale
// (tests/oracles/number_text.py), with the separator swapped by hand for the comma column.
TEST(NumberText, SingleSevenDigits) {
  const std::vector<TextCase> cases = {
      {0.02, "0.02", "0,02"},
      {1.54056, "1.54056", "1,54056"},
      {1e-05, "1E-05", "1E-05"},
      {1.5e-05, "1.5E-05", "1,5E-05"},
      {12345678, "1.234568E+07", "1,234568E+07"},
      {1234567, "1234567", "1234567"},
      {1234567.5, "1234568", "1234568"},  // exact tie: to even
      {100, "100", "100"},
      {-0.5, "-0.5", "-0,5"},
      {0.0001, "0.0001", "0,0001"},          // exponent -4: still fixed
      {0.00012345, "0.00012345", "0,00012345"},
      {3e38, "3E+38", "3E+38"},
      {-1.25e-20, "-1.25E-20", "-1,25E-20"},
      {10.02, "10.02", "10,02"},
      {0, "0", "0"},
      {-0.0, "0", "0"},
  };
  for (const auto& c : cases) {
    // The narrowing loses nothing where a row depends on it: 1234567.5 fits in a single's 24 bits,
    // so it is a real tie and goes to the even 1234568.
    float f = static_cast<float>(c.v);
    EXPECT_EQ(SingleText(f), c.dot) << c.v;
    EXPECT_EQ(SingleText(f, ","), c.comma) << c.v;
  }
}

// Fifteen digits show what a single really holds: 0.02f lies slightly below 0.02, which 7 digits
// round away and 15 do not.
TEST(NumberText, DoubleFifteenDigits) {
  const std::vector<TextCase> cases = {
      // Single values shown as doubles: the digits the single value really has.
      {static_cast<double>(0.02f), "0.0199999995529652", "0,0199999995529652"},
      {static_cast<double>(1.54056f), "1.54056000709534", "1,54056000709534"},
      {static_cast<double>(10.02f), "10.0200004577637", "10,0200004577637"},
      {0.1, "0.1", "0,1"},
      {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
      {123456789012345678.0, "1.23456789012346E+17", "1,23456789012346E+17"},
      {999999999999999.0, "999999999999999", "999999999999999"},
      {1e100, "1E+100", "1E+100"},
      {-2.5e-7, "-2.5E-07", "-2,5E-07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DoubleText(c.v), c.dot) << c.v;
    EXPECT_EQ(DoubleText(c.v, ","), c.comma) << c.v;
  }
}

// A cell's text follows the type it was made from: 0.02f reads 0.02 as a single but
// 0.0199999995529652 once widened to a double. A default-made cell reads 0.
TEST(NumberText, CellsKeepTheirWritersPrecision) {
  EXPECT_EQ(CellText(Cell(0.02f)), "0.02");
  EXPECT_EQ(CellText(Cell(0.02f), ","), "0,02");
  EXPECT_EQ(CellText(Cell(static_cast<double>(0.02f))), "0.0199999995529652");
  EXPECT_EQ(CellText(Cell(3)), "3");
  EXPECT_EQ(CellText(Cell(-512)), "-512");
  EXPECT_EQ(CellText(Cell()), "0");
  EXPECT_EQ(IntText(-32768), "-32768");
}

// The C library's numeric locale must not leak into text or parsing: Qt
// switches LC_NUMERIC to the user's locale.
TEST(NumberText, IndependentOfTheCLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The string setlocale returns may be overwritten by a later call, so the old name is copied
  // before the locale changes.
  std::string saved = old ? old : "C";
  // Systems spell this locale in different ways, so both names are tried. If both fail, the locale
  // has not changed and the skip has nothing to restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
    GTEST_SKIP() << "no de_DE locale on this system";
  EXPECT_EQ(SingleText(0.8f), "0.8");
  EXPECT_EQ(DoubleText(2.75), "2.75");
  // A reader that followed the German locale would stop at the point and give 1.
  EXPECT_EQ(LeadingValue("1.5"), 1.5);
  EXPECT_EQ(RoundHalfEven(2.675, 2), 2.67);
  // The checks above are EXPECT, not ASSERT, so a failing one still reaches this restore and later
  // tests keep their locale.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(RoundHalfEven, OnTheExactBinaryValue) {
  // Expected: Python's round(), which rounds the exact binary value.
  struct Case {
    double v;
    int d;
    double r;
  };
  // Only 0.5 to 3.5, 99.5, -2.5, 0.125 and the two 0.375 rows are exact ties. 2.675 is stored
  // slightly below its tie and goes down to 2.67; 0.45 is stored slightly above and goes up to
  // 0.5.
  const std::vector<Case> cases = {
      {0.5, 0, 0},       {1.5, 0, 2},       {2.5, 0, 2},     {3.5, 0, 4},
      {-2.5, 0, -2},     {99.5, 0, 100},    {0.125, 2, 0.12}, {0.375, 2, 0.38},
      {2.675, 2, 2.67},  {1.005, 2, 1.0},   {0.45, 1, 0.5},   {9.96, 1, 10.0},
      {9.995, 2, 9.99},  {-0.375, 2, -0.38}, {12.3456, 3, 12.346}, {1e20, 2, 1e20},
      {0.0, 3, 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.v, c.d), c.r) << c.v << " at " << c.d;
}

// Rounded first, then written with 7 (single) or 15 (double) significant
// digits: 123456.79 as a single is 123456.7890625, "123456.8" in 7 digits.
TEST(RoundedText, RoundsThenWritesInTheNamedPrecision) {
  struct Case {
    double v;
    int d;
    const char* single;
    const char* dbl;
  };
  // Rounding 1.23456789 to 8 decimals changes nothing, yet the single text still cuts it to
  // 1.234568. The last row rounds to zero, and its text must not keep the minus sign.
  const std::vector<Case> cases = {
      {static_cast<double>(10.02f), 3, "10.02", "10.02"},
      {123456.789, 2, "123456.8", "123456.79"},
      {1.23456789, 8, "1.234568", "1.23456789"},
      {2.675, 2, "2.67", "2.67"},
      {-0.0004, 3, "0", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundedSingleText(c.v, c.d), c.single) << c.v;
    EXPECT_EQ(RoundedDoubleText(c.v, c.d), c.dbl) << c.v;
  }
  // 1.5406 goes down to 1.54 at 2 decimals and up to 1.541 at 3.
  EXPECT_EQ(RoundedSingleText(1.5406, 2, ","), "1,54");
  EXPECT_EQ(RoundedDoubleText(1.5406, 3, ","), "1,541");
}

// The last resort of a header value: always ".", and the text gives back the
// very same single (1.0000001f needs 8 digits, more than SingleText writes).
TEST(RoundTripSingleText, ReadsBackAsTheSameSingle) {
  // These texts have a lower-case e, where SingleText writes a capital E.
  const std::vector<std::pair<float, const char*>> cases = {
      {0.1f, "0.1"}, {3e-10f, "3e-10"}, {1.0000001f, "1.0000001"}, {-2.5e12f, "-2.5e+12"}};
  for (const auto& [v, text] : cases) {
    EXPECT_EQ(RoundTripSingleText(v), text);
    float back = 0;
    const std::string t = RoundTripSingleText(v);
    // Read straight into a float: going through a double could round twice and hide a wrong digit.
    // std::from_chars also ignores the locale.
    std::from_chars(t.data(), t.data() + t.size(), back);
    EXPECT_EQ(back, v) << t;
  }
}

TEST(LeadingValue, TakesTheLeadingNumber) {
  struct Case {
    const char* text;
    double v;
  };
  // Reading stops at the first character that cannot continue the number: a second point, a comma,
  // a second sign. An exponent without digits is dropped, so "1e+" is 1, and a text without a
  // leading number is 0. Zero digits stay 0 however large the exponent.
  const std::vector<Case> cases = {
      {"12.5abc", 12.5}, {"  -3", -3},    {"abc", 0},       {"1.2.3", 1.2},
      {"1e3x", 1000},    {"1e", 1},       {"1e+", 1},       {".5", 0.5},
      {"+.5", 0.5},      {"-", 0},        {".", 0},         {"", 0},
      {"12,5", 12},      {"+-3", 0},      {"3-4", 3},       {"1e-999", 0},
      {"0.000e999", 0},  {"0012e2", 1200}, {"-0.25E+1", -2.5},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingValue(c.text), c.v) << c.text;
  // Overflow gives the largest finite double with the sign of the text, not infinity.
  EXPECT_EQ(LeadingValue("1e999"), DBL_MAX);
  EXPECT_EQ(LeadingValue("-1e999"), -DBL_MAX);
  // Size is judged on the whole value, not on the exponent alone: this is 1e395, too large, and
  // the next is 1e-395, too small for even a subnormal.
  EXPECT_EQ(LeadingValue("0.00001e400"), DBL_MAX);
  EXPECT_EQ(LeadingValue("100000e-400"), 0.0);
}

TEST(ParseBoxNumber, AcceptsPointAndSystemSeparator) {
  struct Case {
    const char* text;
    const char* sep;
    // Empty means refused, which a caller can tell from a typed 0.
    std::optional<double> v;
  };
  // The point is accepted beside a comma separator, and blanks around the number are ignored. A
  // text without a digit in its mantissa is refused, where LeadingValue would give 0.
  const std::vector<Case> cases = {
      {"0.5", ".", 0.5},      {"0,5", ",", 0.5},   {"0.5", ",", 0.5},
      {"-1,25E2", ",", -125}, {" 12 ", ",", 12},   {",5", ",", 0.5},
      {"abc", ".", std::nullopt}, {"", ",", std::nullopt}, {"-", ".", std::nullopt},
      {".", ".", std::nullopt},   {"-.", ",", std::nullopt}, {"E5", ".", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseBoxNumber(c.text, c.sep), c.v) << c.text << " " << c.sep;
}

// A typed number is one number: a single comma between digits is the point
// on every system, and any text that is not exactly one number is refused.
TEST(ParseOneNumber, OneNumberWhateverTheSystem) {
  struct Case {
    const char* text;
    const char* sep;
    std::optional<double> v;
  };
  // A comma between digits works under either separator, but a leading comma needs "," as the
  // separator: ",5" is 0.5 there and refused under ".". Mixed point and comma is refused, as are
  // inf, nan and hexadecimal, which strtod would take. Overflow is refused too, not held at the
  // largest double.
  const std::vector<Case> cases = {
      {"1,5406", ".", 1.5406}, {"1,5406", ",", 1.5406}, {"1.5406", ",", 1.5406},
      {" 0,5 ", ".", 0.5},     {"-2,5E-1", ".", -0.25}, {"+3", ".", 3},
      {".5", ".", 0.5},        {",5", ",", 0.5},        {"1e3", ".", 1000},
      {"1e-400", ".", std::nullopt},  // would read as 0
      {"1e400", ".", std::nullopt},   {",5", ".", std::nullopt},
      {"5,", ".", std::nullopt},      {"1,2,3", ".", std::nullopt},
      {"1.234,5", ",", std::nullopt}, {"1,2.5", ".", std::nullopt},
      {"1 2", ".", std::nullopt},     {"1.5abc", ".", std::nullopt},
      {"abc", ".", std::nullopt},     {"", ".", std::nullopt},
      {"  ", ",", std::nullopt},      {"-", ".", std::nullopt},
      {"1e", ".", std::nullopt},      {"inf", ".", std::nullopt},
      {"nan", ".", std::nullopt},     {"0x10", ".", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseOneNumber(c.text, c.sep), c.v) << c.text << " " << c.sep;
}

// A field's text before and after the call, its width w and its decimals d. The right-justify rows
// leave d at 0, since that function takes no decimals.
struct FieldCase {
  std::string in;
  int w;
  int d;
  std::string out;
};

TEST(RightJustify, MovesTheValueToTheFieldsEnd) {
  // Expected: tests/oracles/number_text.py (n = 8).
  const std::vector<FieldCase> cases = {
      {"12.5    ", 8, 0, "    12.5"}, {"12345678", 8, 0, "12345678"},
      {"1 2     ", 8, 0, "     1 2"}, {"        ", 8, 0, "        "},
      {"7", 8, 0, "       7"},        {"-0,5    ", 8, 0, "    -0,5"},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    // Only trailing blanks move to the front, so the blank inside "1 2" stays. A text shorter than
    // the field, such as "7", is also filled up to the width.
    RightJustify(t, c.w);
    EXPECT_EQ(t, c.out) << "[" << c.in << "]";
  }
}

TEST(AlignDecimal, PutsThePointInColumnWMinusD) {
  // Expected: tests/oracles/number_text.py; [12345678] is the full-width
  // integer, which stays as it is.
  const std::vector<FieldCase> cases = {
      {"12.345  ", 8, 3, "  12.345"},   {"7       ", 8, 3, "   7    "},
      {"123456.7", 8, 3, "123456.7"},   {"-0.5    ", 8, 3, "  -0.5  "},
      {"1234.5    ", 10, 2, "   1234.5 "}, {"0.25    ", 8, 2, "    0.25"},
      {"12,345  ", 8, 3, "12,345  "},   {"12345678", 8, 3, "12345678"},
      {"        ", 8, 3, "        "},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    // For w = 8 and d = 3 the point goes to column 5, counted from 1: "12.345  " becomes "
    // 12.345". A number without a point ends in the column before it, so 7 lands in column 4.
    // "123456.7" has no room to move and stays, and a comma is not taken for the point by default,
    // so "12,345  " stays too.
    AlignDecimal(t, c.w, c.d);
    EXPECT_EQ(t, c.out) << "[" << c.in << "]";
  }
}

TEST(AlignDecimal, AlignsOnTheSeparatorTheValueWasWrittenWith) {
  const std::vector<FieldCase> cases = {
      {"12,345  ", 8, 3, "  12,345"}, {"-0,5    ", 8, 3, "  -0,5  "},
      {"7       ", 8, 3, "   7    "}, {"1234,5    ", 10, 2, "   1234,5 "},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    AlignDecimal(t, c.w, c.d, ",");
    EXPECT_EQ(t, c.out) << "[" << c.in << "]";
  }
  // The same column lines up under both separators.
  std::string a = "12.345  ", b = "12,345  ";
  // Both calls put the separator in column 5, index 4 of the string.
  AlignDecimal(a, 8, 3, ".");
  AlignDecimal(b, 8, 3, ",");
  EXPECT_EQ(a.find('.'), b.find(','));
}

}  // namespace
}  // namespace torvel
