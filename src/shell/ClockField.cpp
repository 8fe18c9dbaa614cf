/*
 * Turns the field's text into a 32-bit number and back. ReadClockText does the parsing for both
 * GetData and Valid, so the stored number and the check on closing follow one grammar. SetData
 * writes the text that they later read, padding short numbers with leading spaces that the parser
 * skips.
 */
#include "shell/ClockField.h"

#include <cstdio>
#include <string>

#include "platform/base/ByteOrder.h"

namespace lumis {

namespace {

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  // The base decides which letters count: 'A' gives 10, which is accepted for base 16 but becomes
  // -1 for base 10.
  return v < base ? v : -1;
}

}  // namespace

bool ReadClockText(std::string_view text, std::int32_t& value) {
  value = 0;
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int base = 10;
  if (at < text.size() && text[at] == '$') {
    base = 16;
    ++at;
  }
  if (at == text.size()) return false;
  std::int64_t v = 0;
  for (; at < text.size(); ++at) {
    const int digit = DigitValue(text[at], base);
    if (digit < 0) return false;
    v = v * base + digit;
    // Tested after each digit, so the 64-bit v cannot overflow. 2147483648 itself must pass here,
    // because "-2147483648" is still to be negated; without the minus the INT32_MAX test refuses
    // it.
    if (v > 0x80000000LL) return false;  // beyond a 32-bit number
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

void ClockField::GetData(std::span<std::uint8_t> data) const {
  if (data.size() < 4) return;
  std::int32_t v = 0;
  ReadClockText(Text(), v);
  PutLe32(data.data(), static_cast<std::uint32_t>(v));
}

void ClockField::SetData(std::span<const std::uint8_t> data) {
  if (data.size() < 4) return;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%7ld", static_cast<long>(static_cast<std::int32_t>(GetLe32(data.data()))));
  SetText(buf);  // cut to the first 7 characters
  DrawView();
}

bool ClockField::Valid(tui::Command command) {
  if (command == tui::CmValid) return true;
  std::int32_t v = 0;
  // Both bounds are exclusive: "$16E360" reads as 1500000 and is refused.
  return ReadClockText(Text(), v) && v > ClockFieldAbove && v < ClockFieldBelow;
}

}  // namespace lumis
