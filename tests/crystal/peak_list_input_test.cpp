#include "crystal/peak_list_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/scripted_ui.h"
#include "support/temp_files.h"

namespace torvel {
namespace {

using test::ScriptedUi;
using test::TempDir;

std::string Lines(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += std::to_string(100 + i) + " " + std::to_string(i) + " 3.1\r\n";
  return out;
}

// Form25: every line read is a peak, up to 100 lines; the preview shows the
// lines padded to 80 characters; numbers keep at most 7 significant digits
// (1234.5678 -> "1234.568", single precision's 7 digits); words are skipped; an empty line is
// a peak of "0"s; the texts take the system's separator.
TEST(PeakListInput, CalibrationLayoutAndLimit) {
  TempDir dir;
  auto s = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  for (int n : {150, 100, 0}) {
    PeakListInput in = ReadPeakListInput(dir.write("a.pks", Lines(n)), CalibrationInputLines);
    ASSERT_TRUE(in.ok);
    const int expected = n > 100 ? 100 : n;
    EXPECT_EQ(in.InputLineCount, expected);
    EXPECT_EQ(in.text.size(), static_cast<std::size_t>(81 * expected));
    TakeCalibrationPeakList(*s, ui, 3, in);
    EXPECT_EQ(s->Buf[3].NPeaks, expected);
  }

  const std::string file =
      " 1234.5678   812.3   3.14   28.443\r\npeak 934.5 x 100\n\n  28.443  100  3.1354\r"
      "1,5 2\t7";
  PeakListInput in = ReadPeakListInput(dir.write("b.pks", file), CalibrationInputLines);
  ASSERT_EQ(in.InputLineCount, 5);
  EXPECT_EQ(in.InputLines[0].size(), 80u);
  EXPECT_EQ(in.text.substr(0, 81), FixedTitle(" 1234.5678   812.3   3.14   28.443") + "\n");
  TakeCalibrationPeakList(*s, ui, 3, in);
  const ProfileBuffer& p = s->Buf[3];
  ASSERT_EQ(p.NPeaks, 5);
  // Number 1 is a channel: the list is in channels for cell refinement too,
  // whatever the buffer's format (here an empty buffer's 0).
  EXPECT_EQ(p.XUnits, FileFormatCode(FileFormat::Cps120));
  EXPECT_EQ(p.PeakChan[1], "1234.568");
  EXPECT_EQ(p.PeakInt[1], "812.3");
  EXPECT_EQ(p.PeakD[1], "3.14");
  EXPECT_EQ(p.PeakPos[1], "28.443");
  EXPECT_EQ(p.PeakChan[2], "934.5");
  EXPECT_EQ(p.PeakInt[2], "100");
  EXPECT_EQ(p.PeakD[2], "0");
  for (const std::string* f : {&p.PeakChan[3], &p.PeakInt[3], &p.PeakD[3], &p.PeakPos[3]})
    EXPECT_EQ(*f, "0");
  // A 2-theta list (three numbers): 2-theta in the channel, "0" position.
  EXPECT_EQ(p.PeakChan[4], "28.443");
  EXPECT_EQ(p.PeakPos[4], "0");
  // Commas split; tabs are blanks.
  EXPECT_EQ(p.PeakChan[5], "1");
  EXPECT_EQ(p.PeakInt[5], "5");
  EXPECT_EQ(p.PeakD[5], "2");
  EXPECT_EQ(p.PeakPos[5], "7");

  ScriptedUi comma;
  comma.separator = std::string(1, ',');
  TakeCalibrationPeakList(*s, comma, 3, in);
  EXPECT_EQ(s->Buf[3].PeakChan[1], "1234,568");
  EXPECT_TRUE(ui.calls.empty());

  EXPECT_FALSE(ReadPeakListInput(dir.path("none.pks"), CalibrationInputLines).ok);
  // The window's opening tells why, naming the file.
  s->FileName = dir.path("none.pks");
  EXPECT_FALSE(OpenCalibrationPeakList(*s, ui).ok);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.calls[0].title, "Error");
  EXPECT_EQ(ui.calls[0].text.rfind(s->FileName + "\n", 0), 0u);
}

// Form28: stops at a first number 0; units by the largest first number.
TEST(PeakListInput, CellLayout) {
  TempDir dir;
  auto s = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  struct Case {
    const char* file;
    int peaks;
    FileFormat units;  // 2-theta (None) or channels (Cps120)
    const char* pos1;
  } cases[] = {
      {"12.3 100 3.2\r\n0 0 0\r\n15.1 50 2.1\r\n", 1, FileFormat::None, "12.3"},
      {"934.5 812.3 3.14 28.443\r\n", 1, FileFormat::Cps120, "28.443"},
      {"180 10 1\r\n20 5 2\r\n", 2, FileFormat::None, "180"},
      {"180.01 10 1\r\n20 5 2\r\n", 2, FileFormat::Cps120, "0"},
      {"-5 10 1\r\n", 1, FileFormat::None, "-5"},
      {"", 0, FileFormat::None, nullptr},
      {"12 1 1\r\n\r\n13 1 1\r\n", 1, FileFormat::None, "12"},
  };
  for (const auto& c : cases) {
    s->Buf[2].XUnits = FileFormatCode(FileFormat::IcddCard);
    PeakListInput in = ReadPeakListInput(dir.write("c.pks", c.file), CellInputLines);
    TakeCellPeakList(*s, ui, 2, in);
    EXPECT_EQ(s->Buf[2].NPeaks, c.peaks) << c.file;
    EXPECT_EQ(s->Buf[2].XUnits, FileFormatCode(c.units)) << c.file;
    if (c.pos1) {
      EXPECT_EQ(s->Buf[2].PeakPos[1], c.pos1) << c.file;
    }
  }
  EXPECT_EQ(s->Buf[2].PeakChan[1], "12");
  EXPECT_TRUE(ui.calls.empty());

  // 150 lines: the preview holds them, the list stops at 100 with a message.
  PeakListInput in = ReadPeakListInput(dir.write("d.pks", Lines(150)), CellInputLines);
  EXPECT_EQ(in.InputLineCount, 150);
  TakeCellPeakList(*s, ui, 2, in);
  EXPECT_EQ(s->Buf[2].NPeaks, 100);
  EXPECT_EQ(s->Buf[2].PeakChan[100], "200");
  EXPECT_EQ(s->Buf[2].XUnits, FileFormatCode(FileFormat::Cps120));  // first numbers up to 200
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->title, "Truncated");
}

// A cell peak list without a peak (a first number 0 on its first line) is
// refused with its text; a list with one goes on silently.
TEST(PeakListInput, CellListWithoutPeakIsRefused) {
  TempDir dir;
  auto s = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  TakeCellPeakList(*s, ui, 2,
                   ReadPeakListInput(dir.write("e.pks", "0 5 1\r\n12 1 1\r\n"), CellInputLines));
  ASSERT_EQ(s->Buf[2].NPeaks, 0);
  EXPECT_FALSE(CellPeaksToRefine(*s, ui, 2));
  ASSERT_EQ(ui.calls.size(), 1u);
  EXPECT_EQ(ui.calls[0].text, "The file holds no peak: the cell cannot be refined from it.");
  EXPECT_EQ(ui.calls[0].title, "Error");
  EXPECT_EQ(ui.calls[0].icon, MsgIcon::Critical);

  ui.clear();
  TakeCellPeakList(*s, ui, 2, ReadPeakListInput(dir.write("f.pks", "12 1 1\r\n"), CellInputLines));
  EXPECT_TRUE(CellPeaksToRefine(*s, ui, 2));
  EXPECT_TRUE(ui.calls.empty());
}

}  // namespace
}  // namespace torvel
