// The file preview's head-and-tail cut, the calibration file and the
// calibration-file request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/preview.h"
#include "shell/store.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

namespace torvel {
namespace {

using test::ScriptedUi;
using test::TempDir;

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("line " + std::to_string(i));
  return v;
}

std::string Padded(const std::string& s) { return FixedTitle(s) + "\n"; }

// The expected text built by hand from the rule: head lines padded to 80,
// then for 30 lines or more three "etc......." and the last ten, the first of
// them with a blank for its first character ("line 21" -> " ine 21").
std::string Expected(int n) {
  std::string t;
  for (int i = 1; i <= std::min(n, 30); ++i) t += Padded("line " + std::to_string(i));
  if (n >= 30) {
    t += "etc.......\netc.......\netc.......\n";
    for (int i = n - 9; i <= n; ++i) {
      std::string l = "line " + std::to_string(i);
      if (i == n - 9) l[0] = ' ';
      t += l + "\n";
    }
  }
  return t;
}

TEST(Preview, HeadAndTailCut) {
  for (int n : {0, 1, 29, 30, 40, 41, 1000}) {
    Preview pv = MakePreview(Numbered(n));
    EXPECT_EQ(pv.text, Expected(n)) << n << " lines";
    EXPECT_EQ(pv.PreviewLineCount, n < 30 ? n + 1 : 0) << n;
    EXPECT_EQ(pv.PreviewLines[1], FixedTitle(n ? "line 1" : "")) << n;
    EXPECT_EQ(pv.PreviewLines[30], FixedTitle(n >= 30 ? "line 30" : "")) << n;
  }
}

TEST(Preview, HeadLinesCutTailLinesWhole) {
  std::vector<std::string> lines(35, std::string(100, 'x'));
  Preview pv = MakePreview(lines);
  EXPECT_EQ(pv.PreviewLines[1], std::string(80, 'x'));
  std::string tail = " " + std::string(99, 'x') + "\n";
  for (int i = 0; i < 9; ++i) tail += std::string(100, 'x') + "\n";
  ASSERT_GE(pv.text.size(), tail.size());
  EXPECT_EQ(pv.text.substr(pv.text.size() - tail.size()), tail);
}

TEST(Preview, UnreadableFile) {
  TempDir tmp;
  Preview pv = BuildPreview(tmp.path("missing.cal"));
  EXPECT_FALSE(pv.ok);
  EXPECT_FALSE(pv.error.empty());
  Preview ok = BuildPreview(tmp.write("a.txt", "one\r\ntwo\r\n"));
  ASSERT_TRUE(ok.ok);
  EXPECT_EQ(ok.text, Padded("one") + Padded("two"));
}

class CalFile : public ::testing::Test {
 protected:
  // The messages name c.cal, which is never written.
  bool Read(const std::string& bytes) {
    Preview pv = PreviewOfBytes(bytes);
    return ReadCalibrationLines(pv.fileLines, tmp.path("c.cal"), coef, parsed, ui);
  }
  void SetUp() override {
    for (int k = 1; k <= CalCoefs; ++k) coef[k] = 100.0 + k;  // earlier calibration
  }
  Table<double, CalCoefs> coef{};
  ParsedLineData parsed;
  ScriptedUi ui;
  TempDir tmp;
};

// Values of the examples README: singles widened to double.
TEST_F(CalFile, ExampleFile) {
  std::string path = std::string(TORVEL_TEST_DATA) + "/formats/calib.cal";
  Preview pv = BuildPreview(path);
  ASSERT_TRUE(pv.ok);
  ASSERT_TRUE(ReadCalibrationLines(pv.fileLines, path, coef, parsed, ui));
  EXPECT_EQ(coef[1], static_cast<double>(10.5f));
  EXPECT_EQ(coef[2], static_cast<double>(0.0245f));
  EXPECT_EQ(coef[3], static_cast<double>(-1.2E-07f));
  EXPECT_EQ(coef[4], static_cast<double>(3.5E-12f));
  EXPECT_EQ(coef[5], 105.0);  // not in the file: kept
  EXPECT_EQ(coef[7], 107.0);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(CalFile, EmptyLineShiftsAndTextWordGivesItsNumber) {
  ASSERT_TRUE(Read("title\r\n10.5\r\n\r\n0.02\r\n1.5abc\r\n"));
  EXPECT_EQ(coef[1], static_cast<double>(10.5f));
  EXPECT_EQ(coef[2], 102.0);
  EXPECT_EQ(coef[3], static_cast<double>(0.02f));
  EXPECT_EQ(coef[4], 1.5);  // leading numeric part, in double
  EXPECT_EQ(coef[5], 105.0);
}

// A line of two fields, a decimal comma (which the parser splits) and a value
// with no coefficient to go to refuse the file and change no coefficient.
TEST_F(CalFile, IrregularLinesRefuseTheWholeFile) {
  for (const char* bytes : {"t\r\n10\r\n0.05 0.01\r\n", "t\r\n0,5\r\n",
                            "t\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"}) {
    ui.clear();
    EXPECT_FALSE(Read(bytes)) << bytes;
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text,
              "Error!!\nSomething irregular in reading " + tmp.path("c.cal") + " file.");
    EXPECT_EQ(ui.lastMessage()->title, "Error");
    EXPECT_EQ(ui.lastMessage()->icon, MsgIcon::Critical);
    for (int k = 1; k <= CalCoefs; ++k) EXPECT_EQ(coef[k], 100.0 + k) << bytes;
  }
}

// A file of 30 lines or more is read too; blank lines beyond the seventh
// coefficient are fine.
TEST_F(CalFile, LongFileIsRead) {
  std::string bytes = "title\r\n12.5\r\n0.01\r\n-1E-07\r\n";
  for (int i = 0; i < 40; ++i) bytes += "\r\n";
  ASSERT_TRUE(Read(bytes));
  EXPECT_EQ(coef[1], 12.5);
  EXPECT_EQ(coef[3], static_cast<double>(-1E-07f));
  EXPECT_EQ(coef[4], 104.0);
}

const char* kCommunication =
    "Read now calibration parameters for converting 'channel' units into 2-theta units.\n"
    "Calibration parameters are stored in a  *.cal  file.\n"
    "Locate, in the following dialog window, the proper calibration file and load it.\n"
    "If no file is chosen and no conversion occurs then 'd' data (crystal spacings) in the \n"
    "Explorer Window are not displayed.";

TEST(AskCalibrationFile, ExplainsAndAsks) {
  ProfileStore s;
  ScriptedUi ui;
  ui.files = {std::string("/data/det.cal")};
  auto name = AskCalibrationFileName(s, ui);
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "/data/det.cal");
  EXPECT_EQ(s.FileName, "/data/det.cal");
  EXPECT_EQ(s.CalFileMode, True);
  EXPECT_EQ(s.AbortFlag, 0);
  ASSERT_EQ(ui.calls.size(), 2u);
  EXPECT_EQ(ui.calls[0].text, kCommunication);
  EXPECT_EQ(ui.calls[0].title, "Communication");
  EXPECT_EQ(ui.calls[0].icon, MsgIcon::None);
  EXPECT_EQ(ui.calls[1].kind, "open");
  EXPECT_EQ(ui.calls[1].file.filter, "All Files (*.*)|*.*| calib. Files (*.cal)|*.cal");
  EXPECT_EQ(ui.calls[1].file.filterIndex, 2);
  EXPECT_EQ(ui.calls[1].file.fileName, "*.cal");
}

TEST(AskCalibrationFile, CancelledOrEmpty) {
  ProfileStore s;
  ScriptedUi ui;
  s.FileName = "kept";
  ui.files = {std::nullopt, std::string("")};
  EXPECT_FALSE(AskCalibrationFileName(s, ui));  // cancelled: a failure
  EXPECT_EQ(s.AbortFlag, 1);
  EXPECT_EQ(s.CalFileMode, False);
  EXPECT_FALSE(AskCalibrationFileName(s, ui));  // empty name
  EXPECT_EQ(s.AbortFlag, 0);
  EXPECT_EQ(s.CalFileMode, False);
  EXPECT_EQ(s.FileName, "kept");
}

}  // namespace
}  // namespace torvel
