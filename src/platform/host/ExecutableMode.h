// Making a written file runnable.
#pragma once

#include <cstdint>
#include <string>

namespace lumis::host {

// Adds execute permission wherever the file has read permission (only to a
// plain file). Returns a DOS code.
std::uint16_t MarkExecutable(const std::string& path);

}  // namespace lumis::host
