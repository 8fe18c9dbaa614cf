// A picture file as two other programs read it, Pillow and ImageMagick
// (as Debian installs them), to check our files against readers that are
// not libpng.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace lumis::testing {

// Pillow's samples first, ImageMagick's second; either empty where that
// reader refused the file.
using ReaderSamples = std::pair<std::vector<std::uint16_t>, std::vector<std::uint16_t>>;

namespace other_readers {

// The bytes `command` writes into `out`; empty when it fails.
inline std::vector<std::uint16_t> SamplesFrom(const std::string& command, const std::string& out) {
  std::remove(out.c_str());
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(out, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return {bytes.begin(), bytes.end()};
}

inline ReaderSamples Read(const std::string& path, const char* pillowMode, const char* magickFormat) {
  const std::string out = path + ".samples";
  const std::string pillow = std::string("/usr/bin/python3 -c 'import sys; from PIL import Image; "
                                         "open(sys.argv[2], \"wb\").write(Image.open(sys.argv[1]).convert(\"") +
                             pillowMode + "\").tobytes())' '" + path + "' '" + out + "'";
  const std::string magick = "/usr/bin/convert '" + path + "' -depth 8 " + magickFormat + ":'" + out + "'";
  ReaderSamples samples{SamplesFrom(pillow, out), SamplesFrom(magick, out)};
  std::remove(out.c_str());
  return samples;
}

}  // namespace other_readers

// 8-bit grey levels, pixel by pixel from the top left.
inline ReaderSamples OtherReadersGrey(const std::string& path) { return other_readers::Read(path, "L", "gray"); }

// 8-bit red, green and blue, pixel by pixel from the top left.
inline ReaderSamples OtherReadersRgb(const std::string& path) { return other_readers::Read(path, "RGB", "rgb"); }

}  // namespace lumis::testing
