// Picture files go to and from the disk in a few large transfers, not one
// a row, and a disk that fills up anywhere in a file is still a short
// write (101). The kernel counts each process's read and write calls
// (/proc/self/io), which is what is checked here.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "imagefiles/FileResult.h"
#include "imagefiles/PictureFile.h"
#include "imagefiles/PictureFormat.h"
#include "support/FileSizeLimit.h"
#include "support/Pictures.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

// The read and write calls this process made so far.
struct Calls {
  std::uint64_t Reads = 0, Writes = 0;
};

Calls CallsSoFar() {
  std::ifstream io("/proc/self/io");
  Calls calls;
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") calls.Reads = value;
    if (key == "syscw:") calls.Writes = value;
  }
  return calls;
}

#ifdef __SANITIZE_ADDRESS__
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif

struct Format {
  const char* Name;
  PictureFormat Number;
};
const Format Formats[] = {{"FIG", FormatFig}, {"GIF", FormatGif}, {"TIF", FormatTif}};

TEST(FileTransfers, APictureIsWrittenAndReadInAFewCallsNotOneARow) {
  testing::TempDir dir;
  // 790 rows of grain: a file of a few hundred kilobytes in every format.
  const testing::Picture picture = testing::NoisyPicture(790);
  // Reading the count is a read or two itself.
  const Calls first = CallsSoFar();
  const std::uint64_t ownReads = CallsSoFar().Reads - first.Reads;
  for (const Format& f : Formats) {
    const std::string file = dir.File(std::string("p.") + f.Name);
    const Calls before = CallsSoFar();
    ASSERT_EQ(testing::SavePictureFile(f.Number, file, picture, testing::TestPalette()), ResultOk) << f.Name;
    const Calls saved = CallsSoFar();
    const testing::Loaded back = testing::LoadPictureFile(f.Number, file);
    const Calls loaded = CallsSoFar();
    ASSERT_EQ(back.RowsResult, ResultOk) << f.Name;
    EXPECT_EQ(back.Rows, picture) << f.Name;
    // A transfer of 64 kB at a time, and one more for the header. (The
    // address sanitizer probes memory by writing to a pipe of its own,
    // which the kernel counts among this process's calls.)
    const std::uint64_t blocks = std::filesystem::file_size(file) / 65536 + 1;
    if (!UnderAddressSanitizer) {
      EXPECT_LE(saved.Writes - before.Writes, blocks + 1) << f.Name;
      EXPECT_LE(loaded.Reads - saved.Reads - ownReads, blocks + 1) << f.Name;
    }
  }
}

TEST(FileTransfers, ADiskThatFillsAnywhereIsAShortWrite) {
  testing::TempDir dir;
  const testing::Picture picture = testing::NoisyPicture(300);
  for (const Format& f : Formats) {
    const std::string whole = dir.File(std::string("whole.") + f.Name);
    ASSERT_EQ(testing::SavePictureFile(f.Number, whole, picture, testing::TestPalette()), ResultOk);
    const std::size_t size = std::filesystem::file_size(whole);
    // Room for nothing, for part of the header, for half the rows, for
    // all but the last byte; and for the file exactly, which is written.
    for (const std::size_t room : {std::size_t{0}, std::size_t{10}, size / 2, size - 1, size}) {
      const std::string file = dir.File(std::string("p.") + f.Name);
      FileResult r = ResultOk;
      {
        const testing::FileSizeLimit full(room);
        r = testing::SavePictureFile(f.Number, file, picture, testing::TestPalette());
      }
      EXPECT_EQ(r, room == size ? ResultOk : ResultShortWrite) << f.Name << " with room for " << room;
    }
    EXPECT_EQ(testing::LoadPictureFile(f.Number, dir.File(std::string("p.") + f.Name)).Rows, picture) << f.Name;
  }
}

}  // namespace
}  // namespace lumis
