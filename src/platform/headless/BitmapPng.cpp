/*
 * Writes a one-bit greyscale PNG, asking the row source for each row just before encoding it, so
 * one packed row is all that is buffered here. WriteBitmapPng owns the file and the row, while
 * WriteRows drives libpng. A libpng error comes back as text in WriteState and a jump into
 * WriteRows.
 */
#include "platform/headless/BitmapPng.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace lumis::frontend {

namespace {

struct WriteState {
  std::FILE* File = nullptr;
  std::string Message;
};

// libpng requires that an error handler never return. The text is copied before the jump, since it
// may not outlive the call that raised it.
void OnError(png_structp png, png_const_charp message) {
  static_cast<WriteState*>(png_get_error_ptr(png))->Message = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump: everything with a destructor lives
// outside this function.
bool WriteRows(WriteState& state, std::uint32_t width, std::uint32_t height, const BitmapRowSource& rows,
               std::uint8_t* row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    state.Message = "out of memory";
    return false;
  }
  // A jump from OnError arrives here with 1. Neither png nor info is assigned after this point, so
  // both are still valid to destroy.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, state.File);
  png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < height; ++y) {
    rows(y, row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteBitmapPng(const std::string& path, std::uint32_t width, std::uint32_t height, const BitmapRowSource& rows,
                    std::string& error) {
  WriteState state;
  state.File = std::fopen(path.c_str(), "wb");
  if (state.File == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // Eight pixels share a byte, rounded up: a width of 9 needs 2 bytes.
  std::vector<std::uint8_t> row((width + 7) / 8);
  bool ok = WriteRows(state, width, height, rows, row.data());
  // Closing flushes buffered data, so a full disk may show only here. The file is closed even
  // after a failed write, whose own message is then kept.
  if (std::fclose(state.File) != 0 && ok) {
    ok = false;
    state.Message = std::strerror(errno);
  }
  if (!ok) error = path + ": " + state.Message;
  return ok;
}

}  // namespace lumis::frontend
