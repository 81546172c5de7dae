// Reading a file of each format: 8000-point SIEMENS/BRUKER, PHILIPS, ITAL
// STRUCTURES and one-column files, CPS-120 files of 4096 channels and of
// 8000 (all the reader takes), and an ICDD card of 297 reflections (the
// reader alone, and for the profiles also as the dispatcher loads them into
// a buffer). The two-column file is measured in road_bench.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <memory>
#include <string>

#include "formats/columns.h"
#include "formats/cps120.h"
#include "formats/icdd.h"
#include "formats/ital.h"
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
  // The points read: a file read only in part would make a light benchmark.
  state.counters["points"] = commit ? store->Buf[1].NPtsPerm : scratch->NPtsPerm;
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

// ITAL STRUCTURES: title, count, "first,last,step", intensities,
// "largest,smallest", wavelength.
std::string ItalFile() {
  std::string s = "Benchmark scan, ITAL layout\r\n8000\r\n5,84.99,0.01\r\n";
  char line[32];
  for (int i = 0; i < kPoints; ++i) {
    std::snprintf(line, sizeof line, "%d\r\n", 1000 + (i * 37) % 5000);
    s += line;
  }
  return s + "5999,1000\r\n1.5406\r\n";
}

// One column: title, "start step wavelength", one intensity a line.
std::string OneColumnFile() {
  std::string s = "Benchmark scan, one column\r\n 5 0.01 1.54056\r\n";
  char line[32];
  for (int i = 0; i < kPoints; ++i) {
    std::snprintf(line, sizeof line, "%.1f\r\n", 1000 + (i * 37) % 5000 + 0.5);
    s += line;
  }
  return s;
}

// CPS-120: count, date and time, measuring time, operator, five unused
// records, 4096 channels (or as many as the reader takes, 8000) in
// 9-character fields, eight to a record.
std::string Cps120File(int channels = 4096) {
  std::string s = "4096\r\n 14/3/01   09:15:30\r\n300\r\nOperator\r\n\r\n\r\n\r\n\r\n\r\n";
  char field[16];
  for (int i = 1; i <= channels; ++i) {
    std::snprintf(field, sizeof field, "%9d", 50 + (i * 37) % 5000);
    s += field;
    if (i % 8 == 0) s += "\r\n";
  }
  return s;
}

// An ICDD card: cell, space group and title records, the "F" record, then
// 99 reflection records of three reflections each (cubic, a = 20).
std::string IcddCard() {
  auto record = [](std::string text, char type) {
    text.resize(71, ' ');
    return text + "ZZ900001" + type + "\r\n";
  };
  std::string s = record("20.000", '1') + record(" 0.0002", '2') + record("Pm-3m      221", '3') +
                  record("Pm-3m      221", '4') + record(" X", '5') +
                  record("Benchmark cubic card", '6') + record("Tx1 Y2", '7') +
                  record(" 20.000  20.000  20.000  90.00  90.00  90.00", 'F');
  int seq = 0, inRecord = 0;
  std::string rec;
  char group[32];
  for (int h = 1; h <= 20 && seq < 99; ++h)
    for (int k = 0; k <= h && seq < 99; ++k)
      for (int l = 0; l <= k && seq < 99; ++l) {
        std::snprintf(group, sizeof group, "%7.5f%3d %3d%3d%3d   ",
                      20.0 / std::sqrt(h * h + k * k + l * l), 10 + (h * 7 + k) % 90, h, k, l);
        rec += group;
        if (++inRecord == 3) {
          std::snprintf(group, sizeof group, "%2d", ++seq);
          s += record(rec.substr(0, 69) + group, 'I');
          rec.clear();
          inRecord = 0;
        }
      }
  return s;
}

void BM_ReadItal8000(benchmark::State& s) {
  ReadBench(s, ItalFile(), "ital.dat", ReadItalStructuresFile, false);
}
void BM_ReadOneColumn8000(benchmark::State& s) {
  ReadBench(s, OneColumnFile(), "onecol.txt", ReadOneColumnFile, false);
}
void BM_ReadCps120_4096(benchmark::State& s) {
  ReadBench(s, Cps120File(), "cps.adf", ReadCps120File, false);
}
void BM_ReadCps120_8000(benchmark::State& s) {
  ReadBench(s, Cps120File(kPoints), "cps.adf", ReadCps120File, false);
}
void BM_ReadIcddCard297(benchmark::State& s) {
  auto read = [](ReadContext& ctx) {
    return ReadIcddCardFile(ctx, [] { return std::optional<float>(1.54056f); });
  };
  ReadBench(s, IcddCard(), "card.aid", read, false);
}
void BM_LoadItal8000IntoBuffer(benchmark::State& s) {
  ReadBench(s, ItalFile(), "ital.dat", ReadItalStructuresFile, true);
}
void BM_LoadOneColumn8000IntoBuffer(benchmark::State& s) {
  ReadBench(s, OneColumnFile(), "onecol.txt", ReadOneColumnFile, true);
}
void BM_LoadCps120_4096IntoBuffer(benchmark::State& s) {
  ReadBench(s, Cps120File(), "cps.adf", ReadCps120File, true);
}

BENCHMARK(BM_ReadItal8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneColumn8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCps120_4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCps120_8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIcddCard297)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadItal8000IntoBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOneColumn8000IntoBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCps120_4096IntoBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadUxd8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadUdf8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUxd8000IntoBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUdf8000IntoBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
