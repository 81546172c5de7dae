// Reading an 8000-point SIEMENS/BRUKER and PHILIPS file (target: 2 ms each).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "formats/udf.h"
#include "formats/uxd.h"
#include "display/canvas.h"
#include "shell/dispatch.h"
#include "shell/store.h"

#include "bench_support.h"

namespace {

using namespace torvel;
using bench::QuietUi;

constexpr int kPoints = 8000;

// A scan of 8000 points as an instrument writes it.
std::string UxdFile() {
  std::string s = "; benchmark scan\r\n_SAMPLE='bench'\r\n_STEPSIZE=0.010000\r\n"
                  "_RANGE_WL=1.540600\r\n_2THETACOUNTS\r\n";
  char line[64];
  for (int i = 0; i < kPoints; ++i) {
    std::snprintf(line, sizeof line, "  %7.4f  %8d\r\n", 5.0 + 0.01 * i, 1000 + (i * 37) % 5000);
    s += line;
  }
  return s;
}

std::string UdfFile() {
  std::string s = "Title1,benchmark scan,/\r\nLabdaAlpha1,1.54060,/\r\nLabdaAlpha2,1.54439,/\r\n"
                  "RatioAlpha21,0.50000,/\r\nDataAngleRange,   5.000,  84.990,/\r\n"
                  "ScanStepSize,   0.010,/\r\nRawScan\r\n";
  char field[16];
  for (int i = 1; i <= kPoints; ++i) {
    std::snprintf(field, sizeof field, "%8d", 1000 + (i * 37) % 5000);
    s += field;
    s += i == kPoints ? ",/\r\n" : (i % 8 == 0 ? "\r\n" : ",");
  }
  return s;
}

template <class Read>
void ReadBench(benchmark::State& state, const std::string& bytes, const char* name, Read read,
               bool commit) {
  const std::string path = bench::WriteTempFile(name, bytes);
  auto store = std::make_unique<ProfileStore>();
  QuietUi ui;
  auto scratch = std::make_unique<ProfileBuffer>(store->Buf[1]);
  for (auto _ : state) {
    int rc;
    if (commit) {
      // As the dispatcher does it: a scratch copy, the commit, the temporary copy.
      rc = ReadIntoBuffer(*store, 1, [&](ProfileBuffer& b) {
        ReadContext ctx{*store, ui, path, b, 1};
        return read(ctx);
      });
      CopyPermToTemp(store->Buf[1]);
    } else {
      ReadContext ctx{*store, ui, path, *scratch, 1};
      rc = read(ctx);
    }
    if (rc != 0) state.SkipWithError("the file was refused");
    benchmark::DoNotOptimize(rc);
  }
  std::remove(path.c_str());
}

void BM_ReadUxd8000(benchmark::State& s) { ReadBench(s, UxdFile(), "uxd", ReadUxdFile, false); }
void BM_ReadUdf8000(benchmark::State& s) { ReadBench(s, UdfFile(), "udf", ReadUdfFile, false); }
void BM_LoadUxd8000IntoBuffer(benchmark::State& s) {
  ReadBench(s, UxdFile(), "uxd", ReadUxdFile, true);
}
void BM_LoadUdf8000IntoBuffer(benchmark::State& s) {
  ReadBench(s, UdfFile(), "udf", ReadUdfFile, true);
}

BENCHMARK(BM_ReadUxd8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadUdf8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUxd8000IntoBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUdf8000IntoBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
