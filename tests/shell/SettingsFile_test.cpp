/*
 * Runs SaveSettings and LoadSettings against real files, with a TempDir for each test that touches
 * the disk. Loading copies a file's leading bytes over a record in place, saving writes the
 * record's whole 164-byte image, and both report failure as a nonzero code. Several checks compare
 * raw bytes through BytesOf, so a change in the record's layout shows up here as well as a fault
 * in the file handling.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <vector>

#include "shell/SettingsFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::TempDir;

// Bytes() is called twice, so both calls must refer to the same storage for the two iterators to
// form one range.
std::vector<std::uint8_t> BytesOf(const SettingsRecord& r) { return {r.Bytes().begin(), r.Bytes().end()}; }

TEST(SettingsFile, NameIsTheProgramDirectoryAndLumisCnf) {
  EXPECT_EQ(SettingsFileName("/opt/lumis/"), "/opt/lumis/LUMIS.CNF");
  EXPECT_EQ(SettingsFileName(""), "LUMIS.CNF");
  // Host paths are longer than DOS ones; the name is never cut short.
  const std::string deep = "/" + std::string(90, 'd') + "/";
  EXPECT_EQ(SettingsFileName(deep), deep + "LUMIS.CNF");
}

TEST(SettingsFile, MissingFileKeepsTheDefaults) {
  TempDir dir;
  SettingsRecord record;
  EXPECT_EQ(LoadSettings(record, dir.File("LUMIS.CNF")), 2);
  EXPECT_EQ(record, SettingsRecord());
}

TEST(SettingsFile, FirstRunWritesTheDefaultRecord) {
  TempDir dir;
  SettingsRecord record;
  LoadSettings(record, dir.File("LUMIS.CNF"));
  EXPECT_EQ(SaveSettings(record, dir.File("LUMIS.CNF")), 0);
  EXPECT_EQ(dir.Read("LUMIS.CNF"), BytesOf(SettingsRecord()));
}

TEST(SettingsFile, ShortFileReplacesOnlyItsLeadingBytes) {
  TempDir dir;
  // COM2, EPSON 24, clock 1000000 Hz (0x000F4240), 60 lpm.
  dir.Write("LUMIS.CNF", {0x01, 0x00, 0x01, 0x00, 0x40, 0x42, 0x0F, 0x00, 0x00, 0x00});
  SettingsRecord record;
  LoadSettings(record, dir.File("LUMIS.CNF"));

  // The ten bytes are two 2-byte choices, a little-endian 4-byte clock and another 2-byte choice.
  // Starting from a default record makes the comparison cover bytes 10 to 163 too, which must keep
  // their defaults.
  SettingsRecord expected;
  expected.SetSerialPortChoice(1);
  expected.SetPrinterChoice(1);
  expected.SetTimerClockHz(1000000);
  expected.SetLpmChoice(0);
  EXPECT_EQ(record, expected);

  SaveSettings(record, dir.File("LUMIS.CNF"));
  EXPECT_EQ(dir.Read("LUMIS.CNF"), BytesOf(expected));
}

TEST(SettingsFile, LongFileContributesItsFirst164Bytes) {
  TempDir dir;
  std::vector<std::uint8_t> content(200);
  // Byte i holds the value i, and 200 values fit in a byte without wrapping, so a shifted or
  // repeated read would not match.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i);
  dir.Write("LUMIS.CNF", content);
  SettingsRecord record;
  LoadSettings(record, dir.File("LUMIS.CNF"));
  EXPECT_EQ(BytesOf(record), std::vector<std::uint8_t>(content.begin(), content.begin() + 164));
  SaveSettings(record, dir.File("LUMIS.CNF"));
  EXPECT_EQ(dir.Read("LUMIS.CNF").size(), 164u);
}

TEST(SettingsFile, EveryByteTravelsUnchecked) {
  TempDir dir;
  std::vector<std::uint8_t> content(164, 0xEE);  // out-of-range choices, junk after the path
  content[26] = 3;
  dir.Write("LUMIS.CNF", content);
  SettingsRecord record;
  LoadSettings(record, dir.File("LUMIS.CNF"));
  SaveSettings(record, dir.File("LUMIS.CNF"));
  EXPECT_EQ(dir.Read("LUMIS.CNF"), content);
}

// A rewrite that fails (a full disk) keeps the stored calibration and
// palette: the earlier file stays whole instead of being cut to 0 bytes.
TEST(SettingsFile, AFailedSaveLeavesTheEarlierFileWhole) {
  TempDir dir;
  SettingsRecord stored;
  stored.SetStoredBlackLevel(1525);
  stored.SetStoredWhiteLevel(2290);
  ASSERT_EQ(SaveSettings(stored, dir.File("LUMIS.CNF")), 0);
  SettingsRecord changed = stored;
  changed.SetLpmChoice(0);
  {
    // 100 bytes is less than the 164 of a record, so the write cannot complete. The inner scope
    // lifts the limit before the checks.
    const testing::FileSizeLimit full(100);
    EXPECT_NE(SaveSettings(changed, dir.File("LUMIS.CNF")), 0);
  }
  EXPECT_EQ(dir.Read("LUMIS.CNF"), BytesOf(stored));
  // A single entry means that no partly written helper file stays beside LUMIS.CNF.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), std::filesystem::directory_iterator()), 1);
}

TEST(SettingsFile, UnwritableLocationFailsQuietly) {
  TempDir dir;
  dir.Write("plain-file", {1, 2, 3});
  // A path that leads through a plain file fails for every user, root included.
  const std::string notADirectory = dir.File("plain-file") + "/LUMIS.CNF";
  SettingsRecord record;
  EXPECT_NE(SaveSettings(record, notADirectory), 0);
  EXPECT_NE(LoadSettings(record, notADirectory), 0);
  EXPECT_EQ(record, SettingsRecord());
}

}  // namespace
}  // namespace lumis
