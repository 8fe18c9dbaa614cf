// PNG, the command line's picture export and import (never one of the
// program's own saving formats): written as a palette PNG with the
// picture's colours, so that it looks as it did on the screen, or as grey
// levels, each at the fewest bits that hold its levels; read from palette,
// grey and colour PNGs of any depth.
#pragma once

#include <cstdint>
#include <functional>

#include "core/Palette.h"
#include "imagefiles/ByteStream.h"
#include "imagefiles/CodecResult.h"
#include "imagefiles/PlainPicture.h"
#include "imagefiles/RowIo.h"

namespace lumis {

// A 6-bit palette level as 8 bits, v x 255 / 63 rounded, and back.
constexpr std::uint8_t WidenPngLevel(std::uint8_t v) { return static_cast<std::uint8_t>((v * 255u + 31u) / 63u); }
constexpr std::uint8_t NarrowPngLevel(std::uint8_t v) { return static_cast<std::uint8_t>((v * 63u + 127u) / 255u); }

// Writes `lines` rows of `width` pixels (0..15) from the source: palette
// indices with the palette's colours (4 bits; 1 or 2 bits, with as many
// colours, when the indices are below 2 or 4), or with `grey` the levels
// as greys of level x 17 (0 black, 255 white; 4 bits, or 1 or 2 bits when
// that holds them exactly).
CodecResult WritePngPicture(ByteSink& sink, std::uint16_t width, std::uint16_t lines, const Palette& palette, bool grey,
                            const RowSource& source);

// Writes a plain picture as an 8-bit grey PNG, its levels as they are;
// bottomUp: its rows from the last (a picture that grew upward).
CodecResult WriteGreyPng(ByteSink& sink, const PlainPicture& picture, bool bottomUp);

// The size the header gave, and then the palette the picture is shown in:
// a palette PNG of at most 16 colours keeps its colours (narrowed to 6
// bits) and its indices; any other (grey, colour, more colours) arrives as
// grey levels by luminance (GreyLevels.h) with the grey ramp.
using PngStart = std::function<void(std::uint16_t width, std::uint16_t lines, const Palette& palette)>;

// Reads the header, calls `start`, then delivers the rows, top row first.
// SizeUnsupported for a width of 0 or above 1024 or more than 65,535 rows
// (the size is in `width` and `height` then); PngNotPng, PngDamaged, or a
// failed read (the file ended early; the rows delivered until then stay
// delivered). Transparency is not looked at.
CodecResult ReadPngPicture(ByteSource& source, const PngStart& start, const RowSink& sink, std::uint32_t& width,
                           std::uint32_t& height);

}  // namespace lumis
