// ITAL STRUCTURES files: the example file, the closing-line rules, the
// refusals and the writer.
#include "formats/ital.h"

#include <gtest/gtest.h>

#include "instrument_fixture.h"

namespace torvel {
namespace {

using test::CrLf;
using test::FormatData;
using test::ReadBytes;

// In OnlyMessage's "title|text" form, so one comparison checks the title, the text and that a
// single message was shown.
const char* kIrregular = "Error|Last record is irregular!!\nReturn to main menu.";

class Ital : public test::InstrumentFiles {
 protected:
  int Read(const std::string& bytes) { return LoadText(bytes, ReadItalStructuresFile); }
  // ital.dat with some of its lines replaced.
  std::string Variant(int from, std::initializer_list<std::string> tail) {
    std::vector<std::string> l = {"Quartz test scan Q-7, ITAL layout", "6", "20,20.25,0.05",
                                  "100", "150", "420.5", "130", "95", "90", "420.5,90", "1.5406"};
    l.resize(static_cast<std::size_t>(from - 1));
    l.insert(l.end(), tail);
    std::string out;
    for (auto& x : l) out += x + "\r\n";
    return out;
  }
  // ital.dat with another count on line 2.
  std::string WithCount(const std::string& count) {
    std::string f = Variant(12, {});
    // Searching with the line ends finds a 6 that fills a whole line, here the count; + 2 steps
    // over the leading CR LF so that just the digit is replaced.
    return f.replace(f.find("\r\n6\r\n") + 2, 1, count);
  }
};

TEST_F(Ital, ExampleFileUnderEitherSeparator) {
  // The file writes decimals with a point and splits fields with commas, so the separator the UI
  // reports must not change what is read.
  for (const char* sep : {".", ","}) {
    ui.separator = sep;
    ASSERT_EQ(Load(FormatData("ital.dat"), ReadItalStructuresFile, 2), 0) << sep;
    const ProfileBuffer& p = s.Buf[2];
    // Expected values: the examples' README (f32 of 20 + (i - 1)·0.05).
    EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::ItalStructures));
    EXPECT_EQ(p.Title, FixedTitle("Quartz test scan Q-7, ITAL layout"));
    EXPECT_EQ(p.NPtsPerm, 6);
    EXPECT_EQ(p.XPerm[1].f(), 20.0f);
    EXPECT_EQ(p.XPerm[2].f(), 20.05f);
    EXPECT_EQ(p.XPerm[6].f(), 20.25f);
    EXPECT_EQ(p.XStart, 20.0f);
    EXPECT_EQ(p.XEnd, 20.25f);
    EXPECT_EQ(p.XStep, 0.05f);
    EXPECT_EQ(p.Lambda, 1.5406f);
    EXPECT_EQ(p.YPerm[3].f(), 420.5f);
    EXPECT_EQ(p.YMinPerm.v, 90.0);
    EXPECT_EQ(p.YMaxPerm.v, 420.5);
    EXPECT_EQ(p.XMinPerm.v, 20.0);
    EXPECT_TRUE(ui.calls.empty());
  }
}

TEST_F(Ital, WriterReproducesTheExampleUnderEitherSeparator) {
  const std::string expected = ReadBytes(FormatData("ital.dat"));
  for (const char* sep : {".", ","}) {
    ui.separator = sep;
    ASSERT_EQ(Load(FormatData("ital.dat"), ReadItalStructuresFile), 0);
    const std::string out = tmp.path("out.dat");
    ASSERT_TRUE(WriteItalStructuresFile(s.Buf[1], out, ui));
    // Compared byte for byte, so line ends, number formatting and closing lines must all survive
    // being read and written back.
    EXPECT_EQ(ReadBytes(out), expected) << sep;
  }
}

TEST_F(Ital, ClosingLineAndCountVariants) {
  struct Case {
    const char* what;
    std::string file;
    int rc;
    int points;
    float lambda;  // the buffer held 1.25 before
  };
  // A file that gives no wavelength gets 0, never the buffer's 1.25. A
  // count that disagrees with the intensity lines (the file has six) is
  // refused: with 7 or 8 the closing lines would be read as points, with 4
  // or 5 the last intensities would be dropped.
  const Case cases[] = {
      {"one number ends the reading", Variant(10, {"420.5"}), 0, 6, 0.0f},
      {"two numbers, then the end of the file", Variant(11, {}), 0, 6, 0.0f},
      {"no closing line at all", Variant(10, {}), 0, 6, 0.0f},
      {"wavelength line without a number", Variant(11, {"none"}), 0, 6, 0.0f},
      {"blank lines after the wavelength", Variant(12, {"", "  "}), 0, 6, 1.5406f},
      {"empty closing line", Variant(10, {"", "1.5406"}), 1, 0, 0},
      {"three numbers", Variant(10, {"420.5,90,7", "1.5406"}), 1, 0, 0},
      {"one intensity line short", Variant(2, {"7"}), 1, 0, 0},
      {"count 7 of 6 intensities", WithCount("7"), 1, 0, 0},
      {"count 8 of 6 intensities", WithCount("8"), 1, 0, 0},
      {"count 5 of 6 intensities", WithCount("5"), 1, 0, 0},
      {"count 4 of 6 intensities", WithCount("4"), 1, 0, 0},
      {"a line after the wavelength", Variant(12, {"7"}), 1, 0, 0},
      {"negative count", Variant(2, {"-1"}), 1, 0, 0},
      {"fractional count", Variant(2, {"2.5"}), 1, 0, 0},
      {"count that is a word", Variant(2, {"six"}), 1, 0, 0},
      {"header of two numbers", Variant(3, {"20,20.25"}), 1, 0, 0},
      {"file of only a title", Variant(2, {}), 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.clear();
    // Refilled for each case: it puts back the wavelength 1.25 that an accepted file must
    // overwrite, and takes the snapshot for a refused one.
    Occupy(1);
    ASSERT_EQ(Read(c.file), c.rc);
    if (c.rc == 0) {
      EXPECT_EQ(s.Buf[1].NPtsPerm, c.points);
      EXPECT_EQ(s.Buf[1].Lambda, c.lambda);
      EXPECT_TRUE(ui.calls.empty());
    } else {
      EXPECT_EQ(OnlyMessage(), kIrregular);
      ExpectUntouched(1);
    }
  }
}

TEST_F(Ital, TitleQuotesAndWordyDataLines) {
  ASSERT_EQ(Read(CrLf({"A \"quoted\" title", "3", "1,3,1", "text 1234", "only words", "-200000",
                       "1,2", "1.5"})),
            0);
  const ProfileBuffer& p = s.Buf[1];
  // Each quote becomes one blank, hence the two blanks on either side of the word.
  EXPECT_EQ(p.Title, FixedTitle("A  quoted  title"));
  EXPECT_EQ(p.YPerm[1].f(), 1234.0f);
  // A line without a number still counts as a point, with intensity 0, whereas "text 1234" gives
  // its number.
  EXPECT_EQ(p.YPerm[2].f(), 0.0f);
  EXPECT_EQ(p.YPerm[3].f(), -200000.0f);
  // The extents are those of the points read, not the seeds of +-100000.
  EXPECT_EQ(p.YMinPerm.v, -200000.0);
  // The closing line says 1,2, so these extents also show that its numbers are not taken over.
  EXPECT_EQ(p.YMaxPerm.v, 1234.0);
}

TEST_F(Ital, BlankTitleLine) {
  // 80 blanks would list the loaded buffer as empty.
  ASSERT_EQ(Read(CrLf({"", "2", "1,2,1", "5", "6"})), 0);
  EXPECT_EQ(s.Buf[1].Title, FixedTitle(" File without title "));
}

TEST_F(Ital, PointLimit) {
  // x runs from 0 in steps of 1, so point 8000, the last one allowed, lies at 0 + 7999 * 1 = 7999.
  std::string body = "Limit\r\n8000\r\n0,7999,1\r\n";
  for (int i = 0; i < 8000; ++i) body += "5\r\n";
  ASSERT_EQ(Read(body + "5,5\r\n1\r\n"), 0);
  EXPECT_EQ(s.Buf[1].NPtsPerm, 8000);
  EXPECT_EQ(s.Buf[1].XPerm[8000].f(), 7999.0f);

  Occupy(1);
  // The file stops after its header, so the limit has to be checked before the missing intensities
  // are noticed, or the message would be the irregular-record one.
  ASSERT_EQ(Read("Limit\r\n8001\r\n0,8000,1\r\n"), 1);
  EXPECT_EQ(OnlyMessage(), std::string("Error|") + test::kPointLimit);
  ExpectUntouched(1);
}

TEST_F(Ital, WriterRefusesCps120AndReportsAFailedWrite) {
  ProfileBuffer& p = s.Buf[1];
  p.SetFormat(FileFormat::Cps120);
  p.XStep = 1;
  const std::string out = tmp.path("cps.dat");
  EXPECT_FALSE(WriteItalStructuresFile(p, out, ui));
  EXPECT_EQ(OnlyMessage(), "Error| CPS-120 data cannot be saved as ITAL STRUCTURES data");
  EXPECT_FALSE(test::FileExists(out));

  // Drops the first refusal's message so that the count below covers the failed write alone.
  ui.clear();
  p.SetFormat(FileFormat::ItalStructures);
  const std::string bad = tmp.path("no-such-folder/x.dat");
  EXPECT_FALSE(WriteItalStructuresFile(p, bad, ui));
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_NE(ui.lastMessage()->text.find(bad), std::string::npos);
}

TEST_F(Ital, StoreAdapterWritesCurBufToFileName) {
  ASSERT_EQ(Load(FormatData("ital.dat"), ReadItalStructuresFile, 3), 0);
  s.CurBuf = 3;
  // Load left the example's own path in s.FileName; without this line the adapter would write over
  // ital.dat.
  s.FileName = tmp.path("adapter.dat");
  // The adapter returns 0 on success, the opposite sense of the bool returned by the
  // three-argument writer.
  EXPECT_EQ(WriteItalStructuresFile(s, ui), 0);
  EXPECT_EQ(ReadBytes(s.FileName), ReadBytes(FormatData("ital.dat")));
}

}  // namespace
}  // namespace torvel
