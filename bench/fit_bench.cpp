// One Marquardt cycle of the peak fit at full size: 12 split pseudo-Voigt
// peaks over a cubic background on 8000 points, 76 refined parameters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "display/canvas.h"
#include "fitting/fit_state.h"
#include "fitting/marquardt.h"
#include "fitting/peak_model.h"

namespace {

using namespace torvel;

struct Problem {
  std::unique_ptr<FitState> fit = std::make_unique<FitState>();
  std::unique_ptr<FitEngineState> eng = std::make_unique<FitEngineState>();
  int ndata = 8000;

  Problem() {
    FitState& f = *fit;
    f.NFitPeaks = MaxFitPeaks;
    f.BkgIsPolynomial = True;
    f.BkgLine[0] = 10.0f;
    // Peaks every 6.5 degrees from 13.5 to 85, widths 0.08 to 0.3.
    float truth[FitVectorSize + 1] = {};
    for (int k = 1; k <= MaxFitPeaks; ++k) {
      truth[PeakSlot(k, 1)] = 13.5f + 6.5f * (k - 1);
      truth[PeakSlot(k, 2)] = 400.0f + 150.0f * (k % 5);
      truth[PeakSlot(k, 3)] = 0.08f + 0.02f * (k % 4);
      truth[PeakSlot(k, 4)] = 0.10f + 0.03f * (k % 3) + 0.01f * (k % 7);
      truth[PeakSlot(k, 5)] = 0.3f + 0.05f * (k % 5);
      truth[PeakSlot(k, 6)] = 0.6f - 0.04f * (k % 4);
    }
    truth[73] = 300.0f;
    truth[74] = -4.0f;
    truth[75] = 0.05f;
    truth[76] = -0.0002f;
    for (int q = 1; q <= FitVectorSize; ++q) f.FitParam[q] = truth[q];
    std::uint64_t s = 20240517ull;
    FitVector d{};
    for (int i = 1; i <= ndata; ++i) {
      f.FitX[i] = 10.0f + 0.01f * (i - 1);
      float y = 0;
      FitPeakModel(f, i, f.FitParam, y, d, FitParamCount);
      double g = 0;
      for (int q = 0; q < 12; ++q) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        g += static_cast<double>(s >> 11) / 9007199254740992.0;
      }
      f.FitY[i] = static_cast<float>(std::floor(y + std::sqrt(std::fabs(y)) * (g - 6) + 0.5));
    }
    f.FitNPoints = static_cast<std::int16_t>(ndata);
    // Start a little off the truth, as picked peaks are.
    for (int k = 1; k <= MaxFitPeaks; ++k) {
      f.FitParam[PeakSlot(k, 1)] += 0.02f;
      f.FitParam[PeakSlot(k, 2)] *= 0.9f;
      f.FitParam[PeakSlot(k, 3)] = f.FitParam[PeakSlot(k, 4)] = 0.15f;
      f.FitParam[PeakSlot(k, 5)] = f.FitParam[PeakSlot(k, 6)] = 0.5f;
    }
    f.FitParam[75] = 0;
    f.FitParam[76] = 0;
    f.NFit = 0;
    for (int q = 1; q <= 6 * MaxFitPeaks; ++q) f.FitList[++f.NFit] = q;
    for (int q = 73; q <= 76; ++q) f.FitList[++f.NFit] = q;
    eng->FitLambda = -1.0f;
    FitMarquardtStep(f, *eng, ndata);
  }
};

}  // namespace

// Every iteration is the first cycle after the initialising call, so that
// each one does the same work as a cycle of a real fit (the damping of a fit
// left running for ever grows until its matrices are mostly subnormal).
static void BM_MarquardtCycle(benchmark::State& state) {
  Problem pr;
  const FitVector param = pr.fit->FitParam;
  const float chiPrev = pr.fit->ChiSqPrev;
  const FitMatrix alpha = pr.eng->FitAlpha;
  const FitVector beta = pr.eng->FitBeta;
  const float lambda = pr.eng->FitLambda, chisq = pr.eng->FitChiSq;
  FitStepResult r{};
  for (auto _ : state) {
    state.PauseTiming();
    pr.fit->FitParam = param;
    pr.fit->ChiSqPrev = chiPrev;
    pr.eng->FitAlpha = alpha;
    pr.eng->FitBeta = beta;
    pr.eng->FitLambda = lambda;
    pr.eng->FitChiSq = chisq;
    state.ResumeTiming();
    r = FitMarquardtStep(*pr.fit, *pr.eng, pr.ndata);
    benchmark::DoNotOptimize(r);
  }
  state.counters["accepted"] = r == FitStepResult::Accepted;
}
BENCHMARK(BM_MarquardtCycle)->Unit(benchmark::kMillisecond);

// The two halves of a cycle.
static void BM_NormalEquations(benchmark::State& state) {
  Problem pr;
  FitMatrix alpha;
  FitVector beta{};
  float chisq = 0;
  for (auto _ : state) {
    FitNormalEquations(*pr.fit, pr.ndata, pr.fit->FitParam, FitParamCount, pr.fit->FitList,
                       pr.fit->NFit, alpha, beta, FitDeclaredDim, chisq);
    benchmark::DoNotOptimize(chisq);
  }
}
BENCHMARK(BM_NormalEquations)->Unit(benchmark::kMillisecond);

static void BM_GaussJordan76(benchmark::State& state) {
  Problem pr;
  const int n = pr.fit->NFit;
  for (auto _ : state) {
    state.PauseTiming();
    FitMatrix a;
    FitVector b = pr.eng->FitBeta;
    for (int j = 1; j <= n; ++j)
      for (int k = 1; k <= n; ++k) a(j, k) = pr.eng->FitAlpha(j, k) * (j == k ? 1.001f : 1.0f);
    state.ResumeTiming();
    benchmark::DoNotOptimize(GaussJordanSolve(a, b, n));
  }
}
BENCHMARK(BM_GaussJordan76)->Unit(benchmark::kMillisecond);

static void BM_ModelPass(benchmark::State& state) {
  Problem pr;
  FitVector d{};
  for (auto _ : state) {
    float sum = 0;
    const PeakModelPass pass(*pr.fit, pr.fit->FitParam.data());
    for (int i = 1; i <= pr.ndata; ++i) {
      float v = 0;
      benchmark::DoNotOptimize(pass.Eval(i, v, d.data()));
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ModelPass)->Unit(benchmark::kMillisecond);

// A whole fit from the picked peaks: the initialising step, then steps
// until an accepted one lowers the chi-square by less than 1e-5 of it (or
// 200 steps), and the final pass. Counts the steps it took.
static void BM_WholeFit12Peaks(benchmark::State& state) {
  Problem pr;
  const FitVector start = pr.fit->FitParam;
  int steps = 0;
  bool converged = false;
  for (auto _ : state) {
    state.PauseTiming();
    pr.fit->FitParam = start;
    pr.fit->ChiSqPrev = 0;
    pr.eng = std::make_unique<FitEngineState>();
    pr.eng->FitLambda = -1.0f;
    state.ResumeTiming();
    FitMarquardtStep(*pr.fit, *pr.eng, pr.ndata);
    float prev = pr.eng->FitChiSq;
    steps = 1;
    converged = false;
    while (steps < 200) {
      const FitStepResult r = FitMarquardtStep(*pr.fit, *pr.eng, pr.ndata);
      ++steps;
      if (r == FitStepResult::Accepted) {
        const float now = pr.eng->FitChiSq;
        if (prev - now < 1e-5f * prev) {
          converged = true;
          break;
        }
        prev = now;
      } else if (r != FitStepResult::Rejected || pr.eng->FitLambda >= FitLambdaMax) {
        break;
      }
    }
    pr.eng->FitLambda = 0;
    FitMarquardtStep(*pr.fit, *pr.eng, pr.ndata);
    benchmark::DoNotOptimize(pr.fit->FitParam);
  }
  state.counters["steps"] = steps;
  state.counters["converged"] = converged;
}
BENCHMARK(BM_WholeFit12Peaks)->Unit(benchmark::kMillisecond);
