/*
 * Runs AtomicFile against real files in a temporary directory, checking both the returned Dos
 * codes and what is left on disk. The tests follow one path: Create picks the target, Write
 * gathers the new bytes, and Commit or CommitAs makes them appear under a name. Until that last
 * call the old content must stay readable, and dropping or discarding the object must leave no
 * extra file, which Names shows by listing the directory. Later tests vary the target: read-only
 * files, directories that take no new files, links, devices, leftovers of killed runs and very
 * long names.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/AtomicFile.h"
#include "support/AsOrdinaryUser.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace lumis::host {
namespace {

using lumis::testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

// The names in the directory, to see that no temporary file stays behind.
std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Dir())) names.push_back(entry.path().filename());
  // directory_iterator gives its entries in no set order, so they are sorted to be compared with a
  // literal list.
  std::sort(names.begin(), names.end());
  return names;
}

// Hands over the whole vector in one Write and passes its code on, so a partial write shows up as
// DosShortWrite.
std::uint16_t WriteAll(AtomicFile& file, const Bytes& bytes) { return file.Write(bytes.data(), bytes.size()); }

TEST(AtomicFile, TheNameChangesHandsOnlyAtCommit) {
  TempDir dir;
  dir.Write("chart.fig", {1, 2, 3});
  // Both durabilities must look the same to a reader. The dir.Write at the end of the body puts
  // {1, 2, 3} back, so the second pass starts from the old content too.
  for (const Durability durability : {Durability::Renamed, Durability::Flushed}) {
    AtomicFile file;
    ASSERT_EQ(file.Create(dir.File("chart.fig")), DosOk);
    ASSERT_EQ(WriteAll(file, {7, 7, 7, 7}), DosOk);
    // Written but not committed (a program killed here): the old file is whole.
    EXPECT_EQ(dir.Read("chart.fig"), (Bytes{1, 2, 3}));
    EXPECT_EQ(file.Commit(durability), DosOk);
    EXPECT_EQ(dir.Read("chart.fig"), (Bytes{7, 7, 7, 7}));
    EXPECT_EQ(Names(dir), std::vector<std::string>{"chart.fig"});
    dir.Write("chart.fig", {1, 2, 3});
  }
}

// Three ways of not committing: destruction after a write, an explicit Discard, and destruction of
// a file whose name did not exist before. In the last case new.gif must not appear at all.
TEST(AtomicFile, AnUncommittedFileLeavesNothingAndTheOldFileUntouched) {
  TempDir dir;
  dir.Write("LUMIS.CNF", {5, 5});
  {
    AtomicFile file;
    ASSERT_EQ(file.Create(dir.File("LUMIS.CNF")), DosOk);
    ASSERT_EQ(WriteAll(file, {9}), DosOk);
  }
  {
    AtomicFile file;
    ASSERT_EQ(file.Create(dir.File("LUMIS.CNF")), DosOk);
    file.Discard();
    // Discard closes the file for good, so a later Commit has nothing to put in place and says so
    // instead of touching the old file.
    EXPECT_EQ(file.Commit(Durability::Renamed), DosFileNotOpen);
  }
  {
    AtomicFile file;
    ASSERT_EQ(file.Create(dir.File("new.gif")), DosOk);
  }
  EXPECT_EQ(dir.Read("LUMIS.CNF"), (Bytes{5, 5}));
  EXPECT_EQ(Names(dir), std::vector<std::string>{"LUMIS.CNF"});
}

TEST(AtomicFile, AWriteThatFailsForLackOfRoomKeepsTheEarlierFile) {
  TempDir dir;
  const Bytes earlier(5000, 0x33);
  dir.Write("31122359.FIG", earlier);
  {
    // The limit is declared before the file and so outlives it: the cleanup in the file's
    // destructor also has to work while there is no room. Of the 3000 bytes at most 1000 fit,
    // hence the short write.
    const testing::FileSizeLimit full(1000);
    AtomicFile file;
    ASSERT_EQ(file.Create(dir.File("31122359.FIG")), DosOk);
    EXPECT_EQ(WriteAll(file, Bytes(3000, 0x44)), DosShortWrite);
  }
  EXPECT_EQ(dir.Read("31122359.FIG"), earlier);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"31122359.FIG"});
}

// With Existing::Keep the name is checked twice: at Create, and again at Commit, because someone
// may take it in between. A refused Commit keeps the written bytes, so CommitAs can still store
// them under another name without a new Write.
TEST(AtomicFile, KeepNeverReplacesWhatIsThere) {
  TempDir dir;
  dir.Write("taken.fig", {1});
  AtomicFile file;
  EXPECT_EQ(file.Create(dir.File("taken.fig"), Existing::Keep), DosAlreadyExists);

  ASSERT_EQ(file.Create(dir.File("free.fig"), Existing::Keep), DosOk);
  ASSERT_EQ(WriteAll(file, {2}), DosOk);
  dir.Write("free.fig", {3});  // another program took the name meanwhile
  EXPECT_EQ(file.Commit(Durability::Flushed), DosAlreadyExists);
  EXPECT_EQ(dir.Read("free.fig"), (Bytes{3}));
  EXPECT_EQ(file.CommitAs(dir.File("free_1.fig"), Durability::Flushed), DosOk);
  EXPECT_EQ(dir.Read("free_1.fig"), (Bytes{2}));
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"free.fig", "free_1.fig", "taken.fig"}));

  // A link under the name counts as taken, wherever it points.
  ASSERT_EQ(::symlink("nowhere", dir.File("link.fig").c_str()), 0);
  // The link's target does not exist, so a check that followed links would take the name for free.
  EXPECT_EQ(file.Create(dir.File("link.fig"), Existing::Keep), DosAlreadyExists);
}

TEST(AtomicFile, WhatTheTruncatingCreateRefusedIsStillRefused) {
  TempDir dir;
  ASSERT_TRUE(std::filesystem::create_directory(dir.File("folder.fig")));
  ASSERT_EQ(::mkfifo(dir.File("pipe.fig").c_str(), 0600), 0);
  dir.Write("plain", {1});
  struct Case {
    const char* Name;
    std::uint16_t Expected;
  };
  // A directory or a pipe under the name is refused as access denied; a parent that is missing or
  // is itself a plain file gives path not found. The list of names afterwards shows that no
  // refused Create left a file behind.
  for (const Case& c : {Case{"folder.fig", DosAccessDenied}, Case{"pipe.fig", DosAccessDenied},
                        Case{"no-such-dir/a.fig", DosPathNotFound}, Case{"plain/a.fig", DosPathNotFound}}) {
    AtomicFile file;
    EXPECT_EQ(file.Create(dir.File(c.Name)), c.Expected) << c.Name;
  }
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"folder.fig", "pipe.fig", "plain"}));
}

// Root may write any file and create files anywhere: these run as an
// ordinary user.
TEST(AtomicFile, AReadOnlyFileStaysUnwritable) {
  testing::AsOrdinaryUser([] {
    TempDir dir;
    dir.Write("LUMIS.CNF", {1});
    ASSERT_EQ(::chmod(dir.File("LUMIS.CNF").c_str(), 0444), 0);
    AtomicFile file;
    // Renaming over a file needs write permission on the directory only, not on the file. Create
    // therefore has to honour the file's own mode, or a 0444 file would be replaced without
    // complaint.
    EXPECT_EQ(file.Create(dir.File("LUMIS.CNF")), DosAccessDenied);
    EXPECT_EQ(dir.Read("LUMIS.CNF"), (Bytes{1}));
  });
}

TEST(AtomicFile, AWritableFileInADirectoryThatTakesNoNewFilesIsWrittenInPlace) {
  testing::AsOrdinaryUser([] {
    TempDir dir;
    dir.Write("LUMIS.CNF", {1});
    // Without write permission on the directory no temporary file can be made beside the target.
    // The mode goes back to 0755 before the end, since entries cannot be removed from such a
    // directory either.
    ASSERT_EQ(::chmod(dir.Dir().c_str(), 0555), 0);
    AtomicFile file;
    ASSERT_EQ(file.Create(dir.File("LUMIS.CNF")), DosOk);
    ASSERT_EQ(WriteAll(file, {2, 2}), DosOk);
    // Not yet committed (a program killed here): the old content is whole.
    EXPECT_EQ(dir.Read("LUMIS.CNF"), (Bytes{1}));
    EXPECT_EQ(file.Commit(Durability::Flushed), DosOk);
    ::chmod(dir.Dir().c_str(), 0755);
    EXPECT_EQ(dir.Read("LUMIS.CNF"), (Bytes{2, 2}));
    EXPECT_EQ(Names(dir), std::vector<std::string>{"LUMIS.CNF"});
  });
}

TEST(AtomicFile, InADirectoryThatTakesNoNewFilesAFailedWriteKeepsTheOldContent) {
  testing::AsOrdinaryUser([] {
    TempDir dir;
    // The old content is 500 bytes, under the limit of 1000 used below, so it can be written back
    // even while the limit still holds.
    const Bytes earlier(500, 0x33);
    dir.Write("chart.fig", earlier);
    ASSERT_EQ(::chmod(dir.Dir().c_str(), 0555), 0);
    {
      // The disk fills while the new content is written ...
      const testing::FileSizeLimit full(1000);
      AtomicFile file;
      ASSERT_EQ(file.Create(dir.File("chart.fig")), DosOk);
      EXPECT_EQ(WriteAll(file, Bytes(3000, 0x44)), DosShortWrite);
    }
    EXPECT_EQ(dir.Read("chart.fig"), earlier);
    {
      // ... or as it goes into the file: the old content is put back.
      AtomicFile file;
      ASSERT_EQ(file.Create(dir.File("chart.fig")), DosOk);
      ASSERT_EQ(WriteAll(file, Bytes(3000, 0x44)), DosOk);
      // Set only after Write has taken all 3000 bytes, so that it is Commit that runs out of room
      // while copying them into the file.
      const testing::FileSizeLimit full(1000);
      EXPECT_EQ(file.Commit(Durability::Flushed), DosShortWrite);
    }
    EXPECT_EQ(dir.Read("chart.fig"), earlier);
    ::chmod(dir.Dir().c_str(), 0755);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"chart.fig"});
  });
}

// A directory like /tmp, where everyone may make files and only their
// owners may remove them, holding a link another user made.
struct SharedDirectory {
  SharedDirectory() {
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow. The member dir is already built when this body runs, although it is declared
    // last.
    EXPECT_TRUE(std::filesystem::create_directory(dir.File("shared")));
    EXPECT_EQ(::chmod(dir.File("shared").c_str(), 01777), 0);
    dir.Write("victim", {1, 2, 3});
    EXPECT_EQ(::symlink(dir.File("victim").c_str(), Link().c_str()), 0);
  }
  std::string Link() const { return dir.File("shared/out.png"); }
  TempDir dir;
};

TEST(AtomicFile, AnotherUsersLinkInASharedStickyDirectoryIsNotFollowed) {
  // Only root can give the link to another user.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's link";
  SharedDirectory shared;
  // lchown changes the owner of the link itself; chown would follow it and give away the victim
  // file.
  ASSERT_EQ(::lchown(shared.Link().c_str(), 65534, 65534), 0);
  AtomicFile file;
  // Root could write the victim, so only the check on the link's owner stops this Create.
  EXPECT_EQ(file.Create(shared.Link()), DosAccessDenied);
  EXPECT_EQ(shared.dir.Read("victim"), (Bytes{1, 2, 3}));
  EXPECT_TRUE(std::filesystem::is_symlink(shared.Link()));
}

TEST(AtomicFile, TheUsersOwnLinkInASharedStickyDirectoryIsFollowed) {
  // The link is the writer's own, or the directory's owner's.
  SharedDirectory shared;
  AtomicFile file;
  ASSERT_EQ(file.Create(shared.Link()), DosOk);
  ASSERT_EQ(WriteAll(file, {9}), DosOk);
  ASSERT_EQ(file.Commit(Durability::Renamed), DosOk);
  EXPECT_EQ(shared.dir.Read("victim"), (Bytes{9}));
  EXPECT_TRUE(std::filesystem::is_symlink(shared.Link()));
}

TEST(AtomicFile, ALinkStaysALinkAndThePermissionsStay) {
  TempDir dir;
  dir.Write("real.tif", {1});
  ASSERT_EQ(::chmod(dir.File("real.tif").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("real.tif", dir.File("alias.tif").c_str()), 0);
  AtomicFile file;
  ASSERT_EQ(file.Create(dir.File("alias.tif")), DosOk);
  ASSERT_EQ(WriteAll(file, {4, 4}), DosOk);
  // The commit has to replace the file the link points to. Renaming over alias.tif would turn the
  // link into a plain file and leave real.tif with its old byte.
  ASSERT_EQ(file.Commit(Durability::Renamed), DosOk);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("alias.tif")));
  EXPECT_EQ(dir.Read("real.tif"), (Bytes{4, 4}));
  struct stat info {};
  ASSERT_EQ(::stat(dir.File("real.tif").c_str(), &info), 0);
  // The mask drops the file type bits. The content now sits in a newly made file, so the mode 0640
  // must have been carried over from the old one.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(AtomicFile, TemporaryFilesKilledRunsLeftSayWhatTheyAreAndGoOnceStale) {
  TempDir dir;
  // What runs killed before their commit left: the names say what they are.
  const std::string old = "chart.fig.lumis-unfinished-abc123", fresh = "chart.fig.lumis-unfinished-def456",
                    other = "other.fig.lumis-unfinished-abc123", theirs = "chart.fig.lumis-unfinished-xyz789";
  for (const std::string& name : {old, fresh, other, theirs}) dir.Write(name, {1});
  // Sets access and modification time back by 7200 seconds, two hours. An ASSERT in here leaves
  // only the lambda, not the test.
  const auto age = [&](const std::string& name) {
    const timespec twoHoursAgo[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(name).c_str(), twoHoursAgo, AT_SYMLINK_NOFOLLOW), 0);
  };
  age(old);
  age(other);
  age(theirs);
  // Another user's is left alone whatever its age (only root can make one).
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::lchown(dir.File(theirs).c_str(), 65534, 65534), 0);
  }
  {
    AtomicFile file;
    ASSERT_EQ(file.Create(dir.File("chart.fig")), DosOk);
    // Its own temporary file is named so too.
    bool named = false;
    // The planted leftovers are skipped, so only a name made by this Create can set the flag; the
    // one for other.fig already fails the prefix test.
    for (const std::string& n : Names(dir))
      named = named || (n.starts_with("chart.fig.lumis-unfinished-") && n != fresh && n != theirs && n != old);
    EXPECT_TRUE(named);
    ASSERT_EQ(WriteAll(file, {2}), DosOk);
    ASSERT_EQ(file.Commit(Durability::Renamed), DosOk);
  }
  // Only the stale leftover of chart.fig itself goes: one is too recent, another belongs to a
  // different target. Without root the third is the user's own and stale, so it goes as well.
  std::vector<std::string> expected = {"chart.fig", fresh, other};
  if (root) expected.push_back(theirs);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir), expected);
}

TEST(AtomicFile, ADeviceTakesTheBytesItself) {
  AtomicFile file;
  ASSERT_EQ(file.Create("/dev/null"), DosOk);
  EXPECT_EQ(WriteAll(file, {1, 2, 3}), DosOk);
  EXPECT_EQ(file.Commit(Durability::Flushed), DosOk);
  // Renaming a file over the device would have replaced it with a plain file, which root is able
  // to do.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(AtomicFile, ANameAsLongAsTheFileSystemAllows) {
  TempDir dir;
  // Many file systems allow 255 bytes for one name. Adding a 24-byte ending such as
  // ".lumis-unfinished-abc123" would make 279, so the temporary name cannot simply be the full
  // name with the ending added.
  const std::string name(255, 'n');
  AtomicFile file;
  ASSERT_EQ(file.Create(dir.File(name)), DosOk);
  ASSERT_EQ(WriteAll(file, {8}), DosOk);
  ASSERT_EQ(file.Commit(Durability::Renamed), DosOk);
  EXPECT_EQ(Names(dir), std::vector<std::string>{name});
}

}  // namespace
}  // namespace lumis::host
