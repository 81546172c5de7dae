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
  Singular,   // a pivot of exactly 0: D = 0, A partly reduced and not to be used
  NonFinite,  // an infinity or NaN in the matrix given (A untouched, D = 0) or
              // in the inverse (A not to be used)
  BadOrder,   // n < 1 or arrays too short: nothing done, D = 0
};

// Single precision: every stored intermediate is rounded to float.
InvertResult InvertMatrix(std::span<float> A, int n, float& D, std::span<int> L,
                          std::span<int> M);
// The same elimination carried out in double precision.
InvertResult InvertMatrix(std::span<double> A, int n, double& D, std::span<int> L,
                          std::span<int> M);

}  // namespace torvel
