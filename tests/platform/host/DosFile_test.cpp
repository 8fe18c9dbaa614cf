/*
 * Checks that file operations on the host report DOS result codes, and that data, sizes and
 * positions come out right alongside them. Each failure is provoked with a real file system
 * object, such as a missing directory, a plain file used as a directory, a FIFO or a full device.
 * A DosFile has to be opened or created before it can read or write, and one object can be tried
 * again after a failed open.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/host/DosFile.h"
#include "support/TempDir.h"

namespace lumis::host {
namespace {

using lumis::testing::TempDir;

TEST(DosFile, OpenFailuresGiveDosCodes) {
  TempDir dir;
  DosFile file;
  EXPECT_EQ(file.Open(dir.File("absent")), DosFileNotFound);
  EXPECT_EQ(file.Open(dir.File("no-such-dir/file")), DosPathNotFound);
  EXPECT_EQ(file.Create(dir.File("no-such-dir/file")), DosPathNotFound);
  EXPECT_EQ(DeleteDosFile(dir.File("no-such-dir/file")), DosPathNotFound);
  dir.Write("plain", {1});
  // A plain file in the middle of a path counts as a bad path, not as a missing file.
  EXPECT_EQ(file.Open(dir.File("plain/inside")), DosPathNotFound);
  EXPECT_EQ(file.Create(dir.File("plain/inside")), DosPathNotFound);
  EXPECT_EQ(file.Open(dir.Dir()), DosAccessDenied);
  EXPECT_FALSE(file.IsOpen());
}

TEST(DosFile, ShortReadIsReportedWithWhatArrived) {
  TempDir dir;
  dir.Write("five", {1, 2, 3, 4, 5});
  DosFile file;
  ASSERT_EQ(file.Open(dir.File("five")), DosOk);
  std::uint8_t buffer[8] = {};
  std::size_t got = 0;
  EXPECT_EQ(file.Read(buffer, 8, &got), DosShortRead);
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(buffer[4], 5);
  // Bytes past the five that arrived keep the zero they were initialised with.
  EXPECT_EQ(buffer[5], 0);
}

TEST(DosFile, CreateTruncatesWriteSeekAndSize) {
  TempDir dir;
  // A hundred old bytes, so that the size of 3 checked below proves Create emptied the file.
  dir.Write("f", std::vector<std::uint8_t>(100, 9));
  DosFile file;
  ASSERT_EQ(file.Create(dir.File("f")), DosOk);
  const std::uint8_t data[] = {10, 20, 30};
  EXPECT_EQ(file.Write(data, 3), DosOk);
  std::uint32_t size = 0;
  EXPECT_EQ(file.Size(size), DosOk);
  EXPECT_EQ(size, 3u);
  // Offset 1 counts from the start of the file: the position was 3 after the write, and the next
  // read gives 20, the second byte.
  EXPECT_EQ(file.Seek(1), DosOk);
  std::uint8_t b = 0;
  EXPECT_EQ(file.Read(&b, 1), DosOk);
  EXPECT_EQ(b, 20);
  EXPECT_EQ(file.Close(), DosOk);
  EXPECT_TRUE(DosFileExists(dir.File("f")));
  EXPECT_EQ(DeleteDosFile(dir.File("f")), DosOk);
  EXPECT_FALSE(DosFileExists(dir.File("f")));
  EXPECT_EQ(DeleteDosFile(dir.File("f")), DosFileNotFound);
}

TEST(DosFile, FullDeviceIsAShortWrite) {
  DosFile file;
  // Opening this device works, but each write to it fails for lack of space.
  if (file.Open("/dev/full") != DosOk) GTEST_SKIP() << "no /dev/full";
  const std::uint8_t data[16] = {};
  EXPECT_EQ(file.Write(data, sizeof data), DosShortWrite);
}

// A pipe under a file's name (a settings file made a FIFO) would leave
// the program waiting for a writer, or for a reader, forever.
TEST(DosFile, APipeIsRefusedWithoutWaiting) {
  TempDir dir;
  const std::string name = dir.File("LUMIS.CNF");
  // No other process has the FIFO open, so an ordinary blocking open for reading alone would hang
  // here.
  ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
  DosFile file;
  ASSERT_EQ(file.Open(name, OpenMode::ReadWrite), DosAccessDenied);
  EXPECT_EQ(file.Create(name), DosAccessDenied);
  EXPECT_EQ(file.Open(name, OpenMode::ReadOnly), DosAccessDenied);
  EXPECT_FALSE(file.IsOpen());
}

TEST(DosFile, OperationsOnAClosedFile) {
  DosFile file;
  std::uint8_t b = 0;
  EXPECT_EQ(file.Read(&b, 1), DosFileNotOpen);
  EXPECT_EQ(file.Write(&b, 1), DosFileNotOpen);
  // Closing a file that isn't open counts as success, unlike reading or writing one.
  EXPECT_EQ(file.Close(), DosOk);
}

TEST(DosFile, MakeDirectoriesMakesTheMissingLevelsForTheOwnerOnly) {
  TempDir dir;
  // The trailing slash adds no further level and causes no error.
  EXPECT_EQ(MakeDirectories(dir.File("a/b/c/")), DosOk);
  for (const char* level : {"a", "a/b", "a/b/c"}) {
    struct stat info {};
    ASSERT_EQ(::stat(dir.File(level).c_str(), &info), 0) << level;
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << level;
    // Checked on each level, since the parents made on the way must be as private as the last
    // directory.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << level;
  }
  EXPECT_EQ(MakeDirectories(dir.File("a/b")), DosOk);  // there already
  dir.Write("plain", {1});
  EXPECT_EQ(MakeDirectories(dir.File("plain")), DosPathNotFound);
  EXPECT_EQ(MakeDirectories(dir.File("plain/sub")), DosPathNotFound);
}

}  // namespace
}  // namespace lumis::host
