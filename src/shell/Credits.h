// The program's designation and credits, as the greeting box and the About
// box show them (centred lines of a static text: character 3 centres a
// line, character 13 ends it).
#pragma once

namespace lumis {

inline constexpr const char* ProgramCreditsText =
    "\x03" "\r"
    "\x03" "SATELLITE FAX RECEIVER\r"
    "\x03" "\r"
    "\x03" "Version 1.06 by\r"
    "\x03" "\r"
    "\x03" "The LUMIS project\r"
    "\x03" "and its contributors\r"
    "\x03" "\r"
    "\x03" "Weather-fax reception for Linux";

}  // namespace lumis
