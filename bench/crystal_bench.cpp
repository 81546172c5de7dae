// Cell refinement: the generation of a triclinic cell's reflections up to
// the limit of 300, and one refinement cycle on 100 indexed reflections.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "crystal/cell_refinement.h"

#include "bench_support.h"

namespace {

using namespace torvel;
using bench::QuietUi;

// A triclinic trial cell accepted through the cell OK.
std::unique_ptr<CellRefinementState> TriclinicTrial(QuietUi& ui) {
  auto st = std::make_unique<CellRefinementState>();
  st->CrystalSystem = 1;
  st->CellLambda = 1.54056f;
  const std::array<std::string, 6> boxes = {"7.1", "8.3", "9.6", "84", "97", "103"};
  if (!AcceptTrialCell(*st, ui, boxes, ".")) return nullptr;
  return st;
}

void BM_GenerateTriclinic300(benchmark::State& state) {
  QuietUi ui;
  auto st = TriclinicTrial(ui);
  if (!st) {
    state.SkipWithError("the trial cell was refused");
    return;
  }
  for (auto _ : state) {
    auto g = GenerateReflections(*st, ui, "5", "120", ".");
    if (!g || g->count != MaxReflections) state.SkipWithError("not 300 reflections");
    benchmark::DoNotOptimize(g);
  }
}
BENCHMARK(BM_GenerateTriclinic300)->Unit(benchmark::kMillisecond);

// "Refine" on the first 100 generated reflections, observed 0.02 degrees
// off their computed angles in a pattern, from the trial cell each time.
void BM_RefineTriclinic100(benchmark::State& state) {
  QuietUi ui;
  auto st = TriclinicTrial(ui);
  if (!st || !GenerateReflections(*st, ui, "5", "120", ".")) {
    state.SkipWithError("no reflections");
    return;
  }
  st->NAccepted = 100;
  for (int n = 1; n <= 100; ++n) {
    st->AccH[n] = st->SortH[n];
    st->AccK[n] = st->SortK[n];
    st->AccL[n] = st->SortL[n];
    st->Acc2Theta[n] = st->Sort2Theta[n] + 0.02f * static_cast<float>((n * 7) % 5 - 2);
  }
  auto work = std::make_unique<CellRefinementState>();
  for (auto _ : state) {
    state.PauseTiming();
    *work = *st;
    state.ResumeTiming();
    auto text = RefineCell(*work, ui, ".");
    if (!text) state.SkipWithError("refused");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_RefineTriclinic100)->Unit(benchmark::kMillisecond);

}  // namespace
