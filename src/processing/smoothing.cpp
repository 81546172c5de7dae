/*
 * Turns a typed answer into a filter length and runs that filter over a profile in place. The
 * smoothing slides a window w[1..L] of original values along y: each step writes the centre point,
 * drops the oldest value and loads the next one from ahead of the write position. The window ends
 * up on the last L points, where the high-end rows use it again.
 */
#include "processing/smoothing.h"

#include <array>
#include <cmath>

#include "shell/numtext.h"

namespace torvel {

int SmoothingLengthFromAnswer(std::string_view answer, std::string_view sep) {
  const std::optional<double> typed = ParseOneNumber(answer, sep);
  if (!typed) return -1;
  const float v = static_cast<float>(*typed);
  // The comparison is made after narrowing to float, so 5.00000001 still counts as 5 while 5.5
  // gives 0.
  if (v == 5.0f) return 5;
  if (v == 7.0f) return 7;
  if (v == 9.0f) return 9;
  return 0;
}

namespace {

template <std::size_t L>
double Weighted(const std::array<float, 10>& w, const std::array<int, L>& k) {
  double s = 0;
  for (std::size_t j = 0; j < L; ++j) s += static_cast<double>(k[j]) * w[j + 1];
  return s;
}

// Row weights of the low end; the high-end rows are these read backwards.
constexpr std::array<int, 5> k5p1{69, 4, -6, 4, -1};
constexpr std::array<int, 5> k5p2{2, 27, 12, -8, 2};
// The weights of a row add up to the divisor used with it, here -3+12+17+12-3 = 35, so a constant
// profile keeps its level. Change the two together.
constexpr std::array<int, 5> k5c{-3, 12, 17, 12, -3};
constexpr std::array<int, 7> k7p1{39, 8, -4, -4, 1, 4, -2};
constexpr std::array<int, 7> k7p2{8, 19, 16, 6, -4, -7, 4};
constexpr std::array<int, 7> k7p3{-4, 16, 19, 12, 2, -4, 1};
constexpr std::array<int, 7> k7c{-2, 3, 6, 7, 6, 3, -2};
constexpr std::array<int, 9> k9c{1, 8, 28, 56, 70, 56, 28, 8, 1};

template <std::size_t L>
constexpr std::array<int, L> Reversed(const std::array<int, L>& k) {
  std::array<int, L> r{};
  for (std::size_t j = 0; j < L; ++j) r[j] = k[L - 1 - j];
  return r;
}

Cell Single(double v) { return Cell(static_cast<float>(v)); }

}  // namespace

bool SmoothProfile(PointCells& y, int n, int L) {
  if (L != 5 && L != 7 && L != 9) return false;
  if (n < L || n > MaxPoints) return false;
  const int h = (L - 1) / 2;
  // Filled before anything is written, because the low-end rows overwrite y[1] to y[3] while later
  // rows still need the original values.
  std::array<float, 10> w{};  // W1..WL
  for (int j = 1; j <= L; ++j) w[j] = y[j].f();

  if (L == 5) {
    y[1] = Cell(Weighted(w, k5p1) * (1.0 / 70));
    y[2] = Cell(Weighted(w, k5p2) * (1.0 / 35));
  } else if (L == 7) {
    y[1] = Single(Weighted(w, k7p1) / 42);
    y[2] = Single(Weighted(w, k7p2) / 42);
    y[3] = Single(Weighted(w, k7p3) / 42);
  }
  for (int i = h + 1; i <= n - h; ++i) {
    if (L == 5) y[i] = Single(Weighted(w, k5c) / 35);
    else if (L == 7) y[i] = Single(Weighted(w, k7c) / 21);
    else y[i] = Single(Weighted(w, k9c) / 256);
    // Leaves before y[n + 1] would be loaded, and keeps w on points n-L+1..n for the rows below.
    if (i == n - h) break;
    for (int j = 1; j < L; ++j) w[j] = w[j + 1];
    w[L] = y[i + h + 1].f();  // still unsmoothed: ahead of every point written
  }
  if (L == 5) {
    y[n - 1] = Single(Weighted(w, Reversed(k5p2)) / 35);
    y[n] = Single(Weighted(w, Reversed(k5p1)) / 70);
  } else if (L == 7) {
    y[n - 2] = Single(Weighted(w, Reversed(k7p3)) / 42);
    y[n - 1] = Single(Weighted(w, Reversed(k7p2)) / 42);
    y[n] = Single(Weighted(w, Reversed(k7p1)) / 42);
  }
  return true;
}

}  // namespace torvel
