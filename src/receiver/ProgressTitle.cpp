/*
 * Builds the window title's text from counters: the time shown comes from the line count and the
 * line rate, not from a clock.
 */
#include "receiver/ProgressTitle.h"

#include <cstdio>

namespace lumis {

std::string DurationText(std::uint32_t seconds) {
  char text[32];
  if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
  }
  return text;
}

std::string ReceivingTitle(bool ended, std::uint32_t rows, std::uint32_t lines, std::uint16_t linesPerMinute) {
  // Widened so that lines * 60 cannot overflow; 312 lines at 120 a minute give 156, shown as 2:36.
  const std::uint32_t seconds =
      linesPerMinute == 0 ? 0 : static_cast<std::uint32_t>(std::uint64_t{lines} * 60 / linesPerMinute);
  return std::string(ended ? "LUMIS — received, " : "LUMIS — receiving, ") + std::to_string(rows) +
         (rows == 1 ? " row, " : " rows, ") + DurationText(seconds);
}

}  // namespace lumis
