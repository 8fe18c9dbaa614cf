// Full-resolution pictures: every received line one row of a plain
// picture at the transmission's own resolution (1809 picture elements a
// line for index of cooperation 576, 904 for 288) and 256 grey levels,
// beside the 640-column surface of the desktop.
#pragma once

#include <cstdint>
#include <vector>

#include "imagefiles/PlainPicture.h"
#include "platform/edges/Discriminator.h"
#include "signal/ElementLowPass.h"
#include "signal/LineNoise.h"
#include "signal/ReceiverParams.h"
#include "signal/ReceiverSampling.h"

namespace lumis {

// Picture elements a line for an index of cooperation: the line's length
// over the element's width, pi x IOC, whole elements.
std::uint16_t ElementsPerLine(unsigned ioc);

// The widest line a full-resolution picture takes (IOC 1000 and then some)
// and the most rows (at 120 lines a minute, nine hours without a stop tone;
// about 118 MB at 1809 columns): a picture that reaches it ends there, as a
// full surface ends the desktop's.
inline constexpr std::uint16_t MostFullWidth = 4096;
inline constexpr std::uint32_t MostFullRows = 65535;

// How the discriminator is tuned for the working levels and the line.
edges::DiscriminatorTuning DiscriminatorTuningFor(const ReceiverParams& params, std::uint16_t samplesPerLine);

// The line state of a full-resolution capture.
struct FineLineState {
  bool RightToLeft = false;
  // The first line's start against the next sample: skip so many (or, when
  // negative, that many of its first pixels are the first sample's).
  long FirstOffset = 0;
  // The line's samples in hertz, and the same low-passed to the picture's
  // band; which of them the tone had faded in.
  std::vector<float> Hz, Band;
  std::vector<std::uint8_t> Faded;
  // Of each element of the row drawn last (in the order drawn): it shows
  // something measured, or a copy of it.
  std::vector<std::uint8_t> Known;
  ElementLowPass LowPass;
  LineNoise Noise;
};

// Takes one line of samples into a new row: each sample's frequency, its
// noise taken off (the low-pass to the picture's band where the sample
// stands off it by no more than the noise), black to white, as 0..255
// rounded.
// Where the tone had faded into the noise the element of the row above is
// drawn again (a chart goes on from row to row far more than noise would
// tell), or where that shows nothing measured either, the last element of
// the row that does. When the input ends the rest of the row stays black.
void ReceiveFineLine(ReceiverSampling& sampling, const ReceiverParams& params, PlainPicture& picture,
                     FineLineState& line);

// The picture's rows narrowed to `width` picture elements, each the mean
// of the part of the row it covers: a line received at IOC 576's width
// when the start tone told IOC 288.
PlainPicture NarrowedPicture(const PlainPicture& picture, std::uint32_t width);

}  // namespace lumis
