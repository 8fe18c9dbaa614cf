// The window's title while the receiver works: what it does and, once the
// picture grows, the rows drawn and how long its lines took at the line
// rate ("LUMIS — receiving, 312 rows, 2:36"). The title is outside the
// program's screens, so they stay as they are.
#pragma once

#include <cstdint>
#include <string>

namespace lumis {

inline constexpr const char* IdleTitle = "LUMIS";
inline constexpr const char* StartWaitTitle = "LUMIS — waiting for the start tone";
inline constexpr const char* PhasingWaitTitle = "LUMIS — waiting for the phasing signal";
inline constexpr const char* NextPictureTitle = "LUMIS — free show, waiting for the next picture";

// "m:ss", or "h:mm:ss" from an hour on.
std::string DurationText(std::uint32_t seconds);

// "LUMIS — receiving, R rows, m:ss" while lines come, "received" once the
// picture has ended; the time is lines x 60 / lpm, whole seconds.
std::string ReceivingTitle(bool ended, std::uint32_t rows, std::uint32_t lines, std::uint16_t linesPerMinute);

}  // namespace lumis
