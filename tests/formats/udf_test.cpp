// PHILIPS files: header keys, the wavelength rule, abscissae, refusals and
// the writer's fixed fields.
#include "formats/udf.h"

#include <gtest/gtest.h>

#include "instrument_fixture.h"

namespace torvel {
namespace {

using test::CrLf;
using test::FormatData;
using test::NearFloat;
using test::ReadBytes;

class Udf : public test::InstrumentFiles {
 protected:
  int Read(const std::string& bytes, int b = 1) { return LoadText(bytes, ReadUdfFile, b); }
  std::string Written(int b = 1) {
    const std::string out = tmp.path("out.udf");
    EXPECT_TRUE(WriteUdfFile(s.Buf[b], out, ui));
    return ReadBytes(out);
  }
};

TEST_F(Udf, ExampleFile) {
  const struct {
    const char* sep;
    const char* title;
  } runs[] = {{".", " Calcite reference run / 29 29.2 0.02"},
              {",", " Calcite reference run / 29 29,2 0,02"}};
  for (const auto& run : runs) {
    ProfileStore fresh;
    s.Buf[1] = fresh.Buf[1];
    ui.separator = run.sep;
    ASSERT_EQ(Load(FormatData("philips.udf"), ReadUdfFile), 0);
    const ProfileBuffer& p = s.Buf[1];
    // Expected values: the examples' README; lambda = (1.5406 + 0.5 *
    // 1.54439) / 1.5 = 1.5418633 (f32).
    EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::Philips));
    EXPECT_EQ(p.Title, FixedTitle(run.title));
    EXPECT_TRUE(NearFloat(p.Lambda, 1.5418633f)) << p.Lambda;
    EXPECT_EQ(p.XStep, 0.02f);
    ASSERT_EQ(p.NPtsPerm, 11);
    EXPECT_EQ(p.XPerm[1].f(), 29.0f);
    EXPECT_TRUE(NearFloat(p.XPerm[2].f(), 29.02f));
    EXPECT_TRUE(NearFloat(p.XPerm[11].f(), 29.2f));
    EXPECT_EQ(p.YPerm[5].f(), 1820.0f);
    EXPECT_EQ(p.YPerm[11].f(), 125.0f);
    EXPECT_EQ(p.YMinPerm.v, 120.0);
    EXPECT_EQ(p.YMaxPerm.v, 1820.0);
    // Untouched by this format: the fresh buffer's 1 and 2.
    EXPECT_EQ(p.XStart, 1.0f);
    EXPECT_EQ(p.XEnd, 2.0f);
    EXPECT_EQ(p.UdfHeader[1], "SampleIdent,T-0042,/");
    EXPECT_EQ(p.UdfHeader[10], "DataAngleRange,  29.000,  29.200,/");
    EXPECT_EQ(p.UdfHeader[13], "RawScan");
    EXPECT_TRUE(ui.calls.empty());
  }
}

TEST_F(Udf, WriterGivesTheExpectedBytesAndReadsBack) {
  ASSERT_EQ(Load(FormatData("philips.udf"), ReadUdfFile), 0);
  const std::string expected = ReadBytes(FormatData("philips.written.udf"));
  ASSERT_EQ(Written(), expected);
  ASSERT_EQ(Load(tmp.path("out.udf"), ReadUdfFile, 2), 0);
  const ProfileBuffer &a = s.Buf[1], &b = s.Buf[2];
  EXPECT_EQ(b.UdfHeader[10], "DataAngleRange,  29     ,  29.2   ,/");
  EXPECT_EQ(b.Title, a.Title);
  EXPECT_EQ(b.Lambda, a.Lambda);
  EXPECT_EQ(b.XStep, a.XStep);
  ASSERT_EQ(b.NPtsPerm, a.NPtsPerm);
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(b.XPerm[i].v, a.XPerm[i].v) << i;
    EXPECT_EQ(b.YPerm[i].v, a.YPerm[i].v) << i;
  }
  EXPECT_EQ(Written(2), expected);
}

TEST_F(Udf, WavelengthRule) {
  struct Case {
    const char* what;
    std::string lines;
    float lambda;  // the buffer held 1.25 before: never inherited
  };
  const std::string a1 = "LabdaAlpha1,1.54060,/\r\n", a2 = "LabdaAlpha2,1.54439,/\r\n",
                    ratio = "RatioAlpha21,0.5,/\r\n";
  // The spellings of real files and of the help text.
  const std::string b1 = "LambdaAlpha1,1.54060,/\r\n", b2 = "LambdaAlpha2,1.54439,/\r\n";
  const Case cases[] = {
      // (1.5406 + 0.5 * 1.54439) / 1.5, rounded to f32.
      {"mean without a monochromator line", a1 + a2 + ratio, 1.5418633f},
      {"monochromator YES", a1 + a2 + ratio + "MonochromatorUse,YES,/\r\n", 1.5406f},
      // The mean needs alpha 1: without it there is no wavelength (0), not
      // r * l2 / (1 + r).
      {"monochromator NO without alpha 1", a2 + ratio + "MonochromatorUse,NO,/\r\n", 0.0f},
      {"a ratio of -1", a1 + a2 + "RatioAlpha21,-1,/\r\n", 1.5406f},
      {"alpha 1 and ratio without alpha 2", a1 + ratio, 1.5406f},
      {"no wavelength line", "Anode,Cu,/\r\n", 0.0f},
      {"the help text's spelling, mean", b1 + b2 + ratio, 1.5418633f},
      {"the help text's spelling, monochromator", b1 + b2 + ratio + "MonochromatorUsed,YES,/\r\n",
       1.5406f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.Buf[1].Lambda = 1.25f;
    ASSERT_EQ(Read(c.lines + "ScanStepSize,0.02,/\r\nRawScan\r\n1,2,/\r\n"), 0);
    EXPECT_TRUE(NearFloat(s.Buf[1].Lambda, c.lambda)) << s.Buf[1].Lambda;
  }
}

TEST_F(Udf, TitleAbscissaeAndCounts) {
  Occupy(1);
  ASSERT_EQ(Read(CrLf({"Title1,Quartz standard,/", "Title2,never in the title,/",
                       "Title1,Sample 12,/", "ScanStepSize,0.5,/", "RawScan",
                       "324, 306, 296,/"})),
            0);
  const ProfileBuffer& p = s.Buf[1];
  EXPECT_EQ(p.Title, FixedTitle(" Quartz standard / Sample / 0.5"));
  EXPECT_EQ(p.NPtsPerm, 3);
  EXPECT_EQ(p.YPerm[3].f(), 296.0f);
  // No range line: start 0, nothing of the old profile's.
  EXPECT_EQ(p.XStep, 0.5f);
  EXPECT_EQ(p.XPerm[1].v, 0.0);
  EXPECT_EQ(p.XPerm[3].v, 1.0);

  // Point i at start + (i - 1) * step, with no rounding drift:
  // 5 + 2750 * 0.02 = 60, and 5 + 1000 * 0.0167 = 21.7.
  std::string counts;
  for (int i = 0; i < 2751; ++i) counts += "1,";
  ASSERT_EQ(Read(CrLf({"DataAngleRange,5,60,/", "ScanStepSize,0.02,/", "RawScan", counts})), 0);
  EXPECT_EQ(s.Buf[1].NPtsPerm, 2751);
  EXPECT_TRUE(NearFloat(s.Buf[1].XPerm[2].f(), 5.02f));
  EXPECT_TRUE(NearFloat(s.Buf[1].XPerm[2751].f(), 60.0f));
  ASSERT_EQ(Read(CrLf({"DataAngleRange,5,60,/", "ScanStepSize,0.0167,/", "RawScan", counts})), 0);
  EXPECT_TRUE(NearFloat(s.Buf[1].XPerm[1001].f(), 21.7f)) << s.Buf[1].XPerm[1001].v;
  // A line longer than 80 columns and with more than 24 numbers loses
  // nothing and shows nothing.
  EXPECT_EQ(counts.size(), 5502u);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(Udf, WriterLines) {
  ASSERT_EQ(Read(CrLf({"DataAngleRange,5,6,/", "ScanStepSize,0.02,/", "RawScan", "1,2,/"})), 0);
  ProfileBuffer& p = s.Buf[1];
  p.NPtsPerm = 0;
  p.XMinPerm = Cell(5.0f);
  p.XMaxPerm = Cell(6.0f);
  const std::string head =
      "DataAngleRange,   5     ,   6     ,/\r\nScanStepSize,   0.02  ,/\r\nRawScan\r\n";
  EXPECT_EQ(Written(), head);  // 0 points: nothing after "RawScan"
  for (int i = 1; i <= 9; ++i) p.YPerm[i] = Cell(static_cast<float>(i));
  p.NPtsPerm = 8;
  EXPECT_EQ(Written(), head +
                           "       1,       2,       3,       4,       5,       6,       7,"
                           "       8,/\r\n");
  p.NPtsPerm = 9;
  // Rounded half to even; counts above 32767 are written whole.
  p.YPerm[1] = Cell(2.5f);
  p.YPerm[9] = Cell(40000.0f);
  EXPECT_EQ(Written(), head +
                           "       2,       2,       3,       4,       5,       6,       7,"
                           "       8\r\n   40000,/\r\n");
  // Under a "," system the header numbers keep ".".
  ui.separator = ",";
  p.XStep = 0.0125f;
  EXPECT_NE(Written().find("ScanStepSize,   0.0125,/\r\n"), std::string::npos);
  ui.separator = ".";

  // A count beyond the field is refused; nothing is written.
  p.YPerm[3] = Cell(123456789.0f);
  const std::string refused = tmp.path("big.udf");
  EXPECT_FALSE(WriteUdfFile(p, refused, ui));
  EXPECT_FALSE(test::FileExists(refused));
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_NE(ui.lastMessage()->text.find("point 3"), std::string::npos);

  // A buffer without a stored "RawScan" line gets the three lines a reader
  // needs.
  ProfileStore fresh;
  ProfileBuffer q = fresh.Buf[1];
  q.SetFormat(FileFormat::Philips);
  q.XMinPerm = Cell(5.0f);
  q.XMaxPerm = Cell(6.0f);
  q.XStep = 0.02f;
  const std::string out = tmp.path("bare.udf");
  ASSERT_TRUE(WriteUdfFile(q, out, ui));
  EXPECT_EQ(ReadBytes(out), head);
}

TEST_F(Udf, Refusals) {
  std::string limit = "ScanStepSize,0.01,/\r\nRawScan\r\n";
  for (int i = 0; i < 1000; ++i) limit += "1,1,1,1,1,1,1,1\r\n";
  ASSERT_EQ(Read(limit), 0);
  EXPECT_EQ(s.Buf[1].NPtsPerm, 8000);

  std::string longHeader;
  for (int i = 0; i < 30; ++i) longHeader += "Anode,Cu,/\r\n";
  struct Case {
    const char* what;
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"8001 counts", limit + "1,/\r\n", std::string("Error|") + test::kPointLimit},
      {"no RawScan", CrLf({"Anode,Cu,/", "1,2,/"}), "RawScan"},
      {"RawScan as line 31", longHeader + CrLf({"RawScan", "1,/"}), "RawScan"},
      {"empty file", "", "RawScan"},
      {"a count out of range", CrLf({"ScanStepSize,1,/", "RawScan", "1,1E39,/"}), "out of range"},
      // Dropping a word that is not a count would move every later point
      // one step: the file is refused, naming the line.
      {"NaN among the counts", CrLf({"ScanStepSize,1,/", "RawScan", "1,2,3", "4,NaN,5,/"}),
       "Line 4 holds \"NaN\" where a count should be."},
      {"a count glued to its slash",
       CrLf({"ScanStepSize,1,/", "RawScan", "1,2,3,", "4,5,6,", "7,110/"}),
       "Line 5 holds \"110/\" where a count should be."},
      // The abscissae are built from the step.
      {"no ScanStepSize", CrLf({"DataAngleRange,5,6,/", "RawScan", "1,2,/"}), "ScanStepSize"},
      {"ScanStepSize 0", CrLf({"ScanStepSize,0,/", "RawScan", "1,2,/"}), "is 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.clear();
    Occupy(1);
    ASSERT_EQ(Read(c.file), 1);
    const std::string m = OnlyMessage();
    if (c.message.find('|') != std::string::npos) {
      EXPECT_EQ(m, c.message);
    } else {
      EXPECT_EQ(m.substr(0, 6), "Error|");
      EXPECT_NE(m.find(c.message), std::string::npos) << m;
    }
    ExpectUntouched(1);
  }
}

}  // namespace
}  // namespace torvel
