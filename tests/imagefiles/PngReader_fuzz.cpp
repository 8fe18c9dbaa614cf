// Any bytes as a PNG file: the reader (libpng underneath, every kind of
// PNG, interlaced or not) must end without a crash, a sanitizer report or
// a hang. The seeds in tests/data/fuzz/imagefiles_PngReader_fuzz/ are
// small pictures of each kind, written by libpng through the tests'
// LibpngEncode: palette (4-bit, and 8-bit of 200 colours), grey (1- and
// 16-bit), grey with alpha, RGB and RGBA, each also interlaced.
#include <cstddef>
#include <cstdint>

#include "ReaderFuzz.h"
#include "imagefiles/PngFile.h"

namespace {

lumis::CodecResult ReadAll(lumis::ByteSource& source, const lumis::RowSink& sink) {
  std::uint32_t width = 0, height = 0;
  return lumis::ReadPngPicture(
      source, [](std::uint16_t, std::uint16_t, const lumis::Palette&) {}, sink, width, height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return lumis::fuzz::FuzzReader(data, size, ReadAll);
}
