/*
 * Parses and formats the text of the two input fields. The readers advance a shared position
 * through the text and stop at the first part that does not fit. GetData and Valid use the same
 * readers, so the values stored are the ones that were checked.
 */
#include "shell/TimeDateFields.h"

#include <cstdio>

#include "platform/base/ByteOrder.h"

namespace lumis {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A separator at pos, which is passed; false at the end of the text.
bool ReadSeparator(std::string_view text, std::size_t& pos, std::string_view separators) {
  if (pos >= text.size() || separators.find(text[pos]) == std::string_view::npos) return false;
  ++pos;
  return true;
}

}  // namespace

// Without a digit, value is left alone, so a caller's zero default survives.
bool ReadNumber(std::string_view text, std::size_t& pos, std::uint16_t& value) {
  if (pos >= text.size() || !IsDigit(text[pos])) return false;
  value = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    // The cast keeps the low 16 bits at each digit: 65540 comes out as 4.
    value = static_cast<std::uint16_t>(value * 10 + (text[pos] - '0'));
    ++pos;
  }
  return true;
}

TimeText ReadTimeText(std::string_view text) {
  TimeText t;
  std::size_t pos = 0;
  // The chain stops at the first failure but keeps what it has: "12:" gives hour 12, minute 0 and
  // Read false.
  t.Read = ReadNumber(text, pos, t.Hour) && ReadSeparator(text, pos, ":") && ReadNumber(text, pos, t.Minute);
  return t;
}

DateText ReadDateText(std::string_view text) {
  DateText d;
  std::size_t pos = 0;
  d.Read = ReadNumber(text, pos, d.Day) && ReadSeparator(text, pos, "-/") && ReadNumber(text, pos, d.Month) &&
           ReadSeparator(text, pos, "-/") && ReadNumber(text, pos, d.Year);
  // Only a complete date is shifted; 999 becomes 2899, while 1000 stays 1000.
  if (d.Read && d.Year < 1000) d.Year = static_cast<std::uint16_t>(d.Year + 1900);
  return d;
}

// Codes below 32 pass so that control keys still work.
bool TimeField::AcceptChar(std::uint8_t c) { return c < 32 || IsDigit(static_cast<char>(c)) || c == ':'; }

void TimeField::GetData(std::span<std::uint8_t> data) const {
  if (data.size() < 4) return;
  // Read is not consulted here: empty text stores two zeros.
  const TimeText t = ReadTimeText(Text());
  PutLe16(&data[0], t.Hour);
  PutLe16(&data[2], t.Minute);
}

void TimeField::SetData(std::span<const std::uint8_t> data) {
  if (data.size() < 4) return;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u:%02u", GetLe16(&data[0]), GetLe16(&data[2]));
  SetText(buf);
  DrawView();
}

// CmValid passes whatever the text, as the field starts empty; for other commands 23:59 passes and
// 24:00 does not.
bool TimeField::Valid(tui::Command command) { return command == tui::CmValid || ReadTimeText(Text()).Valid(); }

bool DateField::AcceptChar(std::uint8_t c) { return c < 32 || IsDigit(static_cast<char>(c)) || c == '-'; }

void DateField::GetData(std::span<std::uint8_t> data) const {
  if (data.size() < 6) return;
  const DateText d = ReadDateText(Text());
  PutLe16(&data[0], d.Day);
  PutLe16(&data[2], d.Month);
  PutLe16(&data[4], d.Year);
}

void DateField::SetData(std::span<const std::uint8_t> data) {
  if (data.size() < 6) return;
  char buf[24];
  // The year is written in full: 5, 3, 1993 gives "05-03-1993", exactly MaxLength characters.
  std::snprintf(buf, sizeof buf, "%02u-%02u-%u", GetLe16(&data[0]), GetLe16(&data[2]),
                GetLe16(&data[4]));
  SetText(buf);
  DrawView();
}

bool DateField::Valid(tui::Command command) { return command == tui::CmValid || ReadDateText(Text()).Valid(); }

}  // namespace lumis
