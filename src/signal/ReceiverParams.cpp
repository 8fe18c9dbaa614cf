/*
 * Turns the stored settings into working reception values and computes the sampling numbers that
 * depend on them. Line rate and line width give the sample rate; the timer period, resolution
 * marker and tone step all take that rate, so it has to be worked out first. The functions keep no
 * state of their own: results go into the caller's struct or are returned.
 */
#include "signal/ReceiverParams.h"

#include <algorithm>
#include <cmath>

namespace lumis {

void InitReceiverParams(ReceiverParams& params, const SettingsRecord& settings) {
  params.BlackLevel = settings.StoredBlackLevel();
  params.WhiteLevel = settings.StoredWhiteLevel();
  params.LevelRange = LevelRangeOf(params.BlackLevel, params.WhiteLevel);
}

void ApplySettings(ReceiverParams& p, const SettingsRecord& s) {
  if (s.SerialPortChoice() <= 1) p.ComPort = static_cast<std::uint8_t>(s.SerialPortChoice() + 1);
  // A negative clock has no meaning as a frequency: keep the last one.
  if (s.TimerClockHz() >= 0) p.ClockFrequency = static_cast<double>(s.TimerClockHz());
  switch (s.LpmChoice()) {
    case 0: p.LinesPerMinute = 60; break;
    case 1: p.LinesPerMinute = 120; break;
    case 2: p.LinesPerMinute = 240; break;
  }
  if (s.DutyCycleChoice() <= 1) p.HalfPeriods = static_cast<std::uint8_t>(s.DutyCycleChoice());
  switch (s.StartToneChoice()) {
    case 0: p.StartToneOn = 0; p.StartToneHz = 10000; break;
    case 1: p.StartToneOn = 1; p.StartToneHz = ToneHz(edges::StartToneIoc576Hz); break;
  }
  switch (s.StopToneChoice()) {
    case 0: p.StopToneOn = 0; p.StopToneHz = 10000; break;
    case 1: p.StopToneOn = 1; p.StopToneHz = ToneHz(edges::StopToneHz); break;
    case 2: p.StopToneOn = 1; p.StopToneHz = ToneHz(edges::LowStopToneHz); break;
  }
  p.BlackLevel = s.StoredBlackLevel();
  p.WhiteLevel = s.StoredWhiteLevel();
  // Taken from the two levels just stored, so it has to follow them; a white level below black
  // wraps round to a large range.
  p.LevelRange = LevelRangeOf(p.BlackLevel, p.WhiteLevel);
  switch (s.CompressionChoice()) {
    case 0: p.CompressionFactor = 1.0; break;
    case 1: p.CompressionFactor = 4.0 / 3.0; break;
    case 2: p.CompressionFactor = 12.0 / 5.0; break;
  }
  if (s.YAxisChoice() <= 1) p.BottomUp = static_cast<std::uint8_t>(s.YAxisChoice());
  if (s.XAxisChoice() <= 1) p.RightToLeft = static_cast<std::uint8_t>(s.XAxisChoice());
  switch (s.PhasingChoice()) {
    case 0: p.PhasingOn = 0; p.PhasingWhite = 0; break;
    case 1: p.PhasingOn = 1; p.PhasingWhite = 0; break;
    case 2: p.PhasingOn = 1; p.PhasingWhite = 1; break;
  }
}

// 120 lines a minute of 640 samples give 2 x 640 = 1280 samples a second.
double SampleRate(double linesPerMinute, std::uint16_t samplesPerLine) {
  return linesPerMinute / 60.0 * samplesPerLine;
}

// 1193180 counts at 1280 samples a second make 932.171875 counts a sample: integer 932, fraction
// 0.171875 x 256 = 44. The rate must not be zero, since only the clock has a fallback.
SamplePeriodParts SamplePeriod(double clockFrequency, double sampleRate) {
  const double clock = clockFrequency == 0.0 ? ZeroClockFallbackHz : clockFrequency;
  const double period = clock / sampleRate;
  const double whole = std::trunc(period);
  // The integer part keeps its low 16 bits, as a 16-bit store would.
  const auto integer = static_cast<std::uint16_t>(static_cast<std::uint32_t>(whole) & 0xFFFF);
  const auto fraction = static_cast<std::uint8_t>(std::trunc((period - whole) * 256.0));
  return {integer, fraction};
}

// The rate loses its fraction before the whole-number division: 1280 with two edges a period gives
// 640. The divisor must be 1 or 2, as EdgesPerPeriod returns.
std::uint16_t ResolutionMarkerHz(double sampleRate, std::uint8_t edgesPerPeriod) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::trunc(sampleRate)) / edgesPerPeriod);
}

// 300 Hz at 1280 samples a second gives 512 x 300 / 1280 = 120.
std::uint16_t ToneStep(double hz, double sampleRate) {
  const auto steps = static_cast<std::int64_t>(std::round(512.0 * hz / sampleRate));
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(steps) & 0xFFFF);
}

// An aspect of 1 with compression 4/3 gives 256 x 3/4 = 192, three quarters of a row per line.
std::uint16_t LineStep(double screenAspect, double compressionFactor) {
  return static_cast<std::uint16_t>(std::lround(screenAspect * 256.0 / compressionFactor));
}

// 1500 Hz reads as 1496. The clamp comes before the rounding so that the result fits 16 bits.
std::uint16_t LevelOfTrueHz(double hz) {
  return static_cast<std::uint16_t>(std::lround(std::clamp(hz * MeasuredPerTrueHz, 0.0, 65535.0)));
}

}  // namespace lumis
