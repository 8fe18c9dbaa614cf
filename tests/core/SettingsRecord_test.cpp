/*
 * Pins the settings record to its exact bytes, since the file on disk is that record written raw.
 * Expected values are spelled out by hand instead of being taken from the class, so a moved field
 * or a changed default shows up here. Several tests keep a view from Bytes() and see later setter
 * calls through it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/SettingsRecord.h"

namespace lumis {
namespace {

// The built-in record, written out by hand from the field table.
std::vector<std::uint8_t> DefaultRecordBytes() {
  // These rows fill offsets 0 to 25: 8 bytes for the hardware dialog, then nine words for the
  // receiver dialog.
  std::vector<std::uint8_t> b = {
      0x00, 0x00,              // COM1
      0x00, 0x00,              // EPSON 9
      0xDC, 0x34, 0x12, 0x00,  // 1193180 Hz
      0x02, 0x00,              // 240 lpm
      0x00, 0x00,              // 1:1
      0x00, 0x00,              // duty cycle unknown
      0x01, 0x00,              // Right-left
      0x01, 0x00,              // Down-up
      0x00, 0x00,              // Color
      0x01, 0x00,              // start tone 300 Hz
      0x01, 0x00,              // stop tone 450 Hz
      0x01, 0x00,              // phasing black
  };
  // One length byte and room for 79 characters, offsets 26 to 105.
  b.insert(b.end(), 80, 0x00);  // empty buffer path
  const std::vector<std::uint8_t> tail = {
      0x00, 0x00,  // Figure
      0x00, 0x00,  // Normal
      0xE8, 0x03,  // black 1000
      0x88, 0x13,  // white 5000
      0x00, 0x00,  // range
  };
  b.insert(b.end(), tail.begin(), tail.end());
  // Sixteen levels, each written three times, give 48 bytes; with the 116 before them that makes
  // 164.
  for (std::uint8_t v : {0, 7, 11, 15, 18, 24, 28, 31, 34, 37, 40, 45, 49, 54, 58, 63}) b.insert(b.end(), 3, v);
  return b;
}

TEST(SettingsRecord, DefaultsAreTheExpected164Bytes) {
  const SettingsRecord record;
  const auto bytes = record.Bytes();
  // Checks the handwritten list itself first, so a slip in it is not mistaken for a fault of the
  // record.
  ASSERT_EQ(DefaultRecordBytes().size(), 164u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), DefaultRecordBytes());
}

TEST(SettingsRecord, FieldsAreLittleEndianAtTheirOffsets) {
  SettingsRecord record;
  // A negative value shows that all four bytes are stored and that the sign survives the reading
  // back.
  record.SetTimerClockHz(-2);
  record.SetStoredWhiteLevel(0xABCD);
  record.SetPhasingChoice(0x0102);
  const auto b = record.Bytes();
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 4, b.begin() + 8), (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(record.TimerClockHz(), -2);
  // White level follows the path's end at 106 and three more words: 106 + 6 = 112.
  EXPECT_EQ(b[112], 0xCD);
  EXPECT_EQ(b[113], 0xAB);
  // Phasing is the ninth receiver word, at 8 + 2 * 8 = 24.
  EXPECT_EQ(b[24], 0x02);
  EXPECT_EQ(b[25], 0x01);
}

TEST(SettingsRecord, DialogSlicesCoverTheirFields) {
  SettingsRecord record;
  // Comparing addresses proves that a slice is a window onto the record and not a copy, so what a
  // dialog writes there lands in the record.
  EXPECT_EQ(record.HardwareSlice().data(), record.Bytes().data());
  EXPECT_EQ(record.HardwareSlice().size(), 8u);
  EXPECT_EQ(record.ReceiverSlice().data(), record.Bytes().data() + 8);
  EXPECT_EQ(record.ReceiverSlice().size(), 18u);
  EXPECT_EQ(record.PreferencesSlice().data(), record.Bytes().data() + 26);
  // The path's 80 bytes and two words make 84, ending at offset 109, just before the black level.
  EXPECT_EQ(record.PreferencesSlice().size(), 84u);
}

TEST(SettingsRecord, BufferPathKeepsTheBytesAfterItsText) {
  SettingsRecord record;
  record.SetBufferPath("/var/spool/lumis/old/");
  record.SetBufferPath("/tmp/");
  const auto b = record.Bytes();
  EXPECT_EQ(b[26], 5);
  EXPECT_EQ(record.BufferPath(), "/tmp/");
  EXPECT_EQ(b[27 + 5], 's');  // "/var/" overwritten, "spool..." left as it was

  // A path of 100 characters is cut to the 79 that fit, and the length byte says 79 as well.
  std::string longPath(100, 'x');
  record.SetBufferPath(longPath);
  EXPECT_EQ(b[26], 79);
  EXPECT_EQ(record.BufferPath(), std::string(79, 'x'));

  b[26] = 200;  // a damaged length byte reads as the longest text
  EXPECT_EQ(record.BufferPath().size(), 79u);
}

// Order matters in these lists: choice i of a preset is the word at offset 8 + 2 * i of the
// record.
TEST(SettingsRecord, ReceiverPresetsAreTheReceiverSliceWords) {
  const std::vector<std::pair<std::string, std::array<std::uint16_t, 9>>> expected = {
      {"FAX 120", {1, 1, 0, 0, 0, 0, 1, 2, 2}},
      {"FAX 240", {2, 1, 0, 0, 0, 0, 1, 2, 2}},
      {"CHART", {1, 2, 0, 0, 0, 1, 1, 1, 2}},
      {"MeteoSat", {2, 0, 0, 1, 1, 0, 1, 1, 1}},
      {"Polar", {1, 2, 0, 0, 0, 0, 0, 0, 0}},
  };
  // Stops the test on a different count, since the loop indexes both lists by the same i.
  ASSERT_EQ(ReceiverPresets.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ReceiverPresets[i].Name, expected[i].first);
    EXPECT_EQ(ReceiverPresets[i].Choices, expected[i].second) << expected[i].first;
  }
  // The built-in receiver settings are the MeteoSat preset.
  const SettingsRecord record;
  // For i = 3 this reads offset 14 and expects 1, the right-left word of the default bytes.
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(record.Word(8 + 2 * i), expected[3].second[i]);
}

}  // namespace
}  // namespace lumis
