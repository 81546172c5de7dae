#include "fitting/marquardt.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <utility>

#include "fitting/peak_model.h"

namespace torvel {
namespace {

// FitList(1..NFit) names distinct parameters within 1..FitMA.
bool IsPartialPermutation(const FitIndexList& list, int nfit, int ma) {
  if (nfit < 0 || nfit > ma) return false;
  std::array<bool, FitVectorSize + 1> seen{};
  for (int j = 1; j <= nfit; ++j) {
    const int v = list[j];
    if (v < 1 || v > ma || seen[v]) return false;
    seen[v] = true;
  }
  return true;
}

// The parameters the model reads are all finite.
bool UsedParamsFinite(const FitState& fit, const FitVector& p) {
  const int n = std::clamp<int>(fit.NFitPeaks, 0, MaxFitPeaks);
  for (int q = 1; q <= 6 * n; ++q)
    if (!std::isfinite(p[q])) return false;
  if (fit.BkgIsPolynomial) {
    for (int q = FitBkgA; q <= FitBkgD; ++q)
      if (!std::isfinite(p[q])) return false;
  } else if (!std::isfinite(p[FitBkgScale])) {
    return false;
  }
  return true;
}

bool EquationsFinite(const FitMatrix& a, const FitVector& b, int n, float chisq) {
  if (!std::isfinite(chisq)) return false;
  for (int j = 1; j <= n; ++j) {
    if (!std::isfinite(b[j])) return false;
    for (int k = 1; k <= n; ++k)
      if (!std::isfinite(a(j, k))) return false;
  }
  return true;
}

float ClampLambda(double lambda) {
  if (std::isnan(lambda)) return FitLambdaMax;
  return static_cast<float>(std::clamp<double>(lambda, FitLambdaMin, FitLambdaMax));
}

}  // namespace

void FitNormalEquations(const FitState& fit, int NData, const FitVector& p, int /*FitMA*/,
                        const FitIndexList& FitList, int NFit, FitMatrix& alpha,
                        FitVector& beta, int /*FitNCA*/, float& chisq) {
  NFit = std::clamp(NFit, 0, FitVectorSize);
  NData = std::clamp(NData, 0, MaxPoints);
  for (int j = 1; j <= NFit; ++j) {
    float* row = alpha.row(j);
    for (int k = 1; k <= j; ++k) row[k] = 0.0f;
    beta[j] = 0.0f;
  }
  chisq = 0.0f;

  // Position of each parameter in the refined list, 0 for a fixed one.
  std::array<int, FitVectorSize + 1> pos{};
  for (int j = 1; j <= NFit; ++j)
    if (FitList[j] >= 1 && FitList[j] <= FitVectorSize) pos[FitList[j]] = j;

  // A peak acting at a point has derivatives other than 0 only for its
  // position, its height and the width and eta of the side the point lies
  // on; a peak that does not act has none. Terms of 0 leave every sum as it
  // is, so each point takes part only with those entries of its acting
  // peaks and of the background, as far as they are refined. The lists are
  // kept in ascending order of position in the refined list.
  struct Entry {
    int slot, pos;
  };
  struct List {
    std::array<Entry, 4> e{};
    int n = 0;
    void add(int slot, int p) {
      if (p == 0) return;
      int at = n++;
      while (at > 0 && e[at - 1].pos > p) {
        e[at] = e[at - 1];
        --at;
      }
      e[at] = {slot, p};
    }
  };
  std::array<std::array<List, 2>, MaxFitPeaks> sides{};
  const int npeaks = std::clamp<int>(fit.NFitPeaks, 0, MaxFitPeaks);
  for (int k = 0; k < npeaks; ++k) {
    const int b = 6 * k;
    for (int side = 0; side < 2; ++side) {
      List& l = sides[k][side];
      for (int q : {b + 1, b + 2, b + 3 + side, b + 5 + side}) l.add(q, pos[q]);
    }
  }
  List bkg;
  if (fit.BkgIsPolynomial) {
    for (int q = FitBkgA; q <= FitBkgD; ++q) bkg.add(q, pos[q]);
  } else {
    bkg.add(FitBkgScale, pos[FitBkgScale]);
  }

  const PeakModelPass model(fit, p.data());
  FitVector deriv{};
  std::array<int, 4 * MaxFitPeaks + 4> nzPos{};
  std::array<float, 4 * MaxFitPeaks + 4> nzVal{};
  for (int i = 1; i <= NData; ++i) {
    float value = 0.0f;
    std::uint32_t right = 0;
    std::uint32_t acted = model.Eval(i, value, deriv.data(), &right);
    int nnz = 0;
    bool sorted = true;
    auto take = [&](const List& l) {
      for (int q = 0; q < l.n; ++q) {
        const Entry& e = l.e[q];
        if (nnz > 0 && nzPos[nnz - 1] > e.pos) sorted = false;
        nzPos[nnz] = e.pos;
        nzVal[nnz] = deriv[e.slot];
        ++nnz;
      }
    };
    while (acted != 0) {
      const int k = std::countr_zero(acted);
      acted &= acted - 1;
      take(sides[k][(right >> k) & 1u]);
    }
    take(bkg);
    if (!sorted) {
      for (int a = 1; a < nnz; ++a) {
        const int pa = nzPos[a];
        const float va = nzVal[a];
        int at = a;
        while (at > 0 && nzPos[at - 1] > pa) {
          nzPos[at] = nzPos[at - 1];
          nzVal[at] = nzVal[at - 1];
          --at;
        }
        nzPos[at] = pa;
        nzVal[at] = va;
      }
    }

    const float dy = fit.FitY[i] - value;
    for (int a = 0; a < nnz; ++a) {
      const float wa = nzVal[a];
      float* row = alpha.row(nzPos[a]);
      for (int b = 0; b <= a; ++b) row[nzPos[b]] += wa * nzVal[b];
      beta[nzPos[a]] += dy * wa;
    }
    chisq += dy * dy;
  }
  for (int j = 2; j <= NFit; ++j)
    for (int k = 1; k < j; ++k) alpha(k, j) = alpha(j, k);
}

GaussJordanResult GaussJordanSolve(FitMatrix& a, FitVector& b, int n,
                                   GaussJordanPivots* pivots) {
  n = std::clamp(n, 0, FitVectorSize);
  if (!EquationsFinite(a, b, n, 0.0f)) return GaussJordanResult::NonFinite;

  // The scale of each row and column as given: a pivot is judged against
  // the curvature its parameter had before the elimination.
  std::array<double, FitVectorSize + 1> diag{};
  for (int j = 1; j <= n; ++j) diag[j] = std::fabs(static_cast<double>(a(j, j)));
  std::array<int, FitVectorSize + 1> ipiv{}, indxr{}, indxc{};
  std::array<int, FitVectorSize + 1> open{};  // indices whose use count is 0
  std::array<std::uint32_t, FitVectorSize + 1> colOpen{};  // all ones for those
  int irow = 0, icol = 0;

  for (int i = 1; i <= n; ++i) {
    // Rows and columns still open are the indices with use count 0; a use
    // count above 1 cannot arise from a pivot taken among them, but is
    // tested as the elimination requires.
    int nopen = 0;
    for (int j = 1; j <= n; ++j) {
      if (ipiv[j] > 1) return GaussJordanResult::Singular;
      colOpen[j] = ipiv[j] == 0 ? 0xffffffffu : 0u;
      if (ipiv[j] == 0) open[nopen++] = j;
    }
    // The largest magnitude among the open rows and columns; with the test
    // "at least as large" met row by row, column by column, the last of
    // equal largest candidates is the pivot. Magnitudes of finite floats
    // order as their bit patterns, which lets the search run on integers.
    std::uint32_t big = 0;
    for (int oj = 0; oj < nopen; ++oj) {
      const float* row = a.row(open[oj]);
      for (int k = 1; k <= n; ++k) {
        const std::uint32_t m = std::bit_cast<std::uint32_t>(row[k]) & 0x7fffffffu & colOpen[k];
        big = m > big ? m : big;
      }
    }
    bool found = false;
    for (int oj = nopen - 1; oj >= 0 && !found; --oj) {
      const float* row = a.row(open[oj]);
      for (int ok = nopen - 1; ok >= 0; --ok) {
        if ((std::bit_cast<std::uint32_t>(row[open[ok]]) & 0x7fffffffu) == big) {
          irow = open[oj];
          icol = open[ok];
          found = true;
          break;
        }
      }
    }
    if (!found) return GaussJordanResult::Singular;
    ++ipiv[icol];
    if (irow != icol) {
      float* r1 = a.row(irow);
      float* r2 = a.row(icol);
      for (int l = 1; l <= n; ++l) std::swap(r1[l], r2[l]);
      std::swap(b[irow], b[icol]);
    }
    indxr[i] = irow;
    indxc[i] = icol;
    if (pivots) {
      pivots->row[i] = irow;
      pivots->col[i] = icol;
    }
    // After the interchange the pivot row holds what row irow held; the
    // interchanges of earlier steps moved whole rows the same way, so the
    // pivot's own column and row keep their original scales.
    const double scale = std::sqrt(diag[irow] * diag[icol]);
    if (a(icol, icol) == 0.0f ||
        std::fabs(static_cast<double>(a(icol, icol))) <= kFitPivotTol * scale)
      return GaussJordanResult::Singular;
    float* prow = a.row(icol);
    const float pivinv = 1.0f / prow[icol];
    prow[icol] = 1.0f;
    for (int l = 1; l <= n; ++l) prow[l] *= pivinv;
    b[icol] *= pivinv;
    for (int ll = 1; ll <= n; ++ll) {
      if (ll == icol) continue;
      float* row = a.row(ll);
      const float dum = row[icol];
      // A row with 0 in the pivot column is left exactly as it is.
      if (dum == 0.0f) continue;
      row[icol] = 0.0f;
      for (int l = 1; l <= n; ++l) row[l] -= prow[l] * dum;
      b[ll] -= b[icol] * dum;
    }
  }
  for (int l = n; l >= 1; --l) {
    if (indxr[l] != indxc[l]) {
      const int c1 = indxr[l], c2 = indxc[l];
      for (int k = 1; k <= n; ++k) std::swap(a(k, c1), a(k, c2));
    }
  }
  if (!EquationsFinite(a, b, n, 0.0f)) return GaussJordanResult::NonFinite;
  return GaussJordanResult::Ok;
}

void FitSortCovariance(FitMatrix& c, int /*FitNCA*/, int FitMA, const FitIndexList& L,
                       int NFit) {
  const int m = std::clamp(FitMA, 0, FitVectorSize);
  const int f = std::clamp(NFit, 0, m);
  for (int j = 1; j < m; ++j)
    for (int i = j + 1; i <= m; ++i) c(i, j) = 0.0f;
  for (int i = 1; i < f; ++i)
    for (int j = i + 1; j <= f; ++j) {
      if (L[j] > L[i])
        c(L[j], L[i]) = c(i, j);
      else
        c(L[i], L[j]) = c(i, j);
    }
  if (m >= 1) {
    const float swap = c(1, 1);
    for (int j = 1; j <= m; ++j) {
      c(1, j) = c(j, j);
      c(j, j) = 0.0f;
    }
    if (f >= 1) {
      c(L[1], L[1]) = swap;
      for (int j = 2; j <= f; ++j) c(L[j], L[j]) = c(1, j);
    }
  }
  for (int j = 2; j <= m; ++j)
    for (int i = 1; i < j; ++i) c(i, j) = c(j, i);
}

FitStepResult FitMarquardtStep(FitState& fit, int NData, int FitMA, FitMatrix& FitCovar,
                               FitMatrix& FitAlpha, FitVector& FitBeta, int FitNCA,
                               float& FitChiSq, float& FitLambda) {
  NData = std::clamp(NData, 0, MaxPoints);
  if (FitMA < FitParamCount || FitMA > FitVectorSize) {
    return FitStepResult::ImproperPermutation;
  }
  const int nfit = fit.NFit;

  if (FitLambda < 0.0f) {
    // Append every parameter that is not refined, in ascending order.
    int kk = nfit + 1;
    for (int j = 1; j <= FitMA; ++j) {
      int ihit = 0;
      for (int k = 1; k <= std::min(nfit, FitVectorSize); ++k)
        if (fit.FitList[k] == j) ++ihit;
      if (ihit == 0) {
        if (kk >= 1 && kk <= FitVectorSize) fit.FitList[kk] = j;
        ++kk;
      } else if (ihit > 1) {
        return FitStepResult::ImproperPermutation;
      }
    }
    if (kk != FitMA + 1 || !IsPartialPermutation(fit.FitList, nfit, FitMA)) {
      return FitStepResult::ImproperPermutation;
    }
    if (!UsedParamsFinite(fit, fit.FitParam)) return FitStepResult::NonFinite;
    const float before = FitLambda;
    FitLambda = 0.001f;
    FitNormalEquations(fit, NData, fit.FitParam, FitMA, fit.FitList, nfit, FitAlpha, FitBeta,
                       FitNCA, FitChiSq);
    if (!EquationsFinite(FitAlpha, FitBeta, nfit, FitChiSq)) {
      FitLambda = before;  // not initialised
      return FitStepResult::NonFinite;
    }
    fit.ChiSqPrev = FitChiSq;
  } else if (!IsPartialPermutation(fit.FitList, nfit, FitMA)) {
    return FitStepResult::ImproperPermutation;
  }

  FitVector inc{};
  for (int j = 1; j <= nfit; ++j) {
    const float* src = FitAlpha.row(j);
    float* dst = FitCovar.row(j);
    for (int k = 1; k <= nfit; ++k) dst[k] = src[k];
    FitCovar(j, j) = static_cast<float>(static_cast<double>(FitAlpha(j, j)) *
                                        (1.0 + static_cast<double>(FitLambda)));
    inc[j] = FitBeta[j];
  }
  const GaussJordanResult solved = GaussJordanSolve(FitCovar, inc, nfit);

  if (FitLambda == 0.0f) {
    // Final pass: the covariance and the fitted profile; nothing moves.
    if (solved == GaussJordanResult::Ok) {
      FitSortCovariance(FitCovar, FitNCA, FitMA, fit.FitList, nfit);
    } else {
      for (int j = 1; j <= FitMA; ++j)
        for (int k = 1; k <= FitMA; ++k) FitCovar(j, k) = 0.0f;
    }
    const PeakModelPass model(fit, fit.FitParam.data());
    FitVector deriv{};
    for (int i = 1; i <= NData; ++i) {
      float value = 0.0f;
      model.Eval(i, value, deriv.data());
      fit.FitYCalc[i] = value;
    }
    if (solved == GaussJordanResult::Singular) return FitStepResult::SingularMatrix;
    if (solved == GaussJordanResult::NonFinite) return FitStepResult::NonFinite;
    return FitStepResult::FinalPass;
  }

  auto reject = [&](FitStepResult why) {
    FitLambda = ClampLambda(static_cast<double>(FitLambda) * 10.0);
    FitChiSq = fit.ChiSqPrev;
    return why;
  };
  if (solved == GaussJordanResult::Singular) {
    // No step can be taken from an unsolved system: nothing changes.
    FitChiSq = fit.ChiSqPrev;
    return FitStepResult::SingularMatrix;
  }
  if (solved == GaussJordanResult::NonFinite) return reject(FitStepResult::NonFinite);

  FitVector trial = fit.FitParam;
  for (int j = 1; j <= nfit; ++j) {
    const int q = fit.FitList[j];
    trial[q] = fit.FitParam[q] + inc[j];
  }
  if (!UsedParamsFinite(fit, trial)) return reject(FitStepResult::NonFinite);

  FitNormalEquations(fit, NData, trial, FitMA, fit.FitList, nfit, FitCovar, inc, FitNCA,
                     FitChiSq);
  if (!EquationsFinite(FitCovar, inc, nfit, FitChiSq)) return reject(FitStepResult::NonFinite);

  if (FitChiSq < fit.ChiSqPrev) {
    FitLambda = ClampLambda(static_cast<double>(FitLambda) * 0.1);
    fit.ChiSqPrev = FitChiSq;
    for (int j = 1; j <= nfit; ++j) {
      const float* src = FitCovar.row(j);
      float* dst = FitAlpha.row(j);
      for (int k = 1; k <= nfit; ++k) dst[k] = src[k];
      FitBeta[j] = inc[j];
      const int q = fit.FitList[j];
      fit.FitParam[q] = trial[q];
    }
    return FitStepResult::Accepted;
  }
  return reject(FitStepResult::Rejected);
}

FitStepResult FitMarquardtStep(FitState& fit, FitEngineState& e, int NData) {
  return FitMarquardtStep(fit, NData, e.FitMA, e.FitCovar, e.FitAlpha, e.FitBeta, e.FitNCA,
                          e.FitChiSq, e.FitLambda);
}

}  // namespace torvel
