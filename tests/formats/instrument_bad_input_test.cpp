// Every instrument-format reader against files it must refuse: each gives a
// message and leaves the target buffer exactly as it was.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "formats/cps120.h"
#include "formats/icdd.h"
#include "formats/ital.h"
#include "formats/udf.h"
#include "formats/uxd.h"
#include "instrument_fixture.h"

namespace torvel {
namespace {

using test::FormatData;
using test::ReadBytes;

// Pairs a reader with the name shown in failure traces; std::function lets plain functions and the
// card reader's lambda share one table.
struct NamedReader {
  const char* name;
  const char* ownFile;  // the example of its own format, not refused
  std::function<int(ReadContext&)> read;
};

const NamedReader kReaders[] = {
    {"ITAL STRUCTURES", "ital.dat", ReadItalStructuresFile},
    {"CPS-120", "cps120.adf", ReadCps120File},
    {"SIEMENS/BRUKER", "bruker.uxd", ReadUxdFile},
    {"PHILIPS", "philips.udf", ReadUdfFile},
    {"ICDD", "card.aid",
     [](ReadContext& ctx) {
       // The card reader takes a second argument, a callback returning an optional float, so the
       // lambda supplies a fixed value and leaves the one-argument shape that Load expects.
       return ReadIcddCardFile(ctx, [] { return std::optional<float>(1.54056f); });
     }},
};

// The last three belong to none of the readers above, so each reader meets seven foreign files:
// these eight less its own.
const char* kExamples[] = {"ital.dat",   "cps120.adf",  "bruker.uxd", "philips.udf",
                           "card.aid",   "onecol.txt",  "twocol.txt", "calib.cal"};

std::vector<std::pair<std::string, std::string>> BadInputs() {
  std::vector<std::pair<std::string, std::string>> in;
  in.emplace_back("empty file", "");
  in.emplace_back("only line ends", "\r\n\r\n\r\n");
  // The example as UTF-16: a NUL byte after every character, in every line.
  std::string wide;
  for (char ch : ReadBytes(FormatData("bruker.uxd"))) {
    wide += ch;
    wide += '\0';
  }
  in.emplace_back("binary: NUL bytes in every line", wide);
  std::mt19937 rng(86);
  std::string garbage;
  // The fixed seed repeats the same bytes on every run, and 1 + rng() % 255 stays within 1 to 255,
  // so no NUL slips in and this case stays distinct from the one before it.
  for (int i = 0; i < 4000; ++i) garbage += static_cast<char>(1 + rng() % 255);
  in.emplace_back("binary garbage", garbage);
  std::string longLines;
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 1000; ++j) longLines += "1234567890";
    longLines += "\r\n";
  }
  in.emplace_back("lines of 10000 characters", longLines);
  std::string longWords;
  for (int i = 0; i < 12; ++i) longWords += std::string(10000, 'x') + "\n";
  in.emplace_back("words of 10000 characters", longWords);
  for (const char* ex : {"ital.dat", "cps120.adf", "bruker.uxd", "philips.udf", "card.aid"}) {
    std::string b = ReadBytes(FormatData(ex));
    in.emplace_back(std::string("first half of ") + ex, b.substr(0, b.size() / 2));
  }
  return in;
}

class BadInput : public test::InstrumentFiles {};

TEST_F(BadInput, EveryReaderRefusesAndLeavesTheBufferAlone) {
  const auto inputs = BadInputs();
  for (const NamedReader& r : kReaders) {
    for (const auto& [what, bytes] : inputs) {
      SCOPED_TRACE(std::string(r.name) + ": " + what);
      ui.clear();
      // Occupy takes the snapshot that ExpectUntouched compares with, so it must come before the
      // load and name the same buffer, here 2.
      Occupy(2);
      ASSERT_EQ(LoadText(bytes, r.read, 2), 1);
      // At least one, not exactly one: a reader can show a "Truncated" notice ahead of its own
      // refusal.
      EXPECT_GE(ui.callsOf("message").size(), 1u);
      ExpectUntouched(2);
    }
  }
}

TEST_F(BadInput, EveryReaderRefusesTheOtherFormatsExamples) {
  for (const NamedReader& r : kReaders) {
    for (const char* ex : kExamples) {
      if (std::string(ex) == r.ownFile) continue;
      SCOPED_TRACE(std::string(r.name) + " reading " + ex);
      ui.clear();
      Occupy(2);
      ASSERT_EQ(Load(FormatData(ex), r.read, 2), 1);
      EXPECT_EQ(ui.callsOf("message").size(), 1u);
      ExpectUntouched(2);
    }
    // The reader's own example must load, which shows that the refusals above come from the
    // content and not from a reader that refuses everything.
    ui.clear();
    EXPECT_EQ(Load(FormatData(r.ownFile), r.read, 2), 0) << r.name;
  }
}

TEST_F(BadInput, AMissingFileIsNamedInAnErrorBox) {
  for (const NamedReader& r : kReaders) {
    SCOPED_TRACE(r.name);
    ui.clear();
    Occupy(2);
    const std::string path = tmp.path("missing.dat");
    ASSERT_EQ(Load(path, r.read, 2), 1);
    ASSERT_EQ(ui.callsOf("message").size(), 1u);
    EXPECT_EQ(ui.lastMessage()->title, "Error");
    // rfind with position 0 can match only at the start, so this demands that the text begin with
    // the path.
    EXPECT_EQ(ui.lastMessage()->text.rfind(path, 0), 0u);
    ExpectUntouched(2);
  }
}

}  // namespace
}  // namespace torvel
