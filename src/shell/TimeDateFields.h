// The time and date fields of the time/date dialog. Both take digits, their
// separator and the editing keys only, open empty, and let their dialog
// close only with a time or date that reads.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/tui/InputLine.h"

namespace lumis {

// Reads the digits at pos as an unsigned 16-bit number (wrapping as it
// accumulates) and moves pos past them; false when no digit is there.
bool ReadNumber(std::string_view text, std::size_t& pos, std::uint16_t& value);

struct TimeText {
  bool Read = false;  // both numbers and the ":" between them were there
  std::uint16_t Hour = 0, Minute = 0;
  bool Valid() const { return Read && Hour <= 23 && Minute <= 59; }
};
// "hh:mm": a number, ":", a number.
TimeText ReadTimeText(std::string_view text);

struct DateText {
  bool Read = false;  // three numbers and both separators were there
  std::uint16_t Day = 0, Month = 0, Year = 0;
  // Day and month are not checked against each other.
  bool Valid() const { return Read && Day >= 1 && Day <= 31 && Month >= 1 && Month <= 12; }
};
// "dd-mm-yy": numbers separated by "-" or "/"; a year below 1000 is one of
// the 1900s ("93" is 1993, "05" is 1905).
DateText ReadDateText(std::string_view text);

// Data: hour, minute (two 16-bit words). Loading writes "hh:mm".
class TimeField : public tui::InputLine {
 public:
  static constexpr std::size_t MaxLength = 5;

  explicit TimeField(const tui::Rect& bounds) : InputLine(bounds, MaxLength) {}

  std::size_t DataSize() const override { return 4; }
  void GetData(std::span<std::uint8_t> data) const override;
  void SetData(std::span<const std::uint8_t> data) override;
  bool Valid(tui::Command command) override;

 protected:
  bool AcceptChar(std::uint8_t c) override;
};

// Data: day, month, year (three 16-bit words). Loading writes "dd-mm-year".
class DateField : public tui::InputLine {
 public:
  static constexpr std::size_t MaxLength = 10;

  explicit DateField(const tui::Rect& bounds) : InputLine(bounds, MaxLength) {}

  std::size_t DataSize() const override { return 6; }
  void GetData(std::span<std::uint8_t> data) const override;
  void SetData(std::span<const std::uint8_t> data) override;
  bool Valid(tui::Command command) override;

 protected:
  bool AcceptChar(std::uint8_t c) override;
};

}  // namespace lumis
