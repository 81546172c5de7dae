// CPS-120 channel files: title, records, the 8-point records, refusals and
// the writer's fixed fields.
#include "formats/cps120.h"

#include <gtest/gtest.h>

#include "instrument_fixture.h"

namespace torvel {
namespace {

using test::CrLf;
using test::FormatData;
using test::ReadBytes;

// Each test reads into store s and looks at s.Buf[1] unless it names another buffer. Messages are
// collected in ui, whose separator field stands for the system's decimal separator.
class Cps120 : public test::InstrumentFiles {
 protected:
  int Read(const std::string& bytes) { return LoadText(bytes, ReadCps120File); }
  // Returns records 1 to 9, so whatever a test appends starts at record 10, the first data record.
  // The default date has two spaces between date and time, which lets a test see that the title
  // closes them up to one.
  static std::string Header(const std::string& date = " 23/6/98  12:06:43",
                            const std::string& time = "620.5") {
    return CrLf({"4096", date, time, "Op", "", "1 2 3", "", "", "9 9"});
  }
};

TEST_F(Cps120, ExampleFile) {
  // The same file must give the same values under either system separator, so the whole load is
  // repeated for both.
  for (const char* sep : {".", ","}) {
    ui.separator = sep;
    // Set before the load so that the last two checks can tell a reader that leaves these fields
    // alone from one that resets them.
    s.Buf[1].Lambda = 1.54f;
    s.Buf[1].CalCoef[1] = 10.5;
    ASSERT_EQ(Load(FormatData("cps120.adf"), ReadCps120File), 0);
    const ProfileBuffer& p = s.Buf[1];
    // Expected values: the examples' README.
    EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::Cps120));
    EXPECT_EQ(p.Title, FixedTitle("4096  14/3/01 09:15:30  300 Operator"));
    // The date line keeps the inner spacing of its record, while the title above has the same
    // words one space apart.
    EXPECT_EQ(p.CpsDateLine, FixedTitle(" 14/3/01   09:15:30"));
    EXPECT_EQ(p.CpsTime, 300);
    EXPECT_EQ(p.CpsOperator, FixedTitle("Operator"));
    // Two data records of eight numbers make the 16 points, numbered from channel 1 with a step of
    // 1.
    EXPECT_EQ(p.NPtsPerm, 16);
    EXPECT_EQ(p.XPerm[1].v, 1.0);
    EXPECT_EQ(p.XPerm[16].v, 16.0);
    EXPECT_EQ(p.YPerm[3].f(), 17.5f);
    EXPECT_EQ(p.YPerm[16].f(), 5.0f);
    EXPECT_EQ(p.XStart, 1.0f);
    EXPECT_EQ(p.XEnd, 16.0f);
    EXPECT_EQ(p.XStep, 1.0f);
    EXPECT_EQ(p.YMinPerm.v, 5.0);
    EXPECT_EQ(p.YMaxPerm.v, 41.5);
    // Wavelength and calibration are not the format's.
    EXPECT_EQ(p.Lambda, 1.54f);
    EXPECT_EQ(p.CalCoef[1], 10.5);
  }
}

TEST_F(Cps120, TitleTimeAndShortRecords) {
  ui.separator = ",";
  // The three records give points 1 to 8 as 1, 2, 3 and five zeros, points 9 to 16 as zeros, and
  // points 17 to 24 as 1 to 8. The ninth number of the last record must not become point 25.
  ASSERT_EQ(Read(Header() + CrLf({"1 2 3", "", "1 2 3 4 5 6 7 8 9"})), 0);
  const ProfileBuffer& p = s.Buf[1];
  // The title's numbers use the system separator; the time is rounded half
  // to even for CpsTime only.
  EXPECT_EQ(p.Title, FixedTitle("4096  23/6/98 12:06:43  620,5 " + FixedTitle("Op")));
  EXPECT_EQ(p.CpsTime, 620);
  // Every record gives eight points; missing numbers are 0, extras dropped.
  EXPECT_EQ(p.NPtsPerm, 24);
  EXPECT_EQ(p.YPerm[3].f(), 3.0f);
  EXPECT_EQ(p.YPerm[4].f(), 0.0f);
  EXPECT_EQ(p.YPerm[9].f(), 0.0f);
  EXPECT_EQ(p.YPerm[24].f(), 8.0f);
}

TEST_F(Cps120, Refusals) {
  std::string limit = Header();
  // 1000 records of eight points make 8000, the largest file accepted. The text is used again
  // below with one more record to go just past the limit.
  for (int r = 0; r < 1000; ++r) limit += "1 1 1 1 1 1 1 1\r\n";
  ASSERT_EQ(Read(limit), 0);
  EXPECT_EQ(s.Buf[1].NPtsPerm, 8000);

  struct Case {
    const char* what;
    std::string file;
    std::string message;  // title|text, or a part of the text of an "Error" box
  };
  // The time 40000 would still fit an unsigned 16-bit number, so its refusal shows that the signed
  // limit of 32767 applies.
  const Case cases[] = {
      {"8 words on record 2", Header(" a b c d e f g h") + CrLf({"1"}),
       "Warning|Something wrong in the second record of the file"},
      {"1001 data records", limit + CrLf({"1"}), std::string("Error|") + test::kPointLimit},
      {"no data record", Header(), "first data record"},
      {"time beyond 16 bits", Header(" 1/1/01", "40000") + CrLf({"1"}), "measuring time"},
      {"text among the data", Header() + CrLf({"30.25 200 cps"}), "Record 10 holds text"},
      {"no count on record 1", CrLf({"Title", "d", "1", "o", "", "", "", "", "", "1"}),
       "no channel count"},
      {"empty file", "", "Error|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without clearing, OnlyMessage would also meet the message of the case before. Occupy then
    // fills the buffer, so that a load which fails halfway would show as a change.
    ui.clear();
    Occupy(1);
    ASSERT_EQ(Read(c.file), 1);
    const std::string m = OnlyMessage();
    // A '|' in the expected text means a comparison from the start of title and text, so "Error|"
    // alone checks just the title. Without it the box must be an "Error" and hold the words
    // somewhere in its text.
    if (c.message.find('|') != std::string::npos) {
      EXPECT_EQ(m.substr(0, c.message.size()), c.message);
    } else {
      EXPECT_EQ(m.substr(0, 6), "Error|");
      EXPECT_NE(m.find(c.message), std::string::npos) << m;
    }
    ExpectUntouched(1);
  }
}

TEST_F(Cps120, WriterReproducesTheExampleAndRoundsHalfToEven) {
  ASSERT_EQ(Load(FormatData("cps120_4096.adf"), ReadCps120File), 0);
  EXPECT_EQ(s.Buf[1].NPtsPerm, 4096);
  EXPECT_EQ(s.Buf[1].YMinPerm.v, 50.0);
  EXPECT_EQ(s.Buf[1].YMaxPerm.v, 146.5);
  const std::string out = tmp.path("out.adf");
  ASSERT_TRUE(WriteCps120File(s.Buf[1], out, ui));
  EXPECT_EQ(ReadBytes(out), ReadBytes(FormatData("cps120_4096.adf")));

  // 12.25 -> 12.2 and 12.75 -> 12.8 (half to even); "." under a "," system.
  ui.separator = ",";
  // Both values are exact in binary, so they are true ties and the result depends on the rounding
  // rule alone.
  s.Buf[1].YPerm[1] = Cell(12.25f);
  s.Buf[1].YPerm[2] = Cell(12.75f);
  ASSERT_TRUE(WriteCps120File(s.Buf[1], out, ui));
  const std::string bytes = ReadBytes(out);
  // The first of the six line ends closes record 4 and the other five are the empty records 5 to
  // 9. Skipping these 12 bytes lands on record 10.
  const std::size_t rec10 = bytes.find("\r\n\r\n\r\n\r\n\r\n\r\n") + 12;
  // 18 characters are two fields of nine, each right-aligned with one decimal.
  EXPECT_EQ(bytes.substr(rec10, 18), "     12.2     12.8");

  // A value whose text would fill its field is refused, no file written.
  s.Buf[1].YPerm[5] = Cell(-12345678.0f);
  const std::string refused = tmp.path("refused.adf");
  EXPECT_FALSE(WriteCps120File(s.Buf[1], refused, ui));
  EXPECT_FALSE(test::FileExists(refused));
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_NE(ui.lastMessage()->text.find("channel 5"), std::string::npos);
}

TEST_F(Cps120, RoundTripKeepsRecordsAndTenthsOfCounts) {
  ASSERT_EQ(Load(FormatData("cps120_4096.adf"), ReadCps120File), 0);
  // Thirds seldom end on a tenth, so most points lose something when written and the tolerance
  // below is put to use.
  for (int i = 1; i <= 4096; ++i) s.Buf[1].YPerm[i] = Cell(static_cast<float>(i) / 3.0f);
  const std::string out = tmp.path("rt.adf");
  ASSERT_TRUE(WriteCps120File(s.Buf[1], out, ui));
  // Copied before the second load, so the expected values stay fixed whatever that load does to
  // the store.
  const ProfileBuffer before = s.Buf[1];
  ASSERT_EQ(Load(out, ReadCps120File, 2), 0);
  const ProfileBuffer& p = s.Buf[2];
  EXPECT_EQ(p.Title, before.Title);
  EXPECT_EQ(p.CpsDateLine, before.CpsDateLine);
  EXPECT_EQ(p.CpsOperator, before.CpsOperator);
  EXPECT_EQ(p.CpsTime, before.CpsTime);
  EXPECT_EQ(p.NPtsPerm, 4096);
  EXPECT_EQ(p.XStep, 1.0f);
  // Writing to tenths moves a value by at most 0.05, as 2/3 becomes 0.7. The extra 1e-4 covers
  // single precision, whose spacing near 1365 is about 0.00012.
  for (int i : {1, 2, 1000, 4096})
    EXPECT_NEAR(p.YPerm[i].v, before.YPerm[i].v, 0.05 + 1e-4) << i;
}

}  // namespace
}  // namespace torvel
