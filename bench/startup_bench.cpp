// Start-up: from an empty process state to the main menu on screen (with
// the System configuration window in front of it, as on a first start).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "app/navigator.h"
#include "platform/qt/qt_ui.h"
#include "shell/forms/app.h"
#include "shell/forms/main_menu.h"
#include "shell/store.h"

namespace {

void BM_StartUpToMainMenu(benchmark::State& state) {
  QTemporaryDir config;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
  for (auto _ : state) {
    auto store = std::make_unique<torvel::ProfileStore>();
    torvel::QtUi ui;
    auto app = std::make_unique<torvel::App>(*store, ui, torvel::MakeNavigator);
    torvel::Form1& menu = app->windows.open<torvel::Form1>();
    QApplication::processEvents();
    benchmark::DoNotOptimize(menu.isVisible());
    state.PauseTiming();
    app.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
