// The 16-colour graphics library: a display driver registered from memory,
// opening and closing graphics, status codes and their texts, and drawing
// on the driver's surface in display memory (80 bytes per row per plane).
// Its drawing works on the planes itself, so it never depends on what
// direct writes leave in the graphics controller.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vga/Adapter.h"

namespace lumis::vga {

// Status codes (0 = success).
inline constexpr std::int16_t GrOk = 0;
inline constexpr std::int16_t GrNotOpen = -1;
inline constexpr std::int16_t GrNotDetected = -2;
inline constexpr std::int16_t GrDriverNotFound = -3;
inline constexpr std::int16_t GrInvalidDriver = -4;
inline constexpr std::int16_t GrInvalidMode = -10;
inline constexpr std::int16_t GrError = -11;
inline constexpr std::int16_t GrInvalidImage = -12;

// The text for a status code.
std::string GraphicsErrorText(std::int16_t status);

// Adapter kinds the library reports.
inline constexpr std::int16_t KindNone = 0;
inline constexpr std::int16_t KindEga = 3;
inline constexpr std::int16_t KindVga = 9;

enum class FillStyle : std::uint8_t { Empty = 0, Solid = 1 };
enum class WriteMode : std::uint8_t { Copy = 0, Xor = 1 };

// A display driver image: "LUMISDRV", a mode count, then per mode the BIOS
// video mode it sets, the largest x and y of its surface (16-bit
// little-endian), the name's length and the name.
struct DriverMode {
  std::string Name;
  std::uint8_t VideoMode = 0;
  std::uint16_t MaxX = 0;
  std::uint16_t MaxY = 0;
};
std::vector<std::uint8_t> BuildDriverImage(const std::vector<DriverMode>& modes);

class GraphicsLibrary {
 public:
  explicit GraphicsLibrary(Adapter& adapter) : adapter_(adapter) {}

  // Registers a driver image; the status is negative when it is not one.
  std::int16_t RegisterDriver(std::span<const std::uint8_t> image);
  const std::vector<DriverMode>& Modes() const { return modes_; }

  // The adapter kind and the best mode of the registered driver for it.
  void Detect(std::int16_t& kind, std::int16_t& mode);

  // Opens graphics with the registered driver (an empty path; driver files
  // are not loaded) in the given mode; Status() tells how it went.
  void Open(std::int16_t kind, std::int16_t mode, std::string_view driverPath);
  // Back to text mode.
  void Close();
  bool IsOpen() const { return open_; }

  // The status of the last call.
  std::int16_t Status() const { return status_; }

  // The surface of the open mode (of mode 1 before any open).
  std::uint16_t MaxX() const { return maxX_; }
  std::uint16_t MaxY() const { return maxY_; }
  std::uint8_t MaxColour() const { return open_ ? 15 : 0; }

  void ClearDevice();
  void MoveTo(int x, int y);
  int CurrentX() const { return curX_; }
  int CurrentY() const { return curY_; }
  void SetColour(std::uint8_t colour);
  std::uint8_t Colour() const { return colour_; }
  void SetFillStyle(FillStyle style, std::uint8_t colour);
  void SetWriteMode(WriteMode mode);

  // Filled rectangle in the fill colour (the empty style fills with 0).
  void Bar(int x1, int y1, int x2, int y2);
  // Lines and outlines in the drawing colour and the write mode.
  void Line(int x1, int y1, int x2, int y2);
  void Rectangle(int x1, int y1, int x2, int y2);
  // Text in the 8 x 8 font, drawing colour, top left at (x, y).
  void OutTextXY(int x, int y, std::string_view text);

  // Palette entry i shows hardware colour c.
  void SetPalette(std::uint8_t entry, std::uint8_t colour);
  // Colour register i := (r, g, b), 6 bits each (VGA).
  void SetRgbPalette(std::uint8_t reg, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

  // Rectangles in the stored form: width - 1, height - 1 (16-bit
  // little-endian), then per row the plane rows of planes 3, 2, 1, 0, each
  // (width - 1) div 8 + 1 bytes, leftmost pixel in bit 7.
  std::uint32_t ImageSize(int x1, int y1, int x2, int y2) const;
  // Reads into buffer, which must hold ImageSize bytes.
  void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
  enum class PutMode : std::uint8_t { Copy, Xor };
  void PutImage(int x, int y, std::span<const std::uint8_t> buffer, PutMode mode);

  std::uint8_t GetPixel(int x, int y) const;
  void PutPixel(int x, int y, std::uint8_t colour);

 private:
  bool Require();
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x <= maxX_ && y <= maxY_; }
  void Plot(int x, int y, std::uint8_t colour, bool exclusive);
  void FillSpan(int x1, int x2, int y, std::uint8_t colour);

  Adapter& adapter_;
  std::vector<DriverMode> modes_;
  bool registered_ = false;
  bool open_ = false;
  std::int16_t status_ = GrOk;
  std::uint16_t maxX_ = 639, maxY_ = 799;
  int curX_ = 0, curY_ = 0;
  std::uint8_t colour_ = 15;
  FillStyle fillStyle_ = FillStyle::Solid;
  std::uint8_t fillColour_ = 15;
  WriteMode writeMode_ = WriteMode::Copy;
};

}  // namespace lumis::vga
