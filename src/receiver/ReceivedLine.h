// Drawing one received line into the picture: a new row, or merged into the
// current row when the vertical step has not yet reached a whole row.
#pragma once

#include <cstdint>

#include "display/GraphicsLayer.h"
#include "signal/ReceiverParams.h"
#include "signal/ReceiverSampling.h"

namespace lumis {

// The line-drawing state the capture owns and passes in.
struct LineDrawState {
  std::int16_t CurrentRow = 0;
  std::int8_t RowDirection = 1;
  std::uint16_t FirstColumn = 0;
  std::int8_t ColumnDirection = 1;
  std::uint16_t LineAccumulator = 256;  // fixed point, 256 = one row
  std::uint16_t LineStep = 192;
  std::uint8_t HeldPixel = 0;  // carried from one sample to the next
};

// Takes SamplesPerLine samples; true when the line started a new row (and
// counted it in ImageLines), false when it was merged into the current one.
// Each position shows the level held from the sample before, so the first
// pixel of a line is the last sample of the line before. When the input
// ends the rest of the line is left as it was.
bool DrawReceivedLine(ReceiverSampling& sampling, const ReceiverParams& params, GraphicsLayer& layer,
                      LineDrawState& line);

}  // namespace lumis
