// Replacing a file on save: through symbolic links, keeping its mode,
// refusing what must not be replaced, and telling why a write failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "formats/textfile.h"
#include "formats/udf.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The names in the folder, to see that no temporary file is left behind.
std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir.path(""))) out.push_back(e.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SafeSave, WritesThroughSymbolicLinksToTheirTarget) {
  TempDir dir;
  fs::create_directory(dir.path("scans"));
  const std::string real = dir.write("scans/real.udf", "old");
  fs::create_symlink("scans/real.udf", dir.path("link.udf"));  // relative
  fs::create_symlink(dir.path("link.udf"), dir.path("link2.udf"));  // a chain
  fs::create_symlink("scans/new.udf", dir.path("dangling.udf"));
  std::string error;
  const struct {
    const char* link;
    const char* target;
  } cases[] = {{"link.udf", "scans/real.udf"},
               {"link2.udf", "scans/real.udf"},
               {"dangling.udf", "scans/new.udf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string bytes = std::string("new through ") + c.link;
    ASSERT_TRUE(WriteFileAtomic(dir.path(c.link), bytes, error)) << error;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path(c.link))));
    EXPECT_EQ(ReadBytes(dir.path(c.target)), bytes);
  }
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"dangling.udf", "link.udf", "link2.udf", "scans"}));
  // A loop of links is refused with the system's reason.
  fs::create_symlink(dir.path("loop2"), dir.path("loop1"));
  fs::create_symlink(dir.path("loop1"), dir.path("loop2"));
  EXPECT_FALSE(WriteFileAtomic(dir.path("loop1"), "x", error));
  EXPECT_EQ(error, std::string(std::strerror(ELOOP)) + ".");
  (void)real;
}

TEST(SafeSave, KeepsTheModeAndRefusesWhatMustNotBeReplaced) {
  TempDir dir;
  std::string error;
  for (unsigned mode : {0600u, 0640u, 0755u}) {
    SCOPED_TRACE(mode);
    const std::string path = dir.write("m.udf", "old");
    ::chmod(path.c_str(), mode);
    ASSERT_TRUE(WriteFileAtomic(path, "new", error)) << error;
    EXPECT_EQ(ModeOf(path), mode);
    EXPECT_EQ(ReadBytes(path), "new");
  }
  // A new file gets the mode the user's mask gives.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(WriteFileAtomic(dir.path("fresh.udf"), "x", error));
  ::umask(mask);
  EXPECT_EQ(ModeOf(dir.path("fresh.udf")), 0644u);

  // Read-only (refused even for the superuser), a folder, a FIFO (never
  // opened, so nothing blocks): refused, nothing changes.
  const std::string ro = dir.write("ro.udf", "old");
  ::chmod(ro.c_str(), 0444);
  EXPECT_FALSE(WriteFileAtomic(ro, "new", error));
  EXPECT_EQ(error, "The file is read-only: it is not replaced.");
  EXPECT_EQ(ReadBytes(ro), "old");
  EXPECT_EQ(ModeOf(ro), 0444u);
  fs::create_directory(dir.path("folder"));
  EXPECT_FALSE(WriteFileAtomic(dir.path("folder"), "new", error));
  EXPECT_EQ(error, "It is a folder, not a file.");
  ASSERT_EQ(::mkfifo(dir.path("fifo").c_str(), 0644), 0);
  EXPECT_FALSE(WriteFileAtomic(dir.path("fifo"), "new", error));
  EXPECT_EQ(error, "It is not a regular file.");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"fifo", "folder", "fresh.udf", "m.udf", "ro.udf"}));
}

// A file in the way of the old fixed temporary name is no obstacle and is
// left alone; no temporary file outlives a save.
TEST(SafeSave, TemporaryNameIsItsOwn) {
  TempDir dir;
  const std::string path = dir.write("a.udf", "old");
  dir.write("a.udf.torvel-tmp", "someone else's");
  fs::create_directory(dir.path(".a.udf.torvel-tmp"));
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(path, "new", error)) << error;
  ASSERT_TRUE(WriteFileAtomic(path, "newer", error)) << error;
  EXPECT_EQ(ReadBytes(path), "newer");
  EXPECT_EQ(ReadBytes(dir.path("a.udf.torvel-tmp")), "someone else's");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{".a.udf.torvel-tmp", "a.udf", "a.udf.torvel-tmp"}));
}

// A write the system stops half way (here the file-size limit, as a full
// disk would) keeps the old file, leaves no temporary file, and the road
// shows the system's reason under the path. The limit's signal, whose
// default ends the process, does not end the program.
TEST(SafeSave, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.write("big.udf", "old");
  ProfileBuffer b;
  b.SetFormat(FileFormat::Philips);
  b.NPtsPerm = 8000;
  for (int i = 1; i <= 8000; ++i) b.YPerm[i] = Cell(123.0f);
  test::ScriptedUi ui;

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* oldHandler = std::signal(SIGXFSZ, SIG_DFL);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = WriteUdfFile(b, path, ui);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"big.udf"});
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(ui.lastMessage()->text, path + "\n" + std::strerror(EFBIG) + ".");

  // The same buffer saved over a read-only file: refused with "Error".
  ::chmod(path.c_str(), 0444);
  EXPECT_FALSE(WriteUdfFile(b, path, ui));
  EXPECT_EQ(ui.lastMessage()->text, path + "\nThe file is read-only: it is not replaced.");
  EXPECT_EQ(ReadBytes(path), "old");
}

}  // namespace
}  // namespace torvel
