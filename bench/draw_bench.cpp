// Drawing an 8000-point profile into the screen picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "display/painter_canvas.h"
#include "display/profile_drawing.h"
#include "platform/ui.h"

namespace {

using namespace torvel;

// A Ui that answers nothing: the benchmark never asks.
class QuietUi : public Ui {
 public:
  MsgAnswer message(std::string_view, std::string_view, MsgButtons, MsgIcon) override {
    return MsgAnswer::Ok;
  }
  std::string inputBox(std::string_view, std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> openFileDialog(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> saveFileDialog(const FileDialogRequest&) override { return {}; }
  std::unique_ptr<Canvas> printDialog(PrintOrientation) override { return nullptr; }
  void setBusy(bool) override {}
  bool isBusy() const override { return false; }
  std::string getSetting(std::string_view, std::string_view, std::string_view,
                         std::string_view def) override {
    return std::string(def);
  }
  void saveSetting(std::string_view, std::string_view, std::string_view,
                   std::string_view) override {}
  std::optional<std::string> computerName() override { return {}; }
  OsVersion osVersion() override { return {}; }
  ScreenCaps screenCaps() override { return {}; }
  std::vector<DisplayMode> displayModes() override { return {}; }
  int changeDisplayMode(const DisplayMode&) override { return DISP_CHANGE_FAILED; }
  std::string decimalSeparator() override { return "."; }
  bool startProgram(const std::string&, const std::vector<std::string>&) override {
    return false;
  }
};

QGuiApplication& GuiApp() {
  static int argc = 1;
  static char name[] = "draw_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
  return app;
}

void BM_DrawProfile8000(benchmark::State& state) {
  GuiApp();
  auto store = std::make_unique<ProfileStore>();
  store->CurBuf = 1;
  ProfileBuffer& b = store->Buf[1];
  b.BufName = "a";
  b.Lambda = 1.54056f;
  for (int i = 1; i <= MaxPoints; ++i) {
    float x = 10.0f + 0.01f * static_cast<float>(i - 1);
    b.XTemp[i] = x;
    b.YTemp[i] = static_cast<float>(100 + 4000 * std::exp(-std::pow((x - 45) / 0.3, 2)) +
                                    50 * std::sin(x));
  }
  b.NPtsTemp = MaxPoints;
  b.XMinTemp = b.XTemp[1];
  b.XMaxTemp = b.XTemp[MaxPoints];
  b.YMinTemp = 0.0f;
  b.YMaxTemp = 4200.0f;
  QuietUi ui;
  ImageCanvas pic;
  for (auto _ : state) {
    pic.cls();
    ProfileDrawing d = DrawProfile(*store, ui, pic, 1);
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(pic.image().constBits());  // finishes the drawing
  }
}
BENCHMARK(BM_DrawProfile8000)->Unit(benchmark::kMillisecond);

}  // namespace
