// The calibration screen's level arithmetic, all of it 16-bit unsigned.
#include "receiver/CalibrationScreen.h"

namespace lumis {

CalibrationScale ChooseScale(std::uint16_t white) {
  if (white > 2500) return {5000, 1500};
  return {2500, 800};
}

CalibrationLayout CalibrationLayoutFor(std::uint16_t maxY) {
  CalibrationLayout layout;
  layout.PlotBottom = static_cast<std::uint16_t>(maxY - 20);
  layout.LevelTextRow = static_cast<std::uint16_t>(maxY - 18);
  layout.CalibrationBarRow = static_cast<std::uint16_t>(maxY - 10);
  return layout;
}

std::uint16_t RowOfFrequency(std::uint16_t f, const CalibrationLayout& layout, std::uint16_t scaleTop) {
  const auto height = static_cast<std::uint16_t>(layout.PlotBottom - layout.PlotTop);
  // 32-bit product, 16-bit quotient; a zero scale cannot come from
  // ChooseScale, but is no reason to divide by zero.
  const std::uint32_t top = scaleTop == 0 ? 1 : scaleTop;
  const auto above = static_cast<std::uint16_t>(std::uint32_t{f} * height / top);
  return static_cast<std::uint16_t>(layout.PlotBottom - above);  // wraps for levels far above the scale
}

void MeasureLevels(ReceiverSampling& sampling, std::uint16_t& lo, std::uint16_t& hi) {
  hi = 0;
  lo = 5000;
  sampling.NextSample();  // the first one does not count
  for (std::uint16_t i = 1; i < SamplesPerLine; ++i) {
    const std::uint16_t s = sampling.NextSample();
    // Both sums stay below 10000.
    if (s < lo && s > 800) lo = static_cast<std::uint16_t>((s + lo) / 2);
    if (s > hi && s < 5000) hi = static_cast<std::uint16_t>((s + hi) / 2);
  }
}

}  // namespace lumis
