#pragma once
// The three forms of a unit cell and the position of a reflection.
//
// A cell is six single-precision values, elements 1..6 (0 unused):
//   direct cell      a, b, c (Angstrom), cos alpha, cos beta, cos gamma
//   reciprocal cell  a*, b*, c* (1/Angstrom), cos alpha*, cos beta*, cos gamma*
//   QCoef            A1..A6 of Q(h,k,l) = A1 h² + A2 k² + A3 l² + A4 k l + A5 h l + A6 h k
// with A1 = 25 a*², A4 = 50 b* c* cos alpha* and so on, so that Q = 25 / d².
#include <optional>

#include "shell/store.h"

namespace torvel {

using CellArray = Table<float, 6>;

enum class CellResult {
  Ok,
  NoVolume,     // a length not above 0, an angle of 0 or 180 degrees, or no volume
  NotFinite,    // an infinity or NaN among the values
  UnknownMode,  // a form other than those below
};

// What ConvertCell gives, coded as the conversion's classic modes 1 and 2.
enum class CellForm {
  OtherCell = 1,  // the reciprocal cell of a direct cell, or the direct cell of a reciprocal one
  QCoef = 2,      // QCoef of a reciprocal cell
};

// Whether OtherCell can convert this cell: finite values, lengths above 0,
// cosines strictly between -1 and 1, and
// 1 − ca² − cb² − cg² + 2·ca·cb·cg above 0.
CellResult CheckCell(const CellArray& cell);

// OtherCell: a direct cell to its reciprocal cell, or a reciprocal cell to
// its direct cell (the relations are their own inverse). QCoef: a
// reciprocal cell to QCoef. target is written only when the result is Ok.
CellResult ConvertCell(const CellArray& source, CellArray& target, CellForm form);

// Q of the triplet h k l.
float QValue(double h, double k, double l, const CellArray& QCoef);

// 2-theta in degrees of a reflection with this Q at wavelength lambda, or
// none when it lies beyond 180 degrees (sin theta above 1), or when Q is
// negative or either value is not finite.
std::optional<float> TwoThetaFromQ(float Q, float lambda);

}  // namespace torvel
