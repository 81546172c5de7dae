// The main road: an 8000-point two-column file read into a buffer (the
// reader alone, and with the commit and the temporary copy), and the
// picker's click to the drawn figure.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRadioButton>

#include <cstdio>
#include <memory>
#include <string>

#include "app/navigator.h"
#include "formats/columns.h"
#include "formats/format_choice.h"
#include "display/canvas.h"
#include "display/forms/display_and_work.h"
#include "shell/dispatch.h"
#include "shell/forms/app.h"
#include "shell/forms/pickers.h"
#include "shell/numtext.h"
#include "shell/store.h"

#include "bench_support.h"

namespace {

using namespace torvel;
using bench::QuietUi;

// 8000 points as the two-column writer lays them out.
std::string TwoColumnFile() {
  std::string s = "Benchmark scan, two columns\r\n 1.54056\r\n";
  for (int i = 0; i < MaxPoints; ++i) {
    float x = 10.0f + 0.02f * static_cast<float>(i);
    float y = static_cast<float>(RoundHalfEven(1000.0 + (i * 7919) % 5000 / 7.0, 2));
    s += " " + SingleText(x) + "   " + SingleText(y) + "\r\n";
  }
  return bench::WriteTempFile("road.txt", s);
}

void BM_ReadTwoColumnsFile(benchmark::State& state) {
  const std::string path = TwoColumnFile();
  auto store = std::make_unique<ProfileStore>();
  auto scratch = std::make_unique<ProfileBuffer>();
  QuietUi ui;
  for (auto _ : state) {
    ReadContext ctx{*store, ui, path, *scratch, 1};
    if (ReadTwoColumnsFile(ctx) != 0 || scratch->NPtsPerm != MaxPoints)
      state.SkipWithError("the file was not read");
    benchmark::DoNotOptimize(scratch->XPerm[MaxPoints].v);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadTwoColumnsFile)->Unit(benchmark::kMillisecond);

// What the dispatcher does for a load: scratch copy, reader, commit, the
// temporary copy.
void BM_LoadTwoColumnsIntoBuffer(benchmark::State& state) {
  const std::string path = TwoColumnFile();
  auto store = std::make_unique<ProfileStore>();
  QuietUi ui;
  store->FileName = path;
  store->SetInpFormat(FormatOption::TwoColumns);
  for (auto _ : state) {
    if (ReadFileIntoBuffer(*store, ui, 1) != 0) state.SkipWithError("the file was not read");
    CopyPermToTemp(store->Buf[1]);
    benchmark::DoNotOptimize(store->Buf[1].XTemp[MaxPoints].v);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadTwoColumnsIntoBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// From the one-buffer picker's click to the drawn figure in Display and
// Work, for an 8000-point two-column file (offscreen).

void BM_PickerClickToFigure(benchmark::State& state) {
  bench::OffscreenApp<QApplication>();
  const std::string path = TwoColumnFile();
  auto store = std::make_unique<ProfileStore>();
  QuietUi ui;
  App app(*store, ui, MakeNavigator);
  for (auto _ : state) {
    state.PauseTiming();
    store->FileName = path;
    store->SetInpFormat(FormatOption::TwoColumns);
    Form10& picker = app.windows.open<Form10>();
    state.ResumeTiming();
    picker.opt[1]->click();
    benchmark::DoNotOptimize(app.windows.find<Form6>());
  }
  if (!app.windows.isLoaded<Form6>() || store->Buf[1].NPtsPerm != MaxPoints)
    state.SkipWithError("the profile was not shown");
  std::remove(path.c_str());
}
BENCHMARK(BM_PickerClickToFigure)->Unit(benchmark::kMillisecond);

}  // namespace
