/*
 * Draws one line while its samples arrive, scaling the height with a fixed-point accumulator. That
 * and the held pixel live in the caller's LineDrawState, so the same state must be passed from
 * line to line.
 */
#include "receiver/ReceivedLine.h"

#include "signal/PixelMapping.h"

namespace lumis {

bool DrawReceivedLine(ReceiverSampling& sampling, const ReceiverParams& params, GraphicsLayer& layer,
                      LineDrawState& line) {
  DisplayState& display = layer.Display();
  auto x = line.FirstColumn;
  // With step 192 from 256: 448 starts a row and leaves 192, 384 leaves 128, 320 leaves 64, then
  // 256 merges, so four lines make three rows.
  line.LineAccumulator = static_cast<std::uint16_t>(line.LineAccumulator + line.LineStep);
  const bool newRow = line.LineAccumulator > 256;
  if (newRow) {
    line.CurrentRow = static_cast<std::int16_t>(line.CurrentRow + line.RowDirection);
    ++display.ImageLines;
  }
  const auto row = static_cast<std::uint16_t>(line.CurrentRow);
  for (std::uint16_t i = 0; i < SamplesPerLine; ++i) {
    if (!sampling.WaitForSample()) break;
    if (newRow) {
      layer.PutImagePixel(x, row, line.HeldPixel);
    } else {
      layer.BlendImagePixel(x, row, line.HeldPixel);
    }
    line.HeldPixel = PixelFromSample(sampling, params, static_cast<std::uint8_t>(display.MaxColour));
    x = static_cast<std::uint16_t>(x + line.ColumnDirection);  // wraps past column 0 after the last pixel
  }
  if (newRow) line.LineAccumulator = static_cast<std::uint16_t>(line.LineAccumulator - 256);
  return newRow;
}

}  // namespace lumis
