// What the writers put in a file comes back when it is read: the PHILIPS
// angles to the last bit, the numbers of every format on a "," system, the
// real scans, and titles with characters beyond ASCII.
#include <gtest/gtest.h>

#include <string>

#include "formats/format_choice.h"
#include "formats/udf.h"
#include "instrument_fixture.h"
#include "shell/title_text.h"

namespace torvel {
namespace {

using test::FormatData;
using test::ReadBytes;
using test::RealData;

class WrittenFiles : public test::InstrumentFiles {
 protected:
  // Reads path into buffer b with the reader of a Format window option.
  int LoadAs(const std::string& path, FormatOption option, int b) {
    s.FileName = path;
    s.SetInpFormat(option);
    const int rc = ReadFileIntoBuffer(s, ui, b);
    if (rc == 0) CopyPermToTemp(s.Buf[b]);
    return rc;
  }
  int SaveAs(int b, FormatOption option, const std::string& path) {
    s.CurBuf = static_cast<std::int16_t>(b);
    s.FileName = path;
    return WriterForOption(option)(s, ui);
  }
  void ExpectSamePoints(int a, int b) {
    const ProfileBuffer &p = s.Buf[a], &q = s.Buf[b];
    ASSERT_EQ(q.NPtsPerm, p.NPtsPerm);
    for (int i = 1; i <= p.NPtsPerm; ++i) {
      ASSERT_EQ(q.XPerm[i].f(), p.XPerm[i].f()) << "x of point " << i;
      ASSERT_EQ(q.YPerm[i].f(), p.YPerm[i].f()) << "y of point " << i;
    }
  }
};

// An X'Pert-like scan: an odd step of many digits, title lines of about
// 100 characters, and a start that 4 decimals do not give back.
std::string XpertScan(int points, const std::string& start, const std::string& step) {
  const std::string title1 =
      "Title1,La2O3 reference powder, batch 7, spinner on, 40 kV 40 mA, programmable "
      "slits, sample changer,/";
  const std::string title2 =
      "Title2,Measured for the round robin of the powder diffraction group, second series "
      "of samples,/";
  std::string out = "SampleIdent,La2O3-7,/\r\n" + title1 + "\r\n" + title2 +
                    "\r\nLabdaAlpha1,1.54060,/\r\nDataAngleRange," + start + ",99.9,/\r\n"
                    "ScanStepSize," + step + ",/\r\nRawScan\r\n";
  for (int i = 1; i <= points; ++i) {
    out += std::to_string(100 + (i * 37) % 900);
    out += i == points ? ",/\r\n" : (i % 8 == 0 ? "\r\n" : ",");
  }
  return out;
}

TEST_F(WrittenFiles, PhilipsAnglesAndHeaderLinesComeBackExactly) {
  const struct {
    int points;
    const char* start;
    const char* step;
  } scans[] = {{3000, "10.00656", "0.02626056501"}, {5000, "5.0084", "0.0167113"}};
  for (const auto& scan : scans) {
    SCOPED_TRACE(scan.points);
    ASSERT_EQ(LoadText(XpertScan(scan.points, scan.start, scan.step),
                       ReaderForOption(FormatOption::Philips), 1),
              0);
    ASSERT_EQ(s.Buf[1].NPtsPerm, scan.points);
    const std::string out = tmp.path("saved.udf");
    ASSERT_EQ(SaveAs(1, FormatOption::Philips, out), 0);
    // 4 decimals of the first step (0.0263) would move the last of 3000
    // points by 2999 * 0.0000394 = 0.118 degrees.
    ASSERT_EQ(LoadAs(out, FormatOption::Philips, 2), 0);
    ExpectSamePoints(1, 2);
    EXPECT_EQ(s.Buf[2].XStep, s.Buf[1].XStep);
    // The title lines (over 80 characters) go back whole; the other lines as
    // they were.
    const std::string bytes = ReadBytes(out);
    EXPECT_GT(s.Buf[1].UdfHeader[2].size(), 80u);
    for (int line = 1; line <= 4; ++line) {
      EXPECT_TRUE(bytes.find(s.Buf[1].UdfHeader[line] + "\r\n") != std::string::npos) << line;
    }
    EXPECT_EQ(s.Buf[2].UdfHeader[2], s.Buf[1].UdfHeader[2]);
    EXPECT_EQ(s.Buf[2].UdfHeader[3], s.Buf[1].UdfHeader[3]);
    // Saving the reread buffer writes the same file.
    ASSERT_EQ(SaveAs(2, FormatOption::Philips, tmp.path("again.udf")), 0);
    EXPECT_TRUE(ReadBytes(tmp.path("again.udf")) == bytes);
  }
  EXPECT_TRUE(ui.callsOf("message").empty());
}

// Every format the program writes reads back on a "," system: files take
// "." whatever the screen shows.
TEST_F(WrittenFiles, CommaSystemWritesFilesThatReadBack) {
  const struct {
    FormatOption option;
    const char* fixture;
  } formats[] = {
      {FormatOption::ItalStructures, "ital.dat"}, {FormatOption::OneColumn, "onecol.txt"},
      {FormatOption::TwoColumns, "twocol.txt"},   {FormatOption::Cps120, "cps120_4096.adf"},
      {FormatOption::Philips, "philips.udf"},     {FormatOption::SiemensBruker, "bruker.uxd"}};
  ui.separator = ",";
  for (const auto& f : formats) {
    SCOPED_TRACE(f.fixture);
    ASSERT_EQ(LoadAs(FormatData(f.fixture), f.option, 1), 0);
    ProfileBuffer& p = s.Buf[1];
    if (f.option != FormatOption::Philips) p.YPerm[2] = Cell(12.5f);  // PHILIPS counts are whole
    p.Lambda = 1.54056f;  // PHILIPS and CPS-120 files do not write it
    const std::string out = tmp.path(std::string("comma-") + f.fixture);
    ASSERT_EQ(SaveAs(1, f.option, out), 0);
    ASSERT_EQ(LoadAs(out, f.option, 2), 0);
    ExpectSamePoints(1, 2);
    EXPECT_EQ(s.Buf[2].XStep, p.XStep);
    if (f.option != FormatOption::Cps120 && f.option != FormatOption::Philips) {
      EXPECT_EQ(s.Buf[2].Lambda, p.Lambda);
    }
    EXPECT_EQ(s.Buf[2].Title, p.Title);
    EXPECT_TRUE(ui.callsOf("message").empty());
  }
}

// The real scans load and save back in their own format with the same
// points, on either system.
TEST_F(WrittenFiles, RealScansSaveBackWithTheSamePoints) {
  const struct {
    const char* file;
    FormatOption option;
  } scans[] = {{"BT86_.UXD", FormatOption::SiemensBruker},
               {"nacl01.dat", FormatOption::TwoColumns},
               {"SiC_Zn.dat", FormatOption::TwoColumns}};
  for (const char* sep : {".", ","}) {
    ui.separator = sep;
    for (const auto& scan : scans) {
      SCOPED_TRACE(std::string(scan.file) + " " + sep);
      ASSERT_EQ(LoadAs(RealData(scan.file), scan.option, 1), 0);
      EXPECT_GT(s.Buf[1].NPtsPerm, 800);
      const std::string out = tmp.path(std::string("saved-") + scan.file);
      ASSERT_EQ(SaveAs(1, scan.option, out), 0);
      ASSERT_EQ(LoadAs(out, scan.option, 2), 0);
      ExpectSamePoints(1, 2);
    }
  }
}

// Titles: Latin-1 bytes of an old file are shown as Latin-1, UTF-8 stays,
// and the written file holds UTF-8 that reads back to the same title.
TEST_F(WrittenFiles, TitlesAreUtf8Text) {
  const struct {
    const char* what;
    std::string bytes, title;
  } cases[] = {
      {"Latin-1", "Probe \xC5 25\xB0" "C", "Probe \xC3\x85 25\xC2\xB0" "C"},
      {"UTF-8", "Cu K\xCE\xB1 scan", "Cu K\xCE\xB1 scan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(LoadText(c.bytes + "\r\n 1.5406\r\n 10 1\r\n 10.02 2\r\n",
                       ReaderForOption(FormatOption::TwoColumns), 1),
              0);
    EXPECT_EQ(s.Buf[1].Title, FixedTitle(c.title));
    ASSERT_EQ(SaveAs(1, FormatOption::TwoColumns, tmp.path("t2.txt")), 0);
    EXPECT_EQ(ReadBytes(tmp.path("t2.txt")).substr(0, 80), FixedTitle(c.title));
    ASSERT_EQ(LoadAs(tmp.path("t2.txt"), FormatOption::TwoColumns, 2), 0);
    EXPECT_EQ(s.Buf[2].Title, s.Buf[1].Title);
  }
  // A title line whose 80-byte cut falls inside a character stops before it.
  ASSERT_EQ(LoadText(std::string(79, 'a') + "\xCE\xB1\r\n 1.5406\r\n 10 1\r\n 10.02 2\r\n",
                     ReaderForOption(FormatOption::TwoColumns), 1),
            0);
  EXPECT_EQ(s.Buf[1].Title, std::string(79, 'a') + " ");
}

}  // namespace
}  // namespace torvel
