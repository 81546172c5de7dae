// SIEMENS/BRUKER files: header keys, data lines, refusals, the writer and
// the real scan BT86_.UXD.
#include "formats/uxd.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>

#include "instrument_fixture.h"
#include "support/real_data.h"

namespace torvel {
namespace {

using test::CrLf;
using test::FormatData;
using test::ReadBytes;

const char* kWrong = "Warning|Something wrong in input  file";
const char* kCountsBlock =
    "Warning|This file holds its counts in a \"_COUNTS\" block, a layout that is not read "
    "here.\nSIEMENS/BRUKER files are read when their data follow a \"_2THETACOUNTS\" line, with "
    "2-theta and the counts on each line.";

class Uxd : public test::InstrumentFiles {
 protected:
  int Read(const std::string& bytes, int b = 1) { return LoadText(bytes, ReadUxdFile, b); }
};

TEST_F(Uxd, ExampleFile) {
  for (const char* sep : {".", ","}) {
    ui.separator = sep;
    ASSERT_EQ(Load(FormatData("bruker.uxd"), ReadUxdFile), 0);
    const ProfileBuffer& p = s.Buf[1];
    // Expected values: the examples' README. The indented " _STEPSIZE=0.999"
    // line is stored but not interpreted.
    EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::SiemensBruker));
    EXPECT_EQ(p.Title, FixedTitle("_SAMPLE='Test mixture A/B, 50:50'"));
    EXPECT_EQ(p.XStep, 0.05f);
    EXPECT_EQ(p.Lambda, 1.5406f);
    EXPECT_EQ(p.UxdNHeader, 10);
    EXPECT_EQ(p.UxdHeader[5], " _STEPSIZE=0.999000");
    EXPECT_EQ(p.UxdHeader[10], "_2THETACOUNTS");
    EXPECT_EQ(p.NPtsPerm, 5);
    EXPECT_EQ(p.XPerm[1].f(), 30.0f);
    EXPECT_EQ(p.XPerm[5].f(), 30.2f);
    EXPECT_EQ(p.YPerm[3].f(), 1250.0f);
    EXPECT_EQ(p.XStart, 30.0f);
    EXPECT_EQ(p.XEnd, 30.2f);
    EXPECT_EQ(p.YMinPerm.v, 205.0);
    EXPECT_EQ(p.YMaxPerm.v, 1250.0);
    EXPECT_TRUE(ui.calls.empty());
  }
}

TEST_F(Uxd, WriterGivesTheExpectedBytesAndSavesTwiceAlike) {
  ASSERT_EQ(Load(FormatData("bruker.uxd"), ReadUxdFile), 0);
  const std::string expected = ReadBytes(FormatData("bruker.written.uxd"));
  const std::string out = tmp.path("out.uxd");
  ASSERT_TRUE(WriteUxdFile(s.Buf[1], out, ui));
  EXPECT_EQ(ReadBytes(out), expected);
  // The rewritten key lines are stored back.
  EXPECT_EQ(s.Buf[1].UxdHeader[7], "_STEPSIZE=0.05");
  EXPECT_EQ(s.Buf[1].UxdHeader[9], "_RANGE_WL=1.5406");
  ASSERT_TRUE(WriteUxdFile(s.Buf[1], out, ui));
  EXPECT_EQ(ReadBytes(out), expected);
  // Reading the written file and saving it again gives the same bytes.
  ASSERT_EQ(Load(out, ReadUxdFile, 2), 0);
  const std::string again = tmp.path("again.uxd");
  ASSERT_TRUE(WriteUxdFile(s.Buf[2], again, ui));
  EXPECT_EQ(ReadBytes(again), expected);
  EXPECT_EQ(s.Buf[2].Title, s.Buf[1].Title);
  EXPECT_EQ(s.Buf[2].XStep, s.Buf[1].XStep);
  EXPECT_EQ(s.Buf[2].Lambda, s.Buf[1].Lambda);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(s.Buf[2].XPerm[i].v, s.Buf[1].XPerm[i].v);
    EXPECT_EQ(s.Buf[2].YPerm[i].v, s.Buf[1].YPerm[i].v);
  }
}

TEST_F(Uxd, WriterUnderACommaSystemAndRounding) {
  ui.separator = ",";
  ASSERT_EQ(Load(FormatData("bruker.uxd"), ReadUxdFile), 0);
  ProfileBuffer& p = s.Buf[1];
  p.XPerm[1] = Cell(10.02f);
  p.YPerm[1] = Cell(56.0f);
  p.XPerm[2] = Cell(30.12345f);  // f32 is 30.1234493...: 4 decimals give 30.1234
  p.YPerm[2] = Cell(12.125f);    // exact binary tie -> 12.12
  const std::string out = tmp.path("comma.uxd");
  ASSERT_TRUE(WriteUxdFile(p, out, ui));
  const std::string bytes = ReadBytes(out);
  // Numbers in the file take "." on a "," system too.
  EXPECT_NE(bytes.find("\r\n_STEPSIZE=0.05\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n_RANGE_WL=1.5406\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("_2THETACOUNTS\r\n 10.02  56\r\n 30.1234  12.12\r\n"), std::string::npos);
}

TEST_F(Uxd, HeaderKeysAndMissingKeys) {
  Occupy(1);
  ASSERT_EQ(Read(CrLf({"_SAMPLE_CHANGER_CODE=0", " _SAMPLE='indented'",
                       "_COMMENT_WITH_A_LONG_KEY_NAME_X=1", "_STEPSIZE=0.020000000099",
                       "_2THETACOUNTS", "10 20000", "10.02 30000"})),
            0);
  const ProfileBuffer& p = s.Buf[1];
  // No "_SAMPLE=" line: nothing of the old title stays.
  EXPECT_EQ(p.Title, FixedTitle(" File without title "));
  // The value is read from the 12 characters after "=".
  EXPECT_EQ(p.XStep, 0.02f);
  // No "_RANGE_W" and no "_WL1": 0, never the old profile's 1.25.
  EXPECT_EQ(p.Lambda, 0.0f);
  // Counts above the seed of 10000: the extents are those of the data.
  EXPECT_EQ(p.YMinPerm.v, 20000.0);
  EXPECT_EQ(p.YMaxPerm.v, 30000.0);

  // No "_STEPSIZ": step 0, not the old profile's.
  ASSERT_EQ(Read(CrLf({"_SAMPLE=x", "_2THETACOUNTS", "1 2", "2 3"})), 0);
  EXPECT_EQ(s.Buf[1].XStep, 0.0f);
  // A "=" beyond column 30 is not interpreted.
  ASSERT_EQ(Read(CrLf({"_STEPSIZE" + std::string(21, 'X') + "=0.5", "_2THETACOUNTS", "1 2",
                       "2 3"})),
            0);
  EXPECT_EQ(s.Buf[1].XStep, 0.0f);

  // The wavelength: "_RANGE_WL" wherever it stands, else "_WL1".
  struct Case {
    std::vector<std::string> header;
    float lambda;
  };
  for (const Case& c : {Case{{"_WL1=1.540600", "_WL2=1.544390"}, 1.5406f},
                        Case{{"_WL1 = 0.709300"}, 0.7093f},
                        Case{{"_WL1=1.540600", "_RANGE_WL=1.541800"}, 1.5418f},
                        Case{{"_RANGE_WL=1.541800", "_WL1=1.540600"}, 1.5418f},
                        Case{{"_WL2=1.544390", "_WL12=9"}, 0.0f}}) {
    s.Buf[1].Lambda = 1.25f;
    std::string file;
    for (const std::string& l : c.header) file += l + "\r\n";
    ASSERT_EQ(Read(file + CrLf({"_2THETACOUNTS", "1 2", "2 3"})), 0) << file;
    EXPECT_EQ(s.Buf[1].Lambda, c.lambda) << file;
  }
}

TEST_F(Uxd, WriterPutsTheKeyBeforeATypedTitleAndWritesAMinimalHeader) {
  ASSERT_EQ(Load(FormatData("bruker.uxd"), ReadUxdFile), 0);
  s.Buf[1].Title = FixedTitle("Typed title");
  const std::string out = tmp.path("typed.uxd");
  ASSERT_TRUE(WriteUxdFile(s.Buf[1], out, ui));
  ASSERT_EQ(Load(out, ReadUxdFile, 2), 0);
  EXPECT_EQ(s.Buf[2].Title, FixedTitle("_SAMPLE=Typed title"));

  s.Buf[1].UxdNHeader = 0;
  ASSERT_TRUE(WriteUxdFile(s.Buf[1], out, ui));
  EXPECT_EQ(ReadBytes(out).substr(0, 25), "_2THETACOUNTS\r\n 30  210\r\n");
  ASSERT_EQ(Load(out, ReadUxdFile, 3), 0);
  EXPECT_EQ(s.Buf[3].NPtsPerm, 5);
}

TEST_F(Uxd, Refusals) {
  std::string limit = "_2THETACOUNTS\r\n";
  for (int i = 1; i <= 8000; ++i) limit += std::to_string(i) + " 2\r\n";
  ASSERT_EQ(Read(limit), 0);
  EXPECT_EQ(s.Buf[1].NPtsPerm, 8000);

  std::string longHeader;
  for (int i = 0; i < 70; ++i) longHeader += "; comment\r\n";
  struct Case {
    const char* what;
    std::string file;
    std::string message;
  };
  const std::string head = CrLf({"_SAMPLE=x", "_2THETACOUNTS"});
  const Case cases[] = {
      {"empty line after the header", head + CrLf({"", "1 2"}), kWrong},
      {"empty line at the end", head + CrLf({"1 2", ""}), kWrong},
      {"one number", head + CrLf({"30.25"}), kWrong},
      {"three numbers", head + CrLf({"30.25 200 1"}), kWrong},
      {"a word", head + CrLf({"30.25 200 cps"}), kWrong},
      {"decimal commas", head + CrLf({"30,25 200,5"}), kWrong},
      {"no _2THETAC line", CrLf({"_SAMPLE=x", "1 2"}), kWrong},
      {"more than 70 header lines", longHeader + head + CrLf({"1 2"}), kWrong},
      {"a count out of range", head + CrLf({"1 1E39"}), kWrong},
      {"8001 points", limit + "8001 2\r\n", std::string("Error|") + test::kPointLimit},
      // Counts in a "_COUNTS" block, angles from the header: not the layout read here.
      {"a _COUNTS block", CrLf({"_START=10", "_STEPSIZE=0.02", "_COUNTS", "1 2 3 4", "_2THETACOUNTS"}),
       kCountsBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.clear();
    Occupy(1);
    ASSERT_EQ(Read(c.file), 1);
    EXPECT_EQ(OnlyMessage(), c.message);
    ExpectUntouched(1);
  }
}

// A SIEMENS/BRUKER export of another program: LF line ends, tab-separated
// pairs, 58 header lines, 2374 points from 3 to 40 degrees.
TEST_F(Uxd, RealScanBT86LoadsAndSavesBack) {
  const std::string path = test::RealData("BT86_.UXD");
  TORVEL_REQUIRE_REAL_DATA(path);
  ASSERT_EQ(Load(path, ReadUxdFile), 0);
  EXPECT_TRUE(ui.calls.empty());
  const ProfileBuffer& p = s.Buf[1];
  EXPECT_EQ(p.Title, FixedTitle("_SAMPLE='BT86'"));
  EXPECT_EQ(p.XStep, 0.015592f);
  EXPECT_EQ(p.Lambda, 1.5406f);
  EXPECT_EQ(p.UxdNHeader, 58);
  ASSERT_EQ(p.NPtsPerm, 2374);
  // First, second and last lines of the file: "3.000<TAB>187",
  // "3.016<TAB>183", "40.00<TAB>269"; counts from 145 to 5774 (awk).
  EXPECT_EQ(p.XPerm[1].f(), 3.0f);
  EXPECT_EQ(p.YPerm[1].f(), 187.0f);
  EXPECT_EQ(p.XPerm[2].f(), 3.016f);
  EXPECT_EQ(p.YPerm[2].f(), 183.0f);
  EXPECT_EQ(p.XPerm[2374].f(), 40.0f);
  EXPECT_EQ(p.YPerm[2374].f(), 269.0f);
  EXPECT_EQ(p.YMinPerm.v, 145.0);
  EXPECT_EQ(p.YMaxPerm.v, 5774.0);
  // Every count as the file has it.
  const std::string raw = ReadBytes(path);
  std::size_t pos = raw.find("_2THETACOUNTS\n") + 14;
  for (int i = 1; i <= 2374; ++i) {
    std::size_t tab = raw.find('\t', pos), end = raw.find('\n', pos);
    float count = -1;
    std::from_chars(raw.data() + tab + 1, raw.data() + end, count);
    ASSERT_EQ(p.YPerm[i].f(), count) << i;
    pos = end + 1;
  }

  const std::string out = tmp.path("BT86_saved.uxd");
  ASSERT_TRUE(WriteUxdFile(s.Buf[1], out, ui));
  const std::string written = ReadBytes(out);
  EXPECT_EQ(written.find("; ...\\RAW\\BT86.raw(Diffrac Plus V1.01 file) converted by XCH V1.0\r\n"
                         "_FILEVERSION=2"),
            0u);
  EXPECT_NE(written.find("\r\n_STEPSIZE=0.015592\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\n_2THETACOUNTS\r\n 3  187\r\n 3.016  183\r\n"), std::string::npos);
  ASSERT_EQ(Load(out, ReadUxdFile, 2), 0);
  const ProfileBuffer& q = s.Buf[2];
  EXPECT_EQ(q.Title, p.Title);
  EXPECT_EQ(q.XStep, p.XStep);
  EXPECT_EQ(q.Lambda, p.Lambda);
  EXPECT_EQ(q.UxdNHeader, 58);
  ASSERT_EQ(q.NPtsPerm, 2374);
  for (int i = 1; i <= 2374; ++i) {
    ASSERT_EQ(q.XPerm[i].v, p.XPerm[i].v) << i;
    ASSERT_EQ(q.YPerm[i].v, p.YPerm[i].v) << i;
  }
}

}  // namespace
}  // namespace torvel
