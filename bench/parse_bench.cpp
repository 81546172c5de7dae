// ParseInputLine over a whole two-column scan of 8000 lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/numtext.h"
#include "shell/parser.h"

namespace {

// Builds the text once, before timing, so that number formatting stays out of the measured parse.
std::vector<std::string> TwoColumnLines() {
  std::vector<std::string> lines;
  lines.reserve(8000);
  for (int i = 0; i < 8000; ++i) {
    float x = 10.0f + 0.02f * static_cast<float>(i);
    // The remainder scatters the values: i = 1 gives 1000 + 2919 / 7 = 1417, and none exceeds
    // about 1714.
    float y = 1000.0f + static_cast<float>((i * 7919) % 5000) / 7.0f;
    // Odd lines separate the columns by a tab, even ones by three spaces, so both separators are
    // measured.
    std::string line = "  " + torvel::SingleText(x) + (i % 2 ? "\t" : "   ") +
                       torvel::SingleText(y);
    lines.push_back(line);
  }
  return lines;
}

void BM_ParseTwoColumnScan(benchmark::State& state) {
  const std::vector<std::string> lines = TwoColumnLines();
  auto out = std::make_unique<torvel::ParsedLineData>();
  for (auto _ : state) {
    // One notice serves all lines of a pass and starts afresh with the next.
    torvel::TruncationNotice notice;
    float sum = 0;
    for (const std::string& l : lines) {
      torvel::ParseCounts c = torvel::ParseInputLine(*out, l, &notice);
      // Summing both numbers and the count keeps the results in use.
      sum += out->ParsedNum[1] + out->ParsedNum[2] + static_cast<float>(c.numbers);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}
BENCHMARK(BM_ParseTwoColumnScan)->Unit(benchmark::kMillisecond);

}  // namespace
