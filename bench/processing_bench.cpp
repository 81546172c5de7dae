// The commands of profile processing that a user waits on, in the model:
// the Fourier transform, filter and inverse (8000 points, the prime 7919
// and 4001), one cycle of the background estimate at its largest window,
// the 9-point smoothing and the sum of two profiles, all at 8000 points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "processing/arithmetic.h"
#include "processing/background.h"
#include "processing/fourier.h"
#include "processing/smoothing.h"
#include "shell/dispatch.h"
#include "shell/store.h"

#include "bench_scan.h"
#include "bench_support.h"

namespace {

using namespace torvel;
using bench::FillScan;
using bench::QuietUi;

// "DFT": the profile copied, transformed, divided by N and its range.
void BM_Dft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto s = std::make_unique<ProfileStore>();
  FillScan(*s, 1, n);
  auto d = std::make_unique<DftData>();
  for (auto _ : state) {
    RunDft(*d, s->Buf[1].YPerm, n, 1);
    benchmark::DoNotOptimize(d->DftA[2]);
  }
}
BENCHMARK(BM_Dft)->Arg(8000)->Arg(7919)->Arg(4001)->Unit(benchmark::kMillisecond);

// "Filter" (p = 2) and "DFT inv." on the coefficients of one "DFT".
void BM_FilterAndInverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto s = std::make_unique<ProfileStore>();
  FillScan(*s, 1, n);
  auto d = std::make_unique<DftData>();
  RunDft(*d, s->Buf[1].YPerm, n, 1);
  const auto a = d->DftA, b = d->DftB;
  for (auto _ : state) {
    state.PauseTiming();
    d->DftA = a;
    d->DftB = b;
    state.ResumeTiming();
    FilterCoefficients(*d, 2);
    ComputeInverseDft(*d);
    benchmark::DoNotOptimize(d->DftY[n]);
  }
}
BENCHMARK(BM_FilterAndInverse)->Arg(8000)->Arg(7919)->Arg(4001)->Unit(benchmark::kMillisecond);

// The whole filter: transform, "Filter" with p = 2, inverse.
void BM_TransformFilterInverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto s = std::make_unique<ProfileStore>();
  FillScan(*s, 1, n);
  auto d = std::make_unique<DftData>();
  for (auto _ : state) {
    RunDft(*d, s->Buf[1].YPerm, n, 1);
    FilterCoefficients(*d, 2);
    ComputeInverseDft(*d);
    benchmark::DoNotOptimize(d->DftY[n]);
  }
}
BENCHMARK(BM_TransformFilterInverse)
    ->Arg(8000)
    ->Arg(7919)
    ->Arg(4001)
    ->Unit(benchmark::kMillisecond);

// One repeat of the background estimate at the largest window (398
// averaging points): the lower of profile and curve, the padding, the three
// averaging passes and the curve taken back.
void BM_BackgroundCycle(benchmark::State& state) {
  const int n = MaxPoints, npts = MaxBkgPoints;
  auto s = std::make_unique<ProfileStore>();
  FillScan(*s, 1, n);
  const PointCells& y = s->Buf[1].YTemp;
  float a = 0, e = 0;
  EndMeans(y, n, a, e);
  ClipFirstEstimate(*s, y, n);
  PadBackground(*s, n, npts, a, e);
  RobustAverage(*s, n, npts);
  TakeSmoothedCurve(*s, 1, n, npts);
  for (auto _ : state) {
    LowerOfProfileAndCurve(*s, y, n, npts);
    PadBackground(*s, n, npts, a, e);
    RobustAverage(*s, n, npts);
    TakeSmoothedCurve(*s, 1, n, npts);
    benchmark::DoNotOptimize(s->Bkg[n]);
  }
}
BENCHMARK(BM_BackgroundCycle)->Unit(benchmark::kMillisecond);

// "Smooth" with the 9-point filter, each time from the unsmoothed profile.
void BM_Smoothing9(benchmark::State& state) {
  auto s = std::make_unique<ProfileStore>();
  FillScan(*s, 1, MaxPoints);
  auto y = std::make_unique<PointCells>();
  for (auto _ : state) {
    state.PauseTiming();
    *y = s->Buf[1].YTemp;
    state.ResumeTiming();
    SmoothProfile(*y, MaxPoints, 9);
    benchmark::DoNotOptimize((*y)[MaxPoints].v);
  }
}
BENCHMARK(BM_Smoothing9)->Unit(benchmark::kMillisecond);

// Y = Y1 - Y2 for two 8000-point profiles: point by point (same grid) and
// interpolated (the second shifted by a third of a step).
void BM_TwoProfileDifference(benchmark::State& state) {
  auto s = std::make_unique<ProfileStore>();
  FillScan(*s, 1, MaxPoints);
  FillScan(*s, 2, MaxPoints, state.range(0) ? 5.0 + 0.01 / 3 : 5.0);
  s->Buf[1].BufSelected = 1;
  s->Buf[2].BufSelected = 1;
  QuietUi ui;
  for (auto _ : state) {
    const TwoProfileOutcome out = CombineTwoProfiles(*s, ui, TwoOp::Difference);
    if (!out.ok) state.SkipWithError("no result");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TwoProfileDifference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
