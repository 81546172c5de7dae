#pragma once
// In-place inversion of a small square matrix by Gauss-Jordan elimination
// with full pivoting, with its determinant.
//
// The matrix of order n lies column after column in A from index 1:
// element (row i, column j), both from 1, is A[n·(j − 1) + i]; A needs at
// least n² + 1 slots. L and M need n + 1 slots; after the call L[k] and M[k]
// hold the row and the column of the k-th pivot.
#include <span>

namespace torvel {

enum class InvertResult {
  Ok,         // A holds the inverse, D the determinant (±inf when only it overflowed)
  Singular,   // a pivot of exactly 0, or one within the relative tolerance
              // (below): D = 0, A partly reduced and not to be used
  NonFinite,  // an infinity or NaN in the matrix given (A untouched, D = 0) or
              // in the inverse (A not to be used)
  BadOrder,   // n < 1 or arrays too short: nothing done, D = 0
};

// relTol judges every pivot against the scale of the matrix given: a pivot
// found at (original) row r and column s whose magnitude is at most
// relTol·sqrt(|A(r,r)|·|A(s,s)|) counts as 0. For a symmetric positive
// (semi)definite matrix, such as a normal matrix, the ratio is the part of
// that parameter's curvature that the parameters already eliminated do not
// explain; it does not depend on the units of the parameters. relTol 0
// calls only an exact 0 singular.
//
// Single precision: every stored intermediate is rounded to float.
InvertResult InvertMatrix(std::span<float> A, int n, float& D, std::span<int> L,
                          std::span<int> M, double relTol = 0);
// The same elimination carried out in double precision.
InvertResult InvertMatrix(std::span<double> A, int n, double& D, std::span<int> L,
                          std::span<int> M, double relTol = 0);

// Relative pivot tolerances for normal matrices built and inverted in
// single and in double precision: well above the rounding noise that an
// exactly singular matrix leaves in its pivots, well below the pivots of
// any determined least-squares problem met in practice.
inline constexpr double kNormalPivotTolSingle = 1e-5;
inline constexpr double kNormalPivotTolDouble = 1e-11;

}  // namespace torvel
