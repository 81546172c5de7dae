// Peak-list files: the explorer's list lines, layout A (sorted, rounded),
// layout B and the writing of a *.pks file.
#include "display/peak_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/scripted_ui.h"
#include "support/temp_files.h"

namespace torvel {
namespace {

using test::ScriptedUi;
using test::ReadBytes;
using test::TempDir;

struct Peak {
  const char *pos, *inten, *d, *chan;
};

std::unique_ptr<ProfileStore> StoreWith(std::initializer_list<Peak> peaks,
                                        FileFormat format = FileFormat::TwoColumns) {
  auto s = std::make_unique<ProfileStore>();
  ProfileBuffer& p = s->Buf[1];
  p.SetFormat(format);
  int n = 0;
  for (const Peak& k : peaks) {
    ++n;
    p.PeakPos[n] = k.pos;
    p.PeakInt[n] = k.inten;
    p.PeakD[n] = k.d;
    p.PeakChan[n] = k.chan;
  }
  p.NPeaks = static_cast<std::int16_t>(n);
  s->CurBuf = 1;
  return s;
}

TEST(PeakListLine, ColumnsOfTheExamples) {
  // The worked lines of peaks 7, 12 and 100: number in 3 columns, ")",
  // position and d with their points in column 4 of 8, the intensity with
  // its point in column 7 of 8.
  EXPECT_EQ(PeakListLine(7, "28.4431", "3.1356", "1234.5", "."),
            "  7) 28.4431   3.1356   1234.5\r\n");
  EXPECT_EQ(PeakListLine(12, "8.5", "10.3942", "987", "."),
            " 12)  8.5     10.3942    987  \r\n");
  EXPECT_EQ(PeakListLine(100, "8.5", "", "987", ".").substr(0, 4), "100)");
  EXPECT_EQ(PeakListLine(12, "8.5", "10.3942", "987", ".").size(), 32u);
  EXPECT_EQ(PeakListLine(7, "28,4431", "3,1356", "1234,5", ","),
            "  7) 28,4431   3,1356   1234,5\r\n");
}

TEST(PeakListLayoutA, SortedRoundedAndCrLf) {
  // Three picks, in pick order 44.1, 28.44, 36.2; d = 1.54056 / (2 sin(2theta / 2)).
  auto s = StoreWith({{"44.1", "1806", "2.0518", ""},
                      {"28.44", "1023", "3.1357", ""},
                      {"36.2", "1411", "2.4794", ""}});
  EXPECT_EQ(PeakListLayoutA(s->Buf[1], "."),
            " 28.44  1023  3.1357\r\n 36.2  1411  2.4794\r\n 44.1  1806  2.0518\r\n");
  EXPECT_EQ(s->Buf[1].PeakPos[1], "44.1");  // the stored list keeps its order

  // Rounding half to even on exact halves, the Part's example, an empty d,
  // and equal positions in list order.
  s = StoreWith({{"28.4375", "1234.25", "", ""},
                 {"10.0625", "1234.75", "3.13559", ""},
                 {"28.44312", "1234.5", "3.13559", ""},
                 {"28.4375", "7", "1", ""}});
  EXPECT_EQ(PeakListLayoutA(s->Buf[1], "."),
            " 10.062  1234.8  3.1356\r\n"
            " 28.438  1234.2  0\r\n"
            " 28.438  7  1\r\n"
            " 28.443  1234.5  3.1356\r\n");

  // A channel list: sorted by channel, four numbers, the 2-theta of an
  // uncalibrated list repeating the channel; a channel of 100000 or more is
  // written in its place like any other.
  s = StoreWith({{"150000", "5", "0", "150000"},
                 {"31.6", "980", "2.8712", "1523.25"},
                 {"500", "10", "0", "500"}},
                FileFormat::Cps120);
  EXPECT_EQ(PeakListLayoutA(s->Buf[1], "."),
            " 500  10  0  500\r\n"
            " 1523.25  980  2.8712  31.6\r\n"
            " 150000  5  0  150000\r\n");
}

// A list made under "," keeps its fractions and is written with ".", so
// that the file reads back.
TEST(PeakListLayouts, CommaSystemWritesDotFiles) {
  auto s = StoreWith({{"44,1", "1806", "2,0518", ""}, {"28,44", "1023,5", "3,1357", ""}});
  EXPECT_EQ(PeakListLayoutA(s->Buf[1], ","), " 28.44  1023.5  3.1357\r\n 44.1  1806  2.0518\r\n");
  EXPECT_EQ(PeakListLayoutB(s->Buf[1]), " 44.1   1806   2.0518\r\n 28.44   1023.5   3.1357\r\n");
  s = StoreWith({{"31,6", "980", "2,8712", "1523,25"}}, FileFormat::Cps120);
  EXPECT_EQ(PeakListLayoutA(s->Buf[1], ","), " 1523.25  980  2.8712  31.6\r\n");
  EXPECT_EQ(PeakListLayoutB(s->Buf[1]), " 1523.25   980   2.8712    31.6\r\n");
}

TEST(PeakListLayoutB, StoredTextsInListOrder) {
  auto s = StoreWith({{"44.1", "1806", "2.0518", ""}, {"28.44", "1023", "3.1357", ""}});
  EXPECT_EQ(PeakListLayoutB(s->Buf[1]), " 44.1   1806   2.0518\r\n 28.44   1023   3.1357\r\n");
  s = StoreWith({{"31.6", "980", "2.8712", "1523.25"}}, FileFormat::Cps120);
  EXPECT_EQ(PeakListLayoutB(s->Buf[1]), " 1523.25   980   2.8712    31.6\r\n");
  s = StoreWith({});
  EXPECT_EQ(PeakListLayoutB(s->Buf[1]), "");
}

TEST(SavePeakList, DialogOverwriteAndFailures) {
  TempDir dir;
  ScriptedUi ui;
  auto s = StoreWith({{"44.1", "1806", "2.0518", ""}, {"28.44", "1023", "3.1357", ""}});
  const std::string path = dir.path("list.pks");

  // Cancel: nothing written, nothing asked.
  ui.files.push_back(std::nullopt);
  EXPECT_FALSE(SavePeakList(*s, ui, 1));
  ASSERT_EQ(ui.callsOf("save").size(), 1u);
  const FileDialogRequest req = ui.callsOf("save")[0].file;
  EXPECT_EQ(req.fileName, "*.pks");
  EXPECT_EQ(req.filter, "All Files (*.*)|*.*| .pks Files (*.pks)|*.pks");
  EXPECT_EQ(req.filterIndex, 2);
  EXPECT_TRUE(ui.messageTexts().empty());
  EXPECT_FALSE(std::filesystem::exists(path));

  ui.files.push_back(path);
  EXPECT_TRUE(SavePeakList(*s, ui, 1));
  EXPECT_EQ(ReadBytes(path), " 28.44  1023  3.1357\r\n 44.1  1806  2.0518\r\n");
  EXPECT_EQ(s->FileName, path);

  // An existing file: No leaves it untouched, Yes replaces it.
  dir.write("list.pks", "old");
  ui.files.push_back(path);
  ui.answers.push_back(MsgAnswer::No);
  EXPECT_FALSE(SavePeakList(*s, ui, 1));
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(ui.lastMessage()->text, "file  " + path + "  already exists!!\n\nOverwrite ?");
  EXPECT_EQ(ui.lastMessage()->title, "Information");
  ui.files.push_back(path);
  ui.answers.push_back(MsgAnswer::Yes);
  EXPECT_TRUE(SavePeakList(*s, ui, 1));
  EXPECT_EQ(ReadBytes(path), " 28.44  1023  3.1357\r\n 44.1  1806  2.0518\r\n");

  // A write that fails says so (a folder of that name, replaced on Yes).
  ui.clear();
  ui.files.push_back(dir.path(""));
  ui.answers.push_back(MsgAnswer::Yes);
  EXPECT_FALSE(SavePeakList(*s, ui, 1));
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Error");

  // An empty list: no dialog.
  ui.clear();
  s->Buf[1].NPeaks = 0;
  EXPECT_FALSE(SavePeakList(*s, ui, 1));
  EXPECT_TRUE(ui.calls.empty());
}

}  // namespace
}  // namespace torvel
