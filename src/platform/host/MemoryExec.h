// Starting a program held in memory in place of the running one, as the
// self-extracting executable hands over to the program it unpacked.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lumis::host {

// Replaces the running process with the program image, with argv and the
// current environment. programPath is the file the image came from; the
// started program sees it as its own path (RunningProgramPath). Returns
// only on failure, with the reason.
std::string ExecuteFromMemory(std::span<const std::uint8_t> image, char** argv, const std::string& programPath);

}  // namespace lumis::host
