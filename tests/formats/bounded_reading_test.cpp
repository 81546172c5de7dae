// Reading stays bounded: files that are not regular files or that are far
// larger than any profile file are refused before they are read; NUL bytes
// are blanks; only files that are mostly not text are refused as binary;
// the preview streams its head and tail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/columns.h"
#include "formats/preview.h"
#include "formats/textfile.h"
#include "instrument_fixture.h"

namespace torvel {
namespace {

using test::CrLf;

class BoundedReading : public test::InstrumentFiles {};

// Every way in: the preview, the readers' bytes, a reader through the scratch
// record. Each refuses with an "Error" box (or a reason) that names the file
// and says why, and the buffer stays as it was.
TEST_F(BoundedReading, FilesThatAreNotProfileFilesAreRefusedBeforeReading) {
  struct Case {
    std::string what, path, reason;  // reason: a part of the text shown
  };
  const std::string fifo = tmp.path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A sparse file one byte over the cap: nothing is written to disk.
  const std::string big = tmp.write("big.txt", "T\r\n1.5\r\n");
  std::filesystem::resize_file(big, MaxFileBytes + 1);
  const std::vector<Case> cases = {
      {"a pipe (opening it would wait for ever)", fifo, "not a regular file"},
      {"the system's random source", "/dev/urandom", "not a regular file"},
      {"a folder", tmp.path(""), "folder"},
      {"a missing file", tmp.path("missing.txt"), "No such file"},
      {"a file above the cap, with its size", big, "67108865 bytes long (64 MB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(CheckFileToRead(c.path).find(c.reason), std::string::npos)
        << CheckFileToRead(c.path);
    Preview pv = BuildPreview(c.path);
    EXPECT_FALSE(pv.ok);
    EXPECT_EQ(pv.error, CheckFileToRead(c.path));
    ui.clear();
    Occupy(3);
    ASSERT_EQ(Load(c.path, ReadTwoColumnsFile, 3), 1);
    ASSERT_EQ(ui.callsOf("message").size(), 1u);
    EXPECT_EQ(ui.lastMessage()->title, "Error");
    EXPECT_EQ(ui.lastMessage()->text, c.path + "\n" + CheckFileToRead(c.path));
    ExpectUntouched(3);
  }
  // A file of exactly the cap is not refused for its size.
  std::filesystem::resize_file(big, MaxFileBytes);
  EXPECT_EQ(CheckFileToRead(big), "");
}

// A file swapped for a pipe or a folder after the check is refused by the
// opened file itself, at once: opening the pipe must not wait for a writer.
TEST_F(BoundedReading, TheOpenedFileItselfMustBeARegularFile) {
  const std::string fifo = tmp.path("late_pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, tmp.path("")}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_EQ(OpenFileToRead(path, error), -1);
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  const int fd = OpenFileToRead(tmp.write("plain.txt", "T\r\n"), error);
  ASSERT_GE(fd, 0) << error;
  char c = 0;
  EXPECT_EQ(ReadSome(fd, &c, 1), 1);
  EXPECT_EQ(c, 'T');
  ::close(fd);
}

// A two-column export whose title line is padded with NUL bytes: the NULs
// are blanks, in the preview too, and every point loads.
TEST_F(BoundedReading, NulPaddedTitleIsText) {
  const std::string path = test::FormatData("twocol_nul_title.dat");
  ASSERT_EQ(Load(path, ReadTwoColumnsFile, 2), 0) << OnlyMessage();
  const ProfileBuffer& p = s.Buf[2];
  EXPECT_EQ(p.Title, FixedTitle("Quartz standard"));
  EXPECT_EQ(p.Lambda, 1.5406f);
  EXPECT_EQ(p.NPtsPerm, 5);
  EXPECT_EQ(p.XPerm[5].f(), 20.08f);
  EXPECT_EQ(p.YPerm[5].f(), 140.0f);
  EXPECT_TRUE(ui.calls.empty());
  Preview pv = BuildPreview(path);
  ASSERT_TRUE(pv.ok) << pv.error;
  EXPECT_EQ(pv.PreviewLines[1], FixedTitle("Quartz standard"));
  EXPECT_EQ(pv.text.find('\0'), std::string::npos);
}

// Binary means most lines hold control characters: text in UTF-16 (a NUL
// after every character) is refused, one bad line among many is not.
TEST_F(BoundedReading, BinaryOnlyWhenMostLinesAreNotText) {
  std::string text = CrLf({"T", "1.5", "10 1", "11 2", "12 3"});
  std::string wide;
  for (char c : text) {
    wide += c;
    wide += '\0';
  }
  std::string oneBad = CrLf({"T\x01\x02", "1.5", "10 1", "11 2", "12 3"});
  std::string halfBad = CrLf({"T\x01", "1\x02", "10 1", "11 2"});
  EXPECT_TRUE(ReadTextBytes(tmp.write("a", oneBad)).ok);
  EXPECT_TRUE(ReadTextBytes(tmp.write("b", halfBad)).ok);  // half is not most
  for (const std::string& bytes : {wide, std::string("\x01\x02\r\n\x03\r\n", 6)}) {
    TextBytes t = ReadTextBytes(tmp.write("w", bytes));
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.error, kBinaryFile);
    EXPECT_EQ(BuildPreview(tmp.path("w")).error, kBinaryFile);
  }
}

// The streamed preview is the head-and-tail cut of the whole file's lines,
// whatever the line ends and wherever the 64 KB pieces split them (a CR LF
// across a piece boundary is one line end).
TEST_F(BoundedReading, StreamedPreviewEqualsTheCutOfAllLines) {
  std::vector<std::string> files;
  std::string crlfSplit(65535, 'x');  // its CR is the last byte of the first piece
  crlfSplit += "\r\nafter\r\n";
  files.push_back(crlfSplit);
  std::string many;
  for (int i = 1; i <= 50000; ++i)
    many += std::to_string(i) + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r\n" : "\r");
  files.push_back(many);
  files.push_back(many + "last line without an end");
  files.push_back(CrLf({"a", "", "b"}) + "\r\r\n\n");
  files.push_back(std::string(200000, 'y'));  // one long line: cut in the tail only
  for (const std::string& bytes : files) {
    const std::string path = tmp.write("p.txt", bytes);
    TextFile all = ReadTextLines(path, 1 << 20);
    ASSERT_TRUE(all.ok);
    Preview expected = MakePreview(all.lines);
    Preview pv = BuildPreview(path);
    ASSERT_TRUE(pv.ok) << pv.error;
    EXPECT_EQ(pv.text.size(), expected.text.size());
    EXPECT_EQ(pv.text, expected.text);
    EXPECT_EQ(pv.PreviewLineCount, expected.PreviewLineCount);
    EXPECT_EQ(pv.fileLines, expected.fileLines);
  }
}

}  // namespace
}  // namespace torvel
