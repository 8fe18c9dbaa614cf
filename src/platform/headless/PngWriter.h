// Writes a composed frame as an 8-bit RGB PNG file, for tests, the manual
// and bug reports.
#pragma once

#include <string>

#include "platform/vga/Frame.h"

namespace lumis::frontend {

// False, with a message in *error, when the file cannot be written.
bool WritePng(const std::string& path, const vga::Frame& frame, std::string* error = nullptr);

}  // namespace lumis::frontend
