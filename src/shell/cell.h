#pragma once
// A numeric cell keeps one number together with the precision its writer
// gave it, because a number turned into text shows 7 significant digits for
// a single-precision value and 15 for a double.
#include <cstdint>

namespace torvel {

enum class Prec : std::uint8_t { Double, Single, Int16 };

struct Cell {
  double v = 0.0;
  Prec p = Prec::Double;

  constexpr Cell() = default;
  constexpr Cell(double d) : v(d), p(Prec::Double) {}
  constexpr Cell(float f) : v(static_cast<double>(f)), p(Prec::Single) {}
  constexpr Cell(int i) : v(static_cast<double>(i)), p(Prec::Int16) {}

  constexpr operator double() const { return v; }
  constexpr float f() const { return static_cast<float>(v); }
};

// Text of a cell: single values with 7 significant digits, doubles with 15,
// integers as integers (see numtext.h).
}  // namespace torvel
