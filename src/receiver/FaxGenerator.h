// A test fax transmitter: the audio of a whole transmission (start tone,
// phasing lines, the picture, stop tone, black tail) as a frequency-modulated
// tone, low frequency for black and high for white, with optional white
// noise and a sample clock error that slants the received picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace lumis {

// Grey values 0 (black) .. 1 (white), row by row from the top.
struct GreyPicture {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::vector<float> Grey;
};

// The start tone of the two index-of-cooperation services.
constexpr double StartToneForIoc(int ioc) { return ioc == 288 ? 675.0 : 300.0; }
inline constexpr double StopToneHz = 450.0;

struct FaxSignal {
  int SampleRate = 11025;
  double LinesPerMinute = 120;
  double StartToneHz = 300;  // keying rate of the start signal
  double StartSeconds = 5;
  int PhasingLines = 20;
  bool PhasingWhite = false;  // false: black pulses on white lines
  double PulseWidth = 0.05;   // of a line, at its start
  double StopToneHz = lumis::StopToneHz;
  double StopSeconds = 5;
  double TailSeconds = 10;
  double BlackHz = 1500;
  double WhiteHz = 2300;
  // Signal-to-noise ratio of the added white noise, dB; none when infinite.
  double SnrDb = std::numeric_limits<double>::infinity();
  // The transmitter's sample clock runs fast by this many millionths.
  double ClockPpm = 0;
  bool RightToLeft = false;  // each line sends its row from the right
  bool BottomUp = false;     // the rows are sent from the bottom
  std::uint32_t NoiseSeed = 1;
};

// The recording's length in samples.
std::uint64_t FaxSignalSamples(const FaxSignal& signal, const GreyPicture& picture);

// Writes the transmission through `sink` in blocks of samples in -1..1; stops
// early (and returns false) when the sink returns false.
bool GenerateFax(const FaxSignal& signal, const GreyPicture& picture,
                 const std::function<bool(const float* samples, std::size_t count)>& sink);

}  // namespace lumis
