// The Fourier filter of Profile manipulation as a user meets it: the click
// on "DFT", "Filter" (p = 2) and "DFT inv." to the drawn figure, with the
// window shown and repainted, for an 8000-point and a 7919-point profile
// (offscreen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>

#include <cmath>
#include <memory>
#include <string>

#include "app/navigator.h"
#include "display/forms/picture_box.h"
#include "processing/forms/profile_manipulation.h"
#include "shell/forms/app.h"
#include "shell/forms/dispatcher.h"
#include "shell/store.h"

#include "bench_scan.h"
#include "bench_support.h"

namespace {

using namespace torvel;

// Answers the filter question with "2".
class FilterUi : public bench::QuietUi {
 public:
  std::string inputBox(std::string_view, std::string_view, std::string_view) override {
    return "2";
  }
};

// The window open on buffer 1 as the manipulation road opens it.
struct ManipRoad {
  std::unique_ptr<ProfileStore> store = std::make_unique<ProfileStore>();
  FilterUi ui;
  App app{*store, ui, MakeNavigator};
  Form12* form = nullptr;

  explicit ManipRoad(int n) {
    bench::OffscreenApp<QApplication>();
    bench::FillScan(*store, 1, n);
    store->Buf[1].Lambda = 1.54056f;
    store->ManipMode = True;
    store->CurBuf = 1;
    int err = 0, b = 1;
    LoadAndShowProfile(app, b, false, err);
    store->ManipMode = False;
    form = app.windows.find<Form12>();
    if (form) {
      form->show();
      QApplication::processEvents();
    }
  }
  // A click and the repaint that puts its figure on screen.
  void click(QPushButton* button) {
    button->click();
    form->Picture1->repaint();
  }
};

void BM_DftClickToFigure(benchmark::State& state) {
  ManipRoad road(static_cast<int>(state.range(0)));
  if (!road.form) {
    state.SkipWithError("the window did not open");
    return;
  }
  for (auto _ : state) road.click(road.form->cmdDFT);
  if (road.ui.messages != 0) state.SkipWithError("a message came");
}
BENCHMARK(BM_DftClickToFigure)->Arg(8000)->Arg(7919)->Unit(benchmark::kMillisecond);

void BM_FilterClickToFigure(benchmark::State& state) {
  ManipRoad road(static_cast<int>(state.range(0)));
  if (!road.form) {
    state.SkipWithError("the window did not open");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    road.click(road.form->cmdDFT);
    state.ResumeTiming();
    road.click(road.form->cmdFilter);
  }
  if (road.ui.messages != 0) state.SkipWithError("a message came");
}
BENCHMARK(BM_FilterClickToFigure)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_DftInvClickToFigure(benchmark::State& state) {
  ManipRoad road(static_cast<int>(state.range(0)));
  if (!road.form) {
    state.SkipWithError("the window did not open");
    return;
  }
  road.click(road.form->cmdDFT);
  road.click(road.form->cmdFilter);
  for (auto _ : state) road.click(road.form->cmdDFTInv);
  if (road.ui.messages != 0) state.SkipWithError("a message came");
}
BENCHMARK(BM_DftInvClickToFigure)->Arg(8000)->Arg(7919)->Unit(benchmark::kMillisecond);

}  // namespace
