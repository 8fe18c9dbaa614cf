// The working reception values, derived from the settings at the start of
// every image operation, and the sampling numbers that follow from them.
#pragma once

#include <cstdint>

#include "core/SettingsRecord.h"
#include "platform/edges/FaxTones.h"

namespace lumis {

// A fax tone in whole hertz, as the working values hold it.
constexpr std::uint16_t ToneHz(double hz) { return static_cast<std::uint16_t>(hz); }

struct ReceiverParams {
  // Until the first ApplySettings these are what the built-in settings give,
  // so an out-of-range index read from a damaged file never leaves a zero
  // line rate or clock behind.
  std::uint8_t ComPort = 1;
  double ClockFrequency = 1193180.0;
  std::uint16_t LinesPerMinute = 240;
  std::uint8_t HalfPeriods = 0;
  std::uint16_t StartToneHz = ToneHz(edges::StartToneIoc576Hz);
  std::uint16_t StopToneHz = ToneHz(edges::StopToneHz);
  std::uint16_t BlackLevel = 1000;
  std::uint16_t WhiteLevel = 5000;
  std::uint16_t LevelRange = 4000;
  double CompressionFactor = 1.0;
  std::uint8_t BottomUp = 1;
  std::uint8_t RightToLeft = 1;
  std::uint8_t StartToneOn = 1;
  std::uint8_t StopToneOn = 1;
  std::uint8_t PhasingOn = 1;
  std::uint16_t PhasingWhite = 0;
};

// WhiteLevel - BlackLevel with 16-bit wrap.
constexpr std::uint16_t LevelRangeOf(std::uint16_t black, std::uint16_t white) {
  return static_cast<std::uint16_t>(white - black);
}

// Start-up: the levels from the (still built-in) settings.
void InitReceiverParams(ReceiverParams& params, const SettingsRecord& settings);

// Fills every working value from the settings by the mapping table; an index
// outside its range leaves that value as it was, and so does a negative clock.
void ApplySettings(ReceiverParams& params, const SettingsRecord& settings);

// --- Numbers derived when sampling starts ---------------------------------

inline constexpr std::uint16_t SamplesPerLine = 640;
inline constexpr double ZeroClockFallbackHz = 1193585.0;

struct SamplePeriodParts {
  std::uint16_t Integer;  // timer counts, truncated to 16 bits
  std::uint8_t Fraction;  // trunc(frac(P) x 256)
  friend bool operator==(const SamplePeriodParts&, const SamplePeriodParts&) = default;
};

// Samples per second: LinesPerMinute / 60 x W.
double SampleRate(double linesPerMinute, std::uint16_t samplesPerLine = SamplesPerLine);
// Timer counts per sample; a clock of exactly 0 uses 1193585 Hz.
SamplePeriodParts SamplePeriod(double clockFrequency, double sampleRate);
// Edges per signal period: 1 for whole periods, 2 for half periods.
constexpr std::uint8_t EdgesPerPeriod(std::uint8_t halfPeriods) { return halfPeriods ? 2 : 1; }
// The frequency at which one timed edge arrives per sample.
std::uint16_t ResolutionMarkerHz(double sampleRate, std::uint8_t edgesPerPeriod);
// The correlator increment for a tone of hz: round(512 x hz / Fs), low 16 bits.
std::uint16_t ToneStep(double hz, double sampleRate);
// Vertical step per line in 1/256 rows: round(aspect x 256 / compression).
std::uint16_t LineStep(double screenAspect, double compressionFactor);
// Levels are frequencies as the measurement reads them: the timer's
// counts per period taken into 1190000 (not its 1193180 counts a second),
// so they read 0.27 % below the true frequency of the audio.
inline constexpr double MeasuredPerTrueHz = 1190000.0 / 1193180.0;
// The level a true frequency reads as (rounded, within 0..65535).
std::uint16_t LevelOfTrueHz(double hz);
// The true frequency a level reads.
constexpr double TrueHzOfLevel(std::uint16_t level) { return level / MeasuredPerTrueHz; }

// The phasing threshold: the sum is a 16-bit word, so it wraps before the
// halving, as the program always computed it.
constexpr std::uint16_t MidLevel(std::uint16_t black, std::uint16_t white) {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(black + white) / 2);
}

}  // namespace lumis
