// Drawing an 8000-point profile into the screen picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <memory>

#include "display/painter_canvas.h"
#include "display/profile_drawing.h"

#include "bench_support.h"

namespace {

using namespace torvel;
using bench::QuietUi;

// Times only the clearing and redrawing of one picture: the profile is built in memory beforehand,
// so no file reading is counted.
void BM_DrawProfile8000(benchmark::State& state) {
  // Qt needs its application object before text can be painted on an image, so this comes first.
  bench::OffscreenApp<QGuiApplication>();
  auto store = std::make_unique<ProfileStore>();
  store->CurBuf = 1;
  ProfileBuffer& b = store->Buf[1];
  b.BufName = "a";
  b.Lambda = 1.54056f;
  // Points count from 1, so x runs from 10 to 89.99. The peak at 45 and the ripple of 50 keep y
  // between 50 and about 4150, inside the limits of 0 and 4200 set below.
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
    ProfileDrawing d =
        DrawProfile(*store, ui.decimalSeparator(), pic, 1, ProfileWindow::DisplayAndWork);
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(pic.image().constBits());  // finishes the drawing
  }
}
BENCHMARK(BM_DrawProfile8000)->Unit(benchmark::kMillisecond);

}  // namespace
