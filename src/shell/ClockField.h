// The field of the timer's input frequency: up to 7 characters whose data
// is a 32-bit signed number of hertz. It takes a decimal number or, after
// "$", a hexadecimal one, and lets its dialog close only with a frequency
// from 1000001 to 1499999 Hz.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/tui/InputLine.h"

namespace lumis {

inline constexpr std::int32_t ClockFieldAbove = 1000000;
inline constexpr std::int32_t ClockFieldBelow = 1500000;

// Reads a text as an integer: leading spaces, an optional "+" or "-", then
// decimal digits or "$" and hexadecimal digits, and nothing after them.
// False (value 0) for any other text.
bool ReadClockText(std::string_view text, std::int32_t& value);

class ClockField : public tui::InputLine {
 public:
  static constexpr std::size_t MaxLength = 7;

  explicit ClockField(const tui::Rect& bounds) : InputLine(bounds, MaxLength) {}

  std::size_t DataSize() const override { return 4; }
  // The number as it reads, 0 when it does not.
  void GetData(std::span<std::uint8_t> data) const override;
  // Decimal, right-aligned in 7 characters (a longer number keeps its first
  // 7), all selected.
  void SetData(std::span<const std::uint8_t> data) override;
  bool Valid(tui::Command command) override;
};

}  // namespace lumis
