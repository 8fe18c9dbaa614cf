// Folders of pictures for the web view's tests: grey PNGs of a known
// pattern, records beside them, file times set to known moments.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png/PngStream.h"

namespace lumis::testing {

// A width x height grey PNG whose pixel (x, y) is level(x, y).
template <typename Level>
void WriteGreyPngFixture(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height, Level level) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  std::uint32_t y = 0;
  png::Write([&](const std::uint8_t* from, std::size_t count) {
        out.write(reinterpret_cast<const char*>(from), static_cast<std::streamsize>(count));
        return true;
      },
      width, height, {}, [&](std::uint8_t* row) {
        for (std::uint32_t x = 0; x < width; ++x) row[x] = level(x, y);
        ++y;
      });
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// The file's time of last writing, in seconds since 1970 (UTC).
inline void SetWritten(const std::filesystem::path& file, std::int64_t seconds) {
  const std::chrono::sys_seconds moment{std::chrono::seconds{seconds}};
  std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(moment));
}

}  // namespace lumis::testing
