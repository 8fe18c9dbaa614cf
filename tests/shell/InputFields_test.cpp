// The program's own input fields: what they take, how they read their text
// and what they let a dialog close with.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/base/ByteOrder.h"
#include "shell/ClockField.h"
#include "shell/TimeDateFields.h"

namespace lumis {
namespace {

// Leading spaces are skipped, but a trailing one fails the whole text. The sign must come before
// the dollar sign: "-$10" gives -16, while "$-5" is refused. The limits are those of a signed
// 32-bit number, so "-2147483648" reads and "2147483648" does not.
TEST(ClockField, ReadsDecimalAndDollarHexAndNothingElse) {
  struct Case {
    const char* text;
    bool reads;
    std::int32_t value;
  };
  const std::vector<Case> cases = {
      {"1193180", true, 1193180}, {"  1193180", true, 1193180}, {"+1193180", true, 1193180},
      {"-5", true, -5},           {"$1234DC", true, 1193180},   {"$1234dc", true, 1193180},
      {"-$10", true, -16},        {"0", true, 0},               {"", false, 0},
      {"   ", false, 0},          {"12a", false, 0},            {"$", false, 0},
      {"-", false, 0},            {"1193180 ", false, 0},       {"$G1", false, 0},
      {"- 5", false, 0},          {"$-5", false, 0},            {"1,5", false, 0},
      {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN},
  };
  for (const Case& c : cases) {
    // Starting from 77 shows that a refused text still writes the result: the value expected then
    // is 0, not a leftover 77.
    std::int32_t v = 77;
    EXPECT_EQ(ReadClockText(c.text, v), c.reads) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
}

// Both bounds are exclusive in either notation: $F4240 is 1000000 and refused, $F4241 is 1000001
// and taken. GetData does not depend on the verdict: a refused 1500000 is still handed out as
// 1500000, and "junk" as 0, so the data means something only after Valid(CmOk) has agreed.
TEST(ClockField, ClosesOnlyStrictlyBetweenOneAndOneAndAHalfMillion) {
  struct Case {
    const char* text;
    bool valid;
    std::int32_t stored;
  };
  const std::vector<Case> cases = {
      {"1000000", false, 1000000}, {"1000001", true, 1000001}, {"1499999", true, 1499999},
      {"1500000", false, 1500000}, {"$F4241", true, 1000001},  {"$16E35F", true, 1499999},
      {"$F4240", false, 1000000},  {"junk", false, 0},          {" $F4241", true, 1000001},
  };
  for (const Case& c : cases) {
    ClockField field(tui::Rect(0, 0, 44, 1));
    field.SetText(c.text);
    EXPECT_EQ(field.Valid(tui::CmOk), c.valid) << c.text;
    EXPECT_TRUE(field.Valid(tui::CmValid)) << c.text;  // built whole, whatever it holds
    std::array<std::uint8_t, 4> data{};
    field.GetData(data);
    EXPECT_EQ(static_cast<std::int32_t>(GetLe32(data.data())), c.stored) << c.text;
  }
}

// The number is padded on the left to seven characters and cut on the right when it is longer, so
// -1234567 loses its last digit. Values the field accepts, 1000001 to 1499999, have exactly seven
// digits and fit uncut.
TEST(ClockField, LoadsRightAlignedInSevenCharacters) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{1193180, "1193180"}, {42, "     42"}, {-3, "     -3"},
                                         {12345678, "1234567"}, {-1234567, "-123456"}}) {
    ClockField field(tui::Rect(0, 0, 44, 1));
    std::array<std::uint8_t, 4> data{};
    PutLe32(data.data(), static_cast<std::uint32_t>(c.value));
    field.SetData(data);
    EXPECT_EQ(field.Text(), c.text) << c.value;
    EXPECT_TRUE(field.HasSelection());
  }
}

// The position goes in and comes out: reading starts there and leaves it on the first character
// that is no digit, ready for a separator check. Overflow is no failure; 65537 - 65536 leaves 1.
TEST(NumberReading, AccumulatesSixteenBitsAndStopsAfterTheDigits) {
  std::uint16_t v = 0;
  std::size_t pos = 0;
  EXPECT_TRUE(ReadNumber("65537x", pos, v));
  EXPECT_EQ(v, 1);  // 65537 in 16 bits
  EXPECT_EQ(pos, 5u);
  EXPECT_FALSE(ReadNumber("65537x", pos, v));  // "x" is no digit
  pos = 5;
  EXPECT_FALSE(ReadNumber("12345", pos, v));  // at the end: nothing read
  pos = 0;
  EXPECT_FALSE(ReadNumber("", pos, v));
}

// Reading stops at the first missing part and the parts not reached stay 0. Validity therefore
// cannot rest on the values alone: "0:0" and "12:" both have minute 0, but the second never had
// one. Text after the minute is ignored, as in "1:2:3".
TEST(TimeField, ReadsHourColonMinute) {
  struct Case {
    const char* text;
    bool valid;
    std::uint16_t hour, minute;
  };
  const std::vector<Case> cases = {
      {"7:5", true, 7, 5},     {"07:05", true, 7, 5},  {"23:59", true, 23, 59}, {"0:0", true, 0, 0},
      {"24:00", false, 24, 0}, {"12:60", false, 12, 60}, {"12", false, 12, 0}, {"12:", false, 12, 0},
      {":30", false, 0, 0},    {"", false, 0, 0},        {"1:2:3", true, 1, 2},
  };
  for (const Case& c : cases) {
    const TimeText t = ReadTimeText(c.text);
    EXPECT_EQ(t.Valid(), c.valid) << c.text;
    EXPECT_EQ(t.Hour, c.hour) << c.text;
    EXPECT_EQ(t.Minute, c.minute) << c.text;
    TimeField field(tui::Rect(0, 0, 10, 1));
    field.SetText(c.text);
    EXPECT_EQ(field.Valid(tui::CmOk), c.valid) << c.text;
  }
}

// A year below 1000 gets 1900 added, so 94 becomes 1994 and 999 becomes 2899, while 1000 stays.
// The addition happens only when a year was read: "1-1-0" gives 1900, but "1-1-" leaves 0 and is
// refused.
TEST(DateField, ReadsDayMonthYearWithDashesOrSlashes) {
  struct Case {
    const char* text;
    bool valid;
    std::uint16_t day, month, year;
  };
  const std::vector<Case> cases = {
      {"31-2-94", true, 31, 2, 1994},    // the field takes it; the calendar is not asked
      {"5/3/1994", true, 5, 3, 1994},    {"5-3/1994", true, 5, 3, 1994},
      {"05-03-05", true, 5, 3, 1905},    {"1-1-999", true, 1, 1, 2899},
      {"1-1-1000", true, 1, 1, 1000},    {"1-1-0", true, 1, 1, 1900},
      {"1-1-65537", true, 1, 1, 1901},   // the year wraps at 16 bits, then is below 1000
      {"32-1-94", false, 32, 1, 1994},   {"0-1-94", false, 0, 1, 1994},
      {"1-13-94", false, 1, 13, 1994},   {"1-0-94", false, 1, 0, 1994},
      {"1-1", false, 1, 1, 0},           {"1-1-", false, 1, 1, 0},
      {"1--94", false, 1, 0, 0},         {"-1-94", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const DateText d = ReadDateText(c.text);
    EXPECT_EQ(d.Valid(), c.valid) << c.text;
    EXPECT_EQ(d.Day, c.day) << c.text;
    EXPECT_EQ(d.Month, c.month) << c.text;
    EXPECT_EQ(d.Year, c.year) << c.text;
    DateField field(tui::Rect(0, 0, 10, 1));
    field.SetText(c.text);
    EXPECT_EQ(field.Valid(tui::CmOk), c.valid) << c.text;
    if (!c.valid) continue;
    // The record is three little-endian 16-bit words: day, month, year.
    std::array<std::uint8_t, 6> data{};
    field.GetData(data);
    EXPECT_EQ(GetLe16(&data[0]), c.day);
    EXPECT_EQ(GetLe16(&data[2]), c.month);
    EXPECT_EQ(GetLe16(&data[4]), c.year);
  }
}

TEST(TimeAndDateFields, LoadWithLeadingZerosAndSelectTheText) {
  TimeField time(tui::Rect(0, 0, 10, 1));
  std::array<std::uint8_t, 4> t{7, 0, 5, 0};
  time.SetData(t);
  EXPECT_EQ(time.Text(), "07:05");
  EXPECT_TRUE(time.HasSelection());
  DateField date(tui::Rect(0, 0, 10, 1));
  // 0x07CA is 1994, stored low byte first. The year is shown with all four digits, so reading the
  // text back does not depend on the 1900 rule.
  std::array<std::uint8_t, 6> d{5, 0, 3, 0, 0xCA, 0x07};  // 1994
  date.SetData(d);
  EXPECT_EQ(date.Text(), "05-03-1994");
  EXPECT_TRUE(date.HasSelection());
}

}  // namespace
}  // namespace lumis
