#pragma once
// The least-squares engine of the peak fit: Levenberg-Marquardt steps with
// Gauss-Jordan elimination and covariance sorting, in single precision, on
// the parameters that FitList(1..NFit) names. Every fit point counts once.
// The engine shows nothing: it returns what it did, and the fit that called
// it tells the user (TellFitStepResult in fitting/peak_fit.h).
#include "fitting/fit_state.h"

namespace torvel {

// What one call of the engine did. Only Accepted moves FitParam.
enum class FitStepResult {
  Accepted,             // the trial lowered the chi-square and was taken
  Rejected,             // the trial did not lower it; the damping grew tenfold
  FinalPass,            // covariance spread and FitYCalc filled
  ImproperPermutation,  // FitList(1..NFit) repeats an index or leaves 1..FitMA
  SingularMatrix,       // the damped curvature matrix could not be solved
  NonFinite,            // an infinity or NaN in the parameters, data or a step
  LeftRange,            // (Peak fit only) the step drove a width to 0 or below and
                        // was taken back
};

enum class GaussJordanResult { Ok, Singular, NonFinite };

// Row and column of each pivot of the last solve, entries 1..n.
struct GaussJordanPivots {
  FitIndexList row{}, col{};
};

// The damping factor stays within these bounds, so that it never becomes 0
// (the final pass) or infinite by itself.
inline constexpr float FitLambdaMin = 1e-20f;
inline constexpr float FitLambdaMax = 1e10f;

// One Marquardt step. FitLambda < 0 initialises first (and the call still
// makes a step); FitLambda = 0 is the final pass.
FitStepResult FitMarquardtStep(FitState& fit, int NData, int FitMA, FitMatrix& FitCovar,
                               FitMatrix& FitAlpha, FitVector& FitBeta, int FitNCA,
                               float& FitChiSq, float& FitLambda);
FitStepResult FitMarquardtStep(FitState& fit, FitEngineState& engine, int NData);

// Curvature matrix J^T J (rows and columns 1..NFit), gradient J^T (y - model)
// and the sum of squared residuals for the parameter vector p.
void FitNormalEquations(const FitState& fit, int NData, const FitVector& p, int FitMA,
                        const FitIndexList& FitList, int NFit, FitMatrix& alpha,
                        FitVector& beta, int FitNCA, float& chisq);

// Pivots within this fraction of the curvature their row and column had as
// given count as 0: single precision cannot tell such a matrix from a
// singular one.
inline constexpr double kFitPivotTol = 1e-6;

// Over rows and columns 1..n: replaces a by its inverse and b by the
// solution of a x = b. Singular when no usable pivot is left (a pivot of 0,
// or one within kFitPivotTol of its scale); NonFinite when the matrix or the
// right-hand side is not finite, before or after.
GaussJordanResult GaussJordanSolve(FitMatrix& a, FitVector& b, int n,
                                   GaussJordanPivots* pivots = nullptr);

// Spreads the NFit x NFit covariance over all FitMA parameters; entries of
// fixed parameters become 0.
void FitSortCovariance(FitMatrix& covar, int FitNCA, int FitMA, const FitIndexList& FitList,
                       int NFit);

}  // namespace torvel
