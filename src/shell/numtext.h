#pragma once
// Numbers to text and back, and fixed-width column helpers.
//
// Text is built with "." and the system's separator is put in by the caller
// that needs it (pass Ui::decimalSeparator()). Parsing never depends on the
// C library's locale.
#include <optional>
#include <string>
#include <string_view>

#include "shell/cell.h"

namespace torvel {

// The line end of every multi-line text the program builds: files, list
// boxes and reports.
inline constexpr const char* kCrLf = "\r\n";

// No leading blank, "-" when negative, no separator for a whole value, no
// trailing zeros, 7 significant digits for a single and 15 for a double,
// exponent form ("1E-05", "1.234568E+07") for very small or large values.
std::string SingleText(float v, std::string_view sep = ".");
std::string DoubleText(double v, std::string_view sep = ".");
std::string IntText(long long v);
std::string CellText(const Cell& c, std::string_view sep = ".");

// Round half to even at `decimals` decimals (on the exact binary value).
double RoundHalfEven(double v, int decimals = 0);
// v rounded half to even to `decimals`, then as the text of a single
// (7 significant digits) or of a double (15).
std::string RoundedSingleText(double v, int decimals, std::string_view sep = ".");
std::string RoundedDoubleText(double v, int decimals, std::string_view sep = ".");
// The shortest text that reads back as the same single value ("." and the
// exponent form of std::to_chars, "1e-09"): the last resort of a file header
// value that no number of decimals gives back.
std::string RoundTripSingleText(float v);

// The leading numeric part of a text ("." decimal point; sign, digits with at
// most one point, optional exponent); 0 when there is none.
double LeadingValue(std::string_view text);
// A number typed into a screen box: accepts "." and the system separator as
// the decimal point. Empty when the text holds no number at all.
std::optional<double> ParseBoxNumber(std::string_view text, std::string_view sep);
// One number typed by the user into a box or an input box: blanks around it,
// an optional sign, digits with at most one decimal point, an optional
// exponent. The decimal point is ".", the system separator `sep`, or a single
// comma between two digits whatever the system ("1,5406" is 1.5406 on a "."
// system too). Empty for any other text: nothing, two numbers, a separator
// used twice, trailing text, a value beyond double range.
std::optional<double> ParseOneNumber(std::string_view text, std::string_view sep);

// The value's last non-blank character ends in column n; keeps n characters.
void RightJustify(std::string& text, int n);
// Moves a value so that its decimal point falls in column w - d; keeps w
// characters. `sep` is the separator the value was written with.
void AlignDecimal(std::string& text, int w, int d, std::string_view sep = ".");

}  // namespace torvel
