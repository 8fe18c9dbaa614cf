// The same pictures through giflib and libtiff, to check our files against
// the reference libraries (and to time them side by side).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Pictures.h"

namespace lumis::testing {

struct GiflibImage {
  bool Ok = false;
  Picture Pixels;
  std::vector<std::uint8_t> Colours;  // the global colour table, 3 bytes per entry
  std::string Version;               // "GIF87a" or "GIF89a"
};
GiflibImage GiflibDecode(const std::string& path);
// Writes a GIF87a of 16 colours; `colours8` holds 16 entries of 8-bit levels.
bool GiflibEncode(const std::string& path, const Picture& picture, const std::vector<std::uint8_t>& colours8);

// A GIF as other programs write them, through giflib's own writer: GIF89a
// or GIF87a, with or without a global table, each image with its own
// table or none, interlaced or not, extension blocks before it.
struct GiflibImageLayout {
  Picture Pixels;
  std::vector<std::uint8_t> LocalColours;  // 3 bytes per entry; none when empty
  bool Interlaced = false;
  bool GraphicControl = false;  // a graphic-control extension before it
  std::string Comment;          // a comment extension before it, when not empty
  bool LoopingApplication = false;  // the NETSCAPE2.0 application extension of animations
};
struct GiflibFileLayout {
  bool Gif89 = true;
  std::vector<std::uint8_t> GlobalColours;  // 3 bytes per entry; none when empty
  std::vector<GiflibImageLayout> Images;
};
bool GiflibWrite(const std::string& path, const GiflibFileLayout& layout);

// PNG through libpng's own reader and writer. Samples are the file's, one
// value per sample (channels per pixel: 1 grey or index, 2 grey and
// alpha, 3 RGB, 4 RGBA), row by row.
struct LibpngImage {
  bool Ok = false;
  std::uint32_t Width = 0, Height = 0;
  int ColourType = -1, BitDepth = 0;
  bool Interlaced = false;
  std::vector<std::uint8_t> Palette;   // 3 bytes per entry
  std::vector<std::uint16_t> Samples;
};
LibpngImage LibpngDecode(const std::string& path);
// Writes the picture the fields describe (Ok is not looked at).
bool LibpngEncode(const std::string& path, const LibpngImage& image);

struct LibtiffImage {
  bool Ok = false;
  Picture Pixels;
  std::uint16_t BitsPerSample = 0;
  std::uint16_t Photometric = 0;
  std::uint32_t Strips = 0;
};
LibtiffImage LibtiffDecode(const std::string& path);
// Writes a 4-bit, min-is-black, uncompressed little-endian TIFF.
bool LibtiffEncode(const std::string& path, const Picture& picture, std::uint32_t rowsPerStrip);

}  // namespace lumis::testing
