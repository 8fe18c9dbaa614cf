// The picture format a file name asks for by its extension.
#pragma once

#include <cstdint>
#include <string>

namespace lumis::cli {

// .fig, .gif, .tif or .png in any letter case gives FormatFig, FormatGif,
// FormatTif or FormatPng; false for any other name.
bool FormatOfName(const std::string& name, std::uint8_t& format);

}  // namespace lumis::cli
