// The program-wide values of the image screens: the layout that entering
// graphics sets, the adapter found, the colours now shown and the number
// of picture rows held.
#pragma once

#include <cstdint>

#include "core/Palette.h"

namespace lumis {

struct DisplayState {
  std::uint16_t ImageLeft = 0;   // first surface column of the picture
  std::uint16_t ImageTop = 10;   // first picture row; the key bar's height
  std::uint16_t SplitLine = 469;  // line compare while the key bar shows
  std::uint16_t MaxViewY = 320;  // view origin y of the End key
  std::uint16_t ImageLines = 0;  // rows the picture store holds
  std::uint16_t AdapterKind = 0;  // 3 EGA, 9 VGA; 0 until detected
  std::uint16_t DriverMode = 0;   // 1 "640 x 800 EGA", 2 "640 x 800 VGA"
  std::uint16_t MaxColour = 15;
  double ScreenAspect = 0.75;  // visible height / width
  double PrintScale = 1.0;     // vertical scale of hard copy
  Palette CurrentPalette = GreyRampPalette();
  // The graphics library's status after the last EnterGraphics (0 when
  // graphics opened); an image operation that finds it negative has no
  // screen to draw on.
  std::int16_t GraphicsStatus = 0;
  // The viewer's key bar is switched off because the view was moved
  // sideways; the flag outlives a viewing.
  bool BarHidden = false;
};

inline constexpr std::uint16_t AdapterEga = 3;
inline constexpr std::uint16_t AdapterVga = 9;
// The split line that never splits: the key bar hidden.
inline constexpr std::uint16_t NoSplit = 1023;

}  // namespace lumis
