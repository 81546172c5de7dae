// One-column and two-column files: reading, writing, refusals.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "formats/columns.h"
#include "formats/format_choice.h"
#include "formats/format_common.h"
#include "shell/dispatch.h"
#include "shell/store.h"
#include "support/real_data.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

namespace torvel {
namespace {

using test::ReadBytes;
using test::ScriptedUi;
using test::TempDir;

constexpr FormatOption kOneColumn = FormatOption::OneColumn;
constexpr FormatOption kTwoColumns = FormatOption::TwoColumns;

const char* kPointLimit =
    "Profile with more than 8000 points.\nNot allowed in the present version of the "
    "program.\nReturn to main menu.";

std::string Data(const std::string& name) { return std::string(TORVEL_TEST_DATA) + "/formats/" + name; }

class ColumnFiles : public ::testing::Test {
 protected:
  // Reads a file into buffer b as the dispatcher does: reader, commit, copy.
  int Load(const std::string& path, FormatOption option, int b = 1) {
    s.FileName = path;
    s.SetInpFormat(option);
    int rc = ReadFileIntoBuffer(s, ui, b);
    if (rc == 0) CopyPermToTemp(s.Buf[b]);
    return rc;
  }
  // The same with the file's bytes in memory, through the option's reader;
  // the messages name in.txt, which is never written.
  int LoadText(const std::string& bytes, FormatOption option, int b = 1) {
    const std::string path = tmp.path("in.txt");
    s.FileName = path;
    const FormatReader reader = ReaderForOption(option);
    int rc = ReadIntoBuffer(s, b, [&](ProfileBuffer& buf) {
      ReadContext ctx{s, ui, path, buf, b, bytes};
      return reader(ctx);
    });
    if (rc == 0) CopyPermToTemp(s.Buf[b]);
    return rc;
  }
  int Save(int b, FormatOption option, const std::string& name) {
    s.CurBuf = static_cast<std::int16_t>(b);
    s.FileName = tmp.path(name);
    return WriterForOption(option)(s, ui);
  }
  // A buffer with a known profile, to see that a refused file leaves it alone.
  void Occupy(int b) {
    ProfileBuffer& p = s.Buf[b];
    p.Title = FixedTitle("Old profile");
    p.SetFormat(FileFormat::ItalStructures);
    p.NPtsPerm = 2;
    p.XPerm[1] = Cell(1.0f);
    p.XPerm[2] = Cell(2.0f);
    p.YPerm[1] = Cell(7.0f);
    p.YPerm[2] = Cell(8.0f);
    p.Lambda = 1.5f;
    p.XStep = 1.0f;
  }
  void ExpectOldProfile(int b) {
    const ProfileBuffer& p = s.Buf[b];
    EXPECT_EQ(p.Title, FixedTitle("Old profile"));
    EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::ItalStructures));
    EXPECT_EQ(p.NPtsPerm, 2);
    EXPECT_EQ(p.YPerm[2].v, 8.0);
    EXPECT_EQ(p.Lambda, 1.5f);
    EXPECT_EQ(p.XStep, 1.0f);
  }

  ProfileStore s;
  ScriptedUi ui;
  TempDir tmp;
};

// Values from the examples README (computed from a model of the layouts).
TEST_F(ColumnFiles, ExampleOneColumnFile) {
  ASSERT_EQ(Load(Data("onecol.txt"), kOneColumn, 3), 0);
  const ProfileBuffer& p = s.Buf[3];
  EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::OneColumn));
  EXPECT_EQ(p.Title, FixedTitle("Corundum one-column test"));
  EXPECT_EQ(p.NPtsPerm, 7);
  EXPECT_EQ(p.XPerm[1].f(), 5.0f);
  EXPECT_EQ(p.XPerm[7].f(), 5.12f);
  EXPECT_EQ(p.XStart, 5.0f);
  EXPECT_EQ(p.XEnd, 5.12f);
  EXPECT_EQ(p.XStep, 0.02f);
  EXPECT_EQ(p.Lambda, 1.54056f);
  EXPECT_EQ(p.YMinPerm.v, 10.0);
  EXPECT_EQ(p.YMaxPerm.v, 40.0);
  EXPECT_EQ(p.YPerm[4].v, 33.5);
  EXPECT_EQ(p.XMinPerm.f(), 5.0f);
  EXPECT_EQ(p.XMaxPerm.f(), 5.12f);
  EXPECT_EQ(p.NPtsTemp, 7);
  EXPECT_EQ(p.YTemp[4].v, 33.5);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(ColumnFiles, ExampleTwoColumnsFile) {
  ASSERT_EQ(Load(Data("twocol.txt"), kTwoColumns, 2), 0);
  const ProfileBuffer& p = s.Buf[2];
  EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::TwoColumns));
  EXPECT_EQ(p.Title, FixedTitle("Silicon 111 region, two columns"));
  EXPECT_EQ(p.NPtsPerm, 6);
  EXPECT_EQ(p.XPerm[1].f(), 28.3f);
  EXPECT_EQ(p.XPerm[6].f(), 28.4f);
  EXPECT_EQ(p.XStart, 28.3f);
  EXPECT_EQ(p.XEnd, 28.4f);
  // A constant step, stored as (X6 - X1) / 5 of the single values.
  EXPECT_NEAR(p.XStep, 0.02, 1e-6);
  EXPECT_EQ(p.Lambda, 1.54056f);
  EXPECT_EQ(p.YMinPerm.v, 210.0);
  EXPECT_EQ(p.YMaxPerm.v, 1480.0);
  EXPECT_EQ(p.XMaxPerm.f(), 28.4f);
}

// Loading and saving the examples again gives the same bytes, under "." and
// under "," alike: files always take ".".
TEST_F(ColumnFiles, ExamplesRoundTripByteForByte) {
  ASSERT_EQ(Load(Data("onecol.txt"), kOneColumn, 1), 0);
  ASSERT_EQ(Load(Data("twocol.txt"), kTwoColumns, 2), 0);
  ASSERT_EQ(Save(1, kOneColumn, "one.txt"), 0);
  ASSERT_EQ(Save(2, kTwoColumns, "two.txt"), 0);
  EXPECT_EQ(ReadBytes(tmp.path("one.txt")), ReadBytes(Data("onecol.txt")));
  EXPECT_EQ(ReadBytes(tmp.path("two.txt")), ReadBytes(Data("twocol.txt")));

  ui.separator = ",";
  ASSERT_EQ(Save(1, kOneColumn, "one,.txt"), 0);
  ASSERT_EQ(Save(2, kTwoColumns, "two,.txt"), 0);
  EXPECT_EQ(ReadBytes(tmp.path("one,.txt")), ReadBytes(Data("onecol.txt")));
  EXPECT_EQ(ReadBytes(tmp.path("two,.txt")), ReadBytes(Data("twocol.txt")));
  EXPECT_TRUE(ui.calls.empty());
}

struct ReadCase {
  const char* what;
  FormatOption option;
  const char* bytes;
  const char* title;  // then blanks to 80
  int n;
  float lambda;
  float xstep;
  float x1, y1, xn, yn;
};
// The case's name in test listings and failure reports, not its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class ColumnReadCases : public ColumnFiles, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ColumnReadCases, Reads) {
  const ReadCase& c = GetParam();
  ASSERT_EQ(LoadText(c.bytes, c.option), 0) << c.what;
  const ProfileBuffer& p = s.Buf[1];
  EXPECT_EQ(p.Title, FixedTitle(c.title)) << c.what;
  ASSERT_EQ(p.NPtsPerm, c.n) << c.what;
  EXPECT_FLOAT_EQ(p.Lambda, c.lambda) << c.what;
  EXPECT_NEAR(p.XStep, c.xstep, 1e-6) << c.what;
  EXPECT_FLOAT_EQ(p.XPerm[1].f(), c.x1) << c.what;
  EXPECT_FLOAT_EQ(p.YPerm[1].f(), c.y1) << c.what;
  EXPECT_FLOAT_EQ(p.XPerm[c.n].f(), c.xn) << c.what;
  EXPECT_FLOAT_EQ(p.YPerm[c.n].f(), c.yn) << c.what;
  EXPECT_TRUE(ui.calls.empty()) << c.what;
}

// Expected values worked by hand from the layouts.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ColumnReadCases,
    ::testing::Values(
        // One column: no title; point 3 at 10 + 2 x 0.02.
        ReadCase{"one: no title", kOneColumn, "10.0 0.02 1.5406\r\n5\r\n6\r\n7\r\n",
                 " File without title ", 3, 1.5406f, 0.02f, 10.0f, 5.0f, 10.04f, 7.0f},
        // A title of numbers only is the header; the real header is point 1.
        ReadCase{"one: numeric title", kOneColumn, "2024 7 1\r\n 5 0.02 1.5\r\n12\r\n",
                 " File without title ", 2, 1.0f, 7.0f, 2024.0f, 5.0f, 2031.0f, 12.0f},
        // A last empty line is one more point with intensity 0.
        ReadCase{"one: trailing empty line", kOneColumn, "T \"q\"\r\n 5 0.5\r\n12\r\n\r\n",
                 "T  q ", 2, 0.0f, 0.5f, 5.0f, 12.0f, 5.5f, 0.0f},
        // A title of quotes alone is blank once they are blanks.
        ReadCase{"one: title of quotes", kOneColumn, "\"\"\r\n 5 0.5\r\n12\r\n13\r\n",
                 " File without title ", 2, 0.0f, 0.5f, 5.0f, 12.0f, 5.5f, 13.0f},
        // Line ends LF, CR, none at the end; tabs as blanks.
        ReadCase{"one: LF and CR ends", kOneColumn, "Title\n1\t2\r3\n4", "Title", 2, 0.0f,
                 2.0f, 1.0f, 3.0f, 3.0f, 4.0f},
        // Two columns: line 1 is point 1.
        ReadCase{"two: no title", kTwoColumns, "28.3 210\r\n28.32 260\r\n28.34 900\r\n",
                 " file without title ", 3, 0.0f, 0.02f, 28.3f, 210.0f, 28.34f, 900.0f},
        // A one-number title is the wavelength; the wavelength line becomes point 1.
        ReadCase{"two: numeric title", kTwoColumns, "123\r\n1.54056\r\n28.3 210\r\n",
                 " file without title ", 2, 123.0f, 26.75944f, 1.54056f, 0.0f, 28.3f, 210.0f},
        // Last difference 0.03 against 0.02: variable step.
        ReadCase{"two: variable step", kTwoColumns, "T\r\n1.5\r\n1.00 1\r\n1.02 2\r\n1.04 3\r\n1.07 4\r\n",
                 "T", 4, 1.5f, 0.0f, 1.0f, 1.0f, 1.07f, 4.0f},
        ReadCase{"two: constant step", kTwoColumns, "T\r\n1.5\r\n1.00 1\r\n1.02 2\r\n1.04 3\r\n1.06 4\r\n",
                 "T", 4, 1.5f, 0.02f, 1.0f, 1.0f, 1.06f, 4.0f},
        // A step of 0.0125 is constant, not variable, and stored whole.
        ReadCase{"two: step 0.0125", kTwoColumns,
                 "T\r\n1\r\n10 1\r\n10.0125 2\r\n10.025 3\r\n10.0375 4\r\n10.05 5\r\n", "T", 5,
                 1.0f, 0.0125f, 10.0f, 1.0f, 10.05f, 5.0f},
        // "0 0" after two points ends the data, quietly when only blank
        // lines follow.
        ReadCase{"two: end line", kTwoColumns, "T\r\n1\r\n5 1\r\n6 2\r\n0 0\r\n\r\n \r\n", "T",
                 2, 1.0f, 1.0f, 5.0f, 1.0f, 6.0f, 2.0f},
        ReadCase{"two: empty last lines", kTwoColumns, "T\r\n1\r\n5 1\r\n6 2\r\n7 3\r\n\r\n\r\n",
                 "T", 3, 1.0f, 1.0f, 5.0f, 1.0f, 7.0f, 3.0f},
        // A wavelength line of three numbers is skipped; tabs separate columns.
        ReadCase{"two: skipped line, tabs", kTwoColumns, "T\r\n1 2 3\r\n28.3\t210\r\n28.32\t260",
                 "T", 2, 0.0f, 0.02f, 28.3f, 210.0f, 28.32f, 260.0f},
        // An empty title line does not make the buffer look empty.
        ReadCase{"two: empty title", kTwoColumns, "\r\n1.5\r\n5 1\r\n6 2\r\n",
                 " file without title ", 2, 1.5f, 1.0f, 5.0f, 1.0f, 6.0f, 2.0f}),
    [](const auto& testInfo) {
      std::string n = testInfo.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A one-column header written with decimal commas is split by the parser
// into start 5, step 0, wavelength 2: every point would lie at 5, so the
// file is refused instead of loading a profile that cannot be shown.
TEST_F(ColumnFiles, OneColumnHeaderWithCommasIsRefused) {
  Occupy(1);
  ASSERT_EQ(LoadText("T\r\n 5 0,02 1,54056\r\n12\r\n13\r\n", kOneColumn), 1);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_NE(ui.lastMessage()->text.find("Every point lies at the abscissa 5:"), std::string::npos)
      << ui.lastMessage()->text;
  ExpectOldProfile(1);
}

// Counts beyond the classic seeds of -100000 and 100000 still give the
// profile's own extents.
TEST_F(ColumnFiles, ExtentsOfLargeCounts) {
  ASSERT_EQ(LoadText("T\r\n 1 1 1\r\n150000\r\n250000\r\n", kOneColumn, 1), 0);
  EXPECT_EQ(s.Buf[1].YMinPerm.v, 150000.0);
  EXPECT_EQ(s.Buf[1].YMaxPerm.v, 250000.0);
  ASSERT_EQ(LoadText("T\r\n1\r\n1 -150000\r\n2 -250000\r\n", kTwoColumns, 2), 0);
  EXPECT_EQ(s.Buf[2].YMinPerm.v, -250000.0);
  EXPECT_EQ(s.Buf[2].YMaxPerm.v, -150000.0);
}

TEST_F(ColumnFiles, PointLimit) {
  for (FormatOption option : {kOneColumn, kTwoColumns}) {
    std::string head = option == kOneColumn ? "T\r\n 1 1 1\r\n" : "T\r\n1\r\n";
    std::string full = head, over;
    for (int i = 1; i <= 8000; ++i)
      full += option == kOneColumn ? "5\r\n" : std::to_string(i) + " 5\r\n";
    over = full + (option == kOneColumn ? "5\r\n" : "8001 5\r\n");

    ASSERT_EQ(LoadText(full, option, 1), 0);
    EXPECT_EQ(s.Buf[1].NPtsPerm, 8000);
    EXPECT_EQ(s.Buf[1].XMaxPerm.v, 8000.0);

    Occupy(4);
    ui.clear();
    EXPECT_EQ(LoadText(over, option, 4), 1);
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, kPointLimit);
    EXPECT_EQ(ui.lastMessage()->title, "Error");
    EXPECT_EQ(ui.lastMessage()->icon, MsgIcon::None);
    ExpectOldProfile(4);
  }
}

// Files that hold no profile, or cannot be read at all: an "Error" box naming
// the file, and the buffer as it was.
TEST_F(ColumnFiles, UnreadableFilesLeaveTheBuffer) {
  std::string missing = tmp.path("missing.txt");
  std::string dir = tmp.path("");
  std::string empty = tmp.write("empty.txt", "");
  std::string titleOnly = tmp.write("title.txt", "Only a title\r\n");
  std::string binary = tmp.write("bin.dat", std::string("12 3\0\x01\x02", 7));
  // A number beyond the single range in a data line.
  std::string huge = tmp.write("huge.txt", "T\r\n1\r\n1e999 1\r\n6 1\r\n");
  for (FormatOption option : {kOneColumn, kTwoColumns}) {
    for (const std::string& f : {missing, dir, empty, titleOnly, binary, huge}) {
      Occupy(5);
      ui.clear();
      EXPECT_EQ(Load(f, option, 5), 1) << f;
      ASSERT_EQ(ui.callsOf("message").size(), 1u) << f;
      EXPECT_EQ(ui.lastMessage()->title, "Error");
      EXPECT_EQ(ui.lastMessage()->text.rfind(f + "\n", 0), 0u) << ui.lastMessage()->text;
      ExpectOldProfile(5);
    }
  }
}

// A reader sets only what its format gives: the calibration, peak list and
// wavelength of a one-column read that has none stay.
TEST_F(ColumnFiles, FieldsTheFormatDoesNotGiveStay) {
  s.Buf[1].CalCoef[1] = 20.0;
  s.Buf[1].NPeaks = 3;
  ASSERT_EQ(Load(Data("twocol.txt"), kTwoColumns, 1), 0);
  EXPECT_EQ(s.Buf[1].CalCoef[1], 20.0);
  EXPECT_EQ(s.Buf[1].NPeaks, 3);
}

TEST_F(ColumnFiles, OneColumnWriterRefusals) {
  const char* kCps =
      "File type \"CPS-120 (4096 channels)\" can be saved ONLY with its own format \nor in TWO "
      "COLUMNS format.";
  const char* kVariable = "Data with variable step cannot be saved as a \"one column\" file.";
  struct Case {
    int format;
    float step;
    const char* text;
  };
  // A step of 0 refuses every format, not only two-column buffers: the file
  // would read back with every point at the start.
  for (Case c : {Case{4, 1.0f, kCps}, Case{2, 0.0f, kVariable}, Case{6, 0.0f, kVariable}}) {
    Occupy(2);
    s.Buf[2].FileFormat = static_cast<std::int16_t>(c.format);
    s.Buf[2].XStep = c.step;
    ui.clear();
    EXPECT_EQ(Save(2, kOneColumn, "refused.txt"), 1);
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, c.text);
    EXPECT_EQ(ui.lastMessage()->title, "Error");
    EXPECT_FALSE(test::FileExists(tmp.path("refused.txt")));
  }
}

// Writes the header rounded as the layout says (4, 5 and 6 decimals, half to
// even) and reads back the same points.
TEST_F(ColumnFiles, OneColumnWriteAndReadBack) {
  Occupy(1);
  ProfileBuffer& p = s.Buf[1];
  p.SetFormat(FileFormat::ItalStructures);
  p.NPtsPerm = 3;
  p.XPerm[1] = Cell(12.25f);
  p.XMinPerm = Cell(12.25f);
  p.XStep = 0.0125f;
  p.Lambda = 1.5405625f;
  p.YPerm[1] = Cell(1.5f);
  p.YPerm[2] = Cell(2.0f);
  p.YPerm[3] = Cell(123456.7f);
  ASSERT_EQ(Save(1, kOneColumn, "w.txt"), 0);
  // 1.5405625 at 6 decimals: 1.540562 or 1.540563 by the binary value of the
  // single (1.54056251049041748...), so 1.540563.
  EXPECT_EQ(ReadBytes(tmp.path("w.txt")),
            FixedTitle("Old profile") + "\r\n 12.25 0.0125 1.540563\r\n1.5\r\n2\r\n123456.7\r\n");
  ASSERT_EQ(Load(tmp.path("w.txt"), kOneColumn, 2), 0);
  EXPECT_EQ(s.Buf[2].NPtsPerm, 3);
  EXPECT_EQ(s.Buf[2].XPerm[3].f(), 12.275f);
  EXPECT_EQ(s.Buf[2].YPerm[3].f(), 123456.7f);
}

// A start and a step that the header's 4 and 5 decimals do not give back
// (a diffractometer's step of 0.015592 over 2374 points, a start of
// 10.00005) are written with the digits they need: 0.01559 would move the
// last point by 2373 x 0.000002 = 0.0047 degrees. The rebuilt abscissae are
// the same single values.
TEST_F(ColumnFiles, OneColumnHeaderKeepsStartAndStep) {
  std::string file = "Long scan\r\n10.00005 0.015592 1.5406\r\n";
  for (int i = 1; i <= 2374; ++i) file += std::to_string(100 + i % 50) + "\r\n";
  ASSERT_EQ(LoadText(file, kOneColumn, 1), 0);
  ASSERT_EQ(Save(1, kOneColumn, "again.txt"), 0);
  ASSERT_EQ(Load(tmp.path("again.txt"), kOneColumn, 2), 0);
  const ProfileBuffer &p = s.Buf[1], &q = s.Buf[2];
  ASSERT_EQ(q.NPtsPerm, 2374);
  for (int i = 1; i <= 2374; ++i) ASSERT_EQ(q.XPerm[i].f(), p.XPerm[i].f()) << "point " << i;
  EXPECT_EQ(q.XStep, 0.015592f);
}

// A channel profile of 4096 points, as the CPS-120 example file holds it:
// Y(ch) = 50 + (ch mod 97) + 0.5 (ch mod 2).
void ChannelProfile(ProfileBuffer& p) {
  p.Title = FixedTitle("4096  14/3/01 09:15:30  300 Operator");
  p.SetFormat(FileFormat::Cps120);
  p.NPtsPerm = 4096;
  for (int ch = 1; ch <= 4096; ++ch) {
    p.XPerm[ch] = Cell(ch);
    p.YPerm[ch] = Cell(static_cast<float>(50 + ch % 97 + 0.5 * (ch % 2)));
  }
  p.XMinPerm = Cell(1);
  p.XMaxPerm = Cell(4096);
  p.XStep = 1.0f;
}

std::string Line(const std::string& file, int k) {  // line k (1-based) without its end
  std::size_t pos = 0;
  for (int i = 1; i < k; ++i) pos = file.find("\r\n", pos) + 2;
  return file.substr(pos, file.find("\r\n", pos) - pos);
}

TEST_F(ColumnFiles, TwoColumnsFromChannels) {
  ChannelProfile(s.Buf[3]);
  const std::string prompt =
      "File type \"CPS-120 (4096 channels)\" will be saved in TWO COLUMNS format.\nChannels are "
      "to be changed into 2-theta units? (Y/N)";

  // Any answer but "Y" or "y" writes channels.
  ui.inputs = {"yes"};
  ASSERT_EQ(Save(3, kTwoColumns, "ch.txt"), 0);
  ASSERT_EQ(ui.callsOf("input").size(), 1u);
  EXPECT_EQ(ui.callsOf("input")[0].text, prompt);
  EXPECT_EQ(ui.callsOf("input")[0].title, "Input");
  std::string ch = ReadBytes(tmp.path("ch.txt"));
  EXPECT_EQ(Line(ch, 3), " 1   51.5");
  EXPECT_EQ(Line(ch, 4098), " 4096   72");

  // Coefficients 20 and 0.01: channel 100 is 21 degrees, Y(100) = 50 + 3 (hand).
  s.Buf[3].CalCoef[1] = 20.0;
  s.Buf[3].CalCoef[2] = 0.01;
  ui.inputs = {"y"};
  ASSERT_EQ(Save(3, kTwoColumns, "tt.txt"), 0);
  EXPECT_EQ(Line(ReadBytes(tmp.path("tt.txt")), 102), " 21   53");

  // The coefficients of calib.cal (README): channel 1 -> 10.5245, 2048 ->
  // 60.20275, 4096 -> 109.0792.
  s.Buf[3].CalCoef = {};
  s.Buf[3].CalCoef[1] = static_cast<double>(10.5f);
  s.Buf[3].CalCoef[2] = static_cast<double>(0.0245f);
  s.Buf[3].CalCoef[3] = static_cast<double>(-1.2E-07f);
  s.Buf[3].CalCoef[4] = static_cast<double>(3.5E-12f);
  ui.inputs = {"Y"};
  ASSERT_EQ(Save(3, kTwoColumns, "cal.txt"), 0);
  std::string cal = ReadBytes(tmp.path("cal.txt"));
  EXPECT_EQ(Line(cal, 3), " 10.5245   51.5");
  EXPECT_EQ(Line(cal, 2050).substr(0, 10), " 60.20275 ");
  EXPECT_EQ(Line(cal, 4098), " 109.0792   72");
  // Read back: every point, and a variable step (the polynomial bends).
  ASSERT_EQ(Load(tmp.path("cal.txt"), kTwoColumns, 4), 0);
  EXPECT_EQ(s.Buf[4].NPtsPerm, 4096);
  EXPECT_EQ(s.Buf[4].XStep, 0.0f);
}

// Turning an uncalibrated channel profile into 2-theta would write 0 for every
// abscissa: the save is refused and nothing is written.
TEST_F(ColumnFiles, UncalibratedConversionRefused) {
  ChannelProfile(s.Buf[3]);
  ui.inputs = {"Y"};
  EXPECT_EQ(Save(3, kTwoColumns, "zero.txt"), 1);
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_FALSE(test::FileExists(tmp.path("zero.txt")));
  // A constant term of 0 is a calibration all the same: channel 100 is
  // 0 + 0.2 * 100 = 20 degrees (hand).
  s.Buf[3].CalCoef[2] = 0.2;
  ui.inputs = {"Y"};
  ASSERT_EQ(Save(3, kTwoColumns, "a0.txt"), 0);
  EXPECT_EQ(Line(ReadBytes(tmp.path("a0.txt")), 102).substr(0, 4), " 20 ");
}

TEST_F(ColumnFiles, TwoColumnsWriterRoundsAndSigns) {
  Occupy(1);
  ProfileBuffer& p = s.Buf[1];
  p.SetFormat(FileFormat::TwoColumns);
  p.Lambda = -1.0f;
  p.NPtsPerm = 2;
  p.YPerm[1] = Cell(0.125f);  // half to even: 0.12
  p.YPerm[2] = Cell(0.375f);  // 0.38
  ASSERT_EQ(Save(1, kTwoColumns, "r.txt"), 0);
  EXPECT_EQ(ReadBytes(tmp.path("r.txt")),
            FixedTitle("Old profile") + "\r\n-1\r\n 1   0.12\r\n 2   0.38\r\n");
}

TEST_F(ColumnFiles, FailedWriteIsReported) {
  Occupy(1);
  s.CurBuf = 1;
  s.FileName = tmp.path("no-such-folder/out.txt");
  EXPECT_EQ(WriteTwoColumnsFile(s, ui), 1);
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(ui.lastMessage()->text.rfind(s.FileName + "\n", 0), 0u);
}

// Real scans without a title line, one tab-separated: every point as the file has it.
TEST_F(ColumnFiles, RealScansLoadWithEveryPoint) {
  std::string dir = std::string(TORVEL_SHARED_DIR) + "/data/real/";
  TORVEL_REQUIRE_REAL_DATA(dir + "nacl01.dat");
  struct Case {
    const char* file;
    int n;
    float x1, y1, xn, yn;
    float step;  // (Xn - X1) / (n - 1), computed from the file
  };
  for (Case c : {Case{"nacl01.dat", 840, 19.9143f, 31, 52.3751f, 104, 0.0386899f},
                 Case{"SiC_Zn.dat", 4001, 20.0f, 49, 100.0f, 29, 0.02f}}) {
    ASSERT_EQ(Load(dir + c.file, kTwoColumns, 1), 0) << c.file;
    const ProfileBuffer& p = s.Buf[1];
    EXPECT_EQ(p.Title, FixedTitle(" file without title "));
    EXPECT_EQ(p.NPtsPerm, c.n) << c.file;
    EXPECT_EQ(p.XPerm[1].f(), c.x1);
    EXPECT_EQ(p.YPerm[1].f(), c.y1);
    EXPECT_EQ(p.XPerm[c.n].f(), c.xn);
    EXPECT_EQ(p.YPerm[c.n].f(), c.yn);
    EXPECT_EQ(p.XMinPerm.f(), c.x1);
    EXPECT_EQ(p.XMaxPerm.f(), c.xn);
    EXPECT_NEAR(p.XStep, c.step, 1e-6) << c.file;
    EXPECT_EQ(p.Lambda, 0.0f);
  }
  EXPECT_TRUE(ui.calls.empty());
}

}  // namespace
}  // namespace torvel

namespace torvel {
namespace {

// The readers' quick scan of data lines gives what the parser gives.
TEST(DataLines, SameNumbersAsTheParser) {
  std::string longLine(75, 'x');
  longLine += " 12345678";  // the number is cut at column 80
  std::string many;
  for (int i = 1; i <= 30; ++i) many += "a ";  // 30 words within 80 columns
  const std::string lines[] = {
      "", "   ", " 28.3   210", "28.3\t210", "28.3,210", "1,5", "a 1.5 b 2.5 c", "1.2.3 4",
      "E5 3 7", "3-4 +-3", "- . 7", "1e999 -1e999", "1E-05 2e3", "12a 5", longLine,
      "polypropylene_sample_2023_x 10 20", many, many + " 3 4", "\t\t 9 \t 8 ", "0 0",
      "+.5 -.25", "1e+ 2", "0.1 0.3", "28.299999237 1234567.891", "123456789012345 1.000000000000001",
      "0.000000000000001 -0.0", "5. .5", "9007199254740993 3", "- 5", "1234567890123456 2",
      "+7 -", "1.5e2 3 text 4"};
  for (const std::string& line : lines) {
    ParsedLineData parsed;
    ParseInputLine(parsed, line, nullptr);
    TruncationNotice notice;
    LineNumbers v = DataLineNumbers(line, notice);
    EXPECT_EQ(v.n1, parsed.ParsedNum[1]) << "[" << line << "]";
    EXPECT_EQ(v.n2, parsed.ParsedNum[2]) << "[" << line << "]";
    ParsedLineData again;
    ParseCounts counts = ParseInputLine(again, line, nullptr);
    fmt::DataFields d = fmt::ScanDataLine(line, nullptr);
    EXPECT_EQ(d.counts.words, counts.words) << "[" << line << "]";
    EXPECT_EQ(d.counts.numbers, counts.numbers) << "[" << line << "]";
    EXPECT_EQ(d.n1, again.ParsedNum[1]) << "[" << line << "]";
    EXPECT_EQ(d.n2, again.ParsedNum[2]) << "[" << line << "]";
  }
  // More than 24 words: the notice once per file, as the parser gives it.
  test::ScriptedUi ui;
  TruncationNotice notice{&ui};
  DataLineNumbers(many, notice);
  DataLineNumbers(many, notice);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.calls[0].text, "More than 24 words found in input.");
  EXPECT_EQ(ui.calls[0].title, "Truncated");
}

}  // namespace
}  // namespace torvel
