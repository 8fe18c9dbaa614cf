// The chart of the sample recording that `make run` receives: HF
// radiofax, drawn for a 640 x 240 screen area and sent as 576 lines, so
// that with the HF settings (compression 5:12) circles arrive round. On it:
// the program's name in large letters, a grey wedge of 16 steps (one for
// each of the receiver's 16 levels), line pairs from 1 to 8 pixels wide
// across and down, and concentric circles.
//
// The receiver's levels are those it starts with from a sound card or a
// recording (1500 and 2300 Hz); the recording sends black and white a
// little beyond them, so that they come out clean whatever the
// measurement's jitter; the wedge's greys are chosen for those levels.
#pragma once

#include <cstdint>
#include <vector>

namespace lumis {

inline constexpr int SampleChartWidth = 640;
inline constexpr int SampleChartRows = 240;   // screen rows it is drawn for
inline constexpr int SampleChartLines = 576;  // transmitted lines
// The receiver's black and white levels the wedge is drawn for.
inline constexpr double SampleChartBlackHz = 1500, SampleChartWhiteHz = 2300;

// The lines, each SampleChartWidth 8-bit greys (0 black, 255 white), for
// the frequencies the recording sends as black and white (white above
// black).
std::vector<std::uint8_t> SampleChart(double sentBlackHz, double sentWhiteHz);

}  // namespace lumis
