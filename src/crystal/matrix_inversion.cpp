/*
 * One template carries out the elimination for both precisions; the two public overloads only fix
 * the type that elements and determinant are stored in. The input is checked before anything is
 * written. Each step then brings the largest remaining element to the diagonal and reduces the
 * whole matrix around it, so the inverse grows in the storage of the matrix. L and M keep where
 * each pivot was found, and a last pass reads them backwards to undo the interchanges.
 */
#include "crystal/matrix_inversion.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace torvel {
namespace {

template <class Real>
InvertResult Invert(std::span<Real> A, int n, Real& D, std::span<int> L, std::span<int> M,
                    double relTol) {
  if (n < 1 || A.size() < static_cast<std::size_t>(n) * n + 1 ||
      L.size() < static_cast<std::size_t>(n) + 1 || M.size() < static_cast<std::size_t>(n) + 1) {
    D = 0;
    return InvertResult::BadOrder;
  }
  const int nn = n * n;
  for (int q = 1; q <= nn; ++q)
    if (!std::isfinite(A[q])) {
      D = 0;
      return InvertResult::NonFinite;
    }
  // Element (row i, column j).
  auto at = [&](int i, int j) -> Real& { return A[n * (j - 1) + i]; };
  // The scale of each original row and column, and where each current row
  // and column came from (the interchanges move them).
  std::vector<double> diag(static_cast<std::size_t>(n) + 1);
  std::vector<int> rowOf(static_cast<std::size_t>(n) + 1), colOf(rowOf.size());
  for (int i = 1; i <= n; ++i) {
    diag[i] = std::fabs(static_cast<double>(at(i, i)));
    rowOf[i] = colOf[i] = i;
  }

  const Real big = static_cast<Real>(1e29f), spare = static_cast<Real>(1e28f);
  Real f1 = 1, f2 = 1;
  D = 1;
  for (int k = 1; k <= n; ++k) {
    const int kk = n * (k - 1) + k;
    Real pivot = A[kk];
    L[k] = k;
    M[k] = k;
    for (int j = k; j <= n; ++j)
      for (int i = k; i <= n; ++i) {
        const Real v = at(i, j);
        if (std::fabs(pivot) - std::fabs(v) < 0) {
          pivot = v;
          L[k] = i;
          M[k] = j;
        }
      }
    // Interchanges with negation keep the determinant's sign.
    const int r = L[k];
    // Rows (0, 2) and (3, 0) become (3, 0) and (0, -2): the pivots 3 and -2 multiply to the
    // determinant -6.
    if (r > k)
      for (int c = 1; c <= n; ++c) {
        const Real hold = -at(k, c);
        at(k, c) = at(r, c);
        at(r, c) = hold;
      }
    const int s = M[k];
    if (s > k)
      for (int c = 1; c <= n; ++c) {
        const Real hold = -at(c, k);
        at(c, k) = at(c, s);
        at(c, s) = hold;
      }
    // The scale must be read before the two swaps below, while rowOf[r] and colOf[s] still name
    // the pivot's original row and column. With original diagonal entries 4 and 9 it is 6, so a
    // tolerance of 1e-5 rejects a pivot of 6e-5 or less.
    const double scale = std::sqrt(diag[rowOf[r]] * diag[colOf[s]]);
    std::swap(rowOf[k], rowOf[r]);
    std::swap(colOf[k], colOf[s]);
    if (pivot == 0 || std::fabs(static_cast<double>(pivot)) <= relTol * scale) {
      D = 0;
      return InvertResult::Singular;
    }
    for (int i = 1; i <= n; ++i)
      if (i != k) at(i, k) = at(i, k) / -pivot;
    for (int i = 1; i <= n; ++i) {
      if (i == k) continue;
      const Real aik = at(i, k);
      for (int j = 1; j <= n; ++j)
        if (j != k) at(i, j) = aik * at(k, j) + at(i, j);
    }
    // Row k is divided only now, because the update above needs it undivided: column k already
    // carries the factor -1/pivot.
    for (int j = 1; j <= n; ++j)
      if (j != k) at(k, j) = at(k, j) / pivot;
    // The determinant in three factors, to put off an overflow.
    if (D > big && pivot > 1) {
      if (f1 <= spare)
        f1 = f1 * pivot;
      else
        f2 = f2 * pivot;
    } else {
      D = D * pivot;
    }
    A[kk] = static_cast<Real>(1.0 / static_cast<double>(pivot));
  }
  // Step n has a single candidate and so never interchanges, which lets the undoing start at n -
  // 1. A row swap in the matrix is a column swap in its inverse, so L moves columns here and M
  // moves rows.
  for (int k = n - 1; k >= 1; --k) {
    const int r = L[k];
    if (r > k)
      for (int c = 1; c <= n; ++c) {
        const Real hold = at(c, k);
        at(c, k) = -at(c, r);
        at(c, r) = hold;
      }
    const int s = M[k];
    if (s > k)
      for (int c = 1; c <= n; ++c) {
        const Real hold = at(k, c);
        at(k, c) = -at(s, c);
        at(s, c) = hold;
      }
  }
  D = f1 * D * f2;
  for (int q = 1; q <= nn; ++q)
    if (!std::isfinite(A[q])) return InvertResult::NonFinite;
  return InvertResult::Ok;
}

}  // namespace

InvertResult InvertMatrix(std::span<float> A, int n, float& D, std::span<int> L,
                          std::span<int> M, double relTol) {
  return Invert<float>(A, n, D, L, M, relTol);
}

InvertResult InvertMatrix(std::span<double> A, int n, double& D, std::span<int> L,
                          std::span<int> M, double relTol) {
  return Invert<double>(A, n, D, L, M, relTol);
}

}  // namespace torvel
