// Large grey pictures written in bands at once, read back by libpng's own
// reader (which checks every chunk's CRC and the stream's checksum).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/png/GreyInBands.h"

namespace lumis::png {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bands of smooth shading, noise and hard edges, so that every filter has
// rows to win.
Bytes Picture(std::uint32_t width, std::uint32_t height) {
  Bytes pixels(std::size_t{width} * height);
  std::uint32_t state = 3;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const std::uint8_t noise = static_cast<std::uint8_t>(state >> 24);
      const std::uint32_t kind = y / 100 % 3;
      pixels[std::size_t{y} * width + x] = static_cast<std::uint8_t>(
          kind == 0 ? (x + y) / 4 : kind == 1 ? 100 + noise % 9 : ((x / 50 + y / 50) % 2) * 255);
    }
  }
  return pixels;
}

std::function<void(std::uint8_t*)> RowsOf(const Bytes& pixels, std::uint32_t width) {
  return [&pixels, width, y = std::size_t{0}](std::uint8_t* row) mutable {
    std::copy_n(pixels.data() + y++ * width, width, row);
  };
}

Bytes Written(const Bytes& pixels, std::uint32_t width, std::uint32_t height, std::size_t threads) {
  Bytes file;
  const ByteWriter write = [&file](const std::uint8_t* from, std::size_t count) {
    file.insert(file.end(), from, from + count);
    return true;
  };
  BandChoice choice;
  choice.Deflate = {6, 8, 1};  // Z_FILTERED
  choice.Threads = threads;
  EXPECT_EQ(WriteGreyInBands(write, width, height, RowsOf(pixels, width), choice), Outcome::Ok);
  return file;
}

// The pixels as libpng reads them; empty when it refuses the file.
Bytes LibpngGrey(const Bytes& file, std::uint32_t& width, std::uint32_t& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) return {};
  const bool grey = image.format == PNG_FORMAT_GRAY;
  image.format = PNG_FORMAT_GRAY;
  Bytes pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0 || !grey) return {};
  width = image.width;
  height = image.height;
  return pixels;
}

TEST(GreyInBands, LibpngReadsThePicturePixelForPixelHoweverManyBands) {
  // 1.2 MB filtered: nine bands on one to four threads; and 5 MB, taken in two
  // rounds of rows, the second's bands reaching back into the first's.
  for (const std::uint32_t rows : {1200u, 5000u}) {
    constexpr std::uint32_t Width = 1000;
    const Bytes pixels = Picture(Width, rows);
    for (const std::size_t threads : {1u, 2u, 4u}) {
      std::uint32_t width = 0, height = 0;
      EXPECT_EQ(LibpngGrey(Written(pixels, Width, rows, threads), width, height), pixels) << rows << ", " << threads;
      EXPECT_EQ(width, Width);
      EXPECT_EQ(height, rows);
    }
  }
  // One pixel, and a picture one column wide.
  for (const auto& [w, h] : {std::pair{1u, 1u}, std::pair{1u, 300u}}) {
    const Bytes small = Picture(w, h);
    std::uint32_t width = 0, height = 0;
    EXPECT_EQ(LibpngGrey(Written(small, w, h, 4), width, height), small) << w << "x" << h;
  }
}

TEST(GreyInBands, AFailedWriteIsReportedAsSuch) {
  const Bytes pixels = Picture(300, 300);
  const std::size_t whole = Written(pixels, 300, 300, 2).size();
  // Refused at the signature, in the header, in the picture's data and at
  // the end chunk.
  for (const std::size_t room : {std::size_t{0}, std::size_t{10}, whole / 2, whole - 4}) {
    std::size_t taken = 0;
    const ByteWriter write = [&](const std::uint8_t*, std::size_t count) {
      if (taken + count > room) return false;
      taken += count;
      return true;
    };
    BandChoice choice;
    choice.Threads = 2;
    EXPECT_EQ(WriteGreyInBands(write, 300, 300, RowsOf(pixels, 300), choice), Outcome::TransferFailed) << room;
  }
}

}  // namespace
}  // namespace lumis::png
