// A test fax transmitter: the audio of a whole transmission (start tone,
// phasing lines, the picture, stop tone, black tail) as a frequency-modulated
// tone, low frequency for black and high for white, with optional white
// noise and a sample clock error that slants the received picture.
// Start and stop are keyed between black and white at the tone's rate, as
// WMO-style stations send them, or plain audio tones, as some software
// transmitters do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/edges/FaxTones.h"

namespace lumis {

// Grey values 0 (black) .. 1 (white), row by row from the top.
struct GreyPicture {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::vector<float> Grey;
};

// The start tone of the two index-of-cooperation services.
constexpr double StartToneForIoc(int ioc) {
  return ioc == 288 ? edges::StartToneIoc288Hz : edges::StartToneIoc576Hz;
}
inline constexpr double StopToneHz = edges::StopToneHz;

enum class AptTones : std::uint8_t {
  Keyed,  // black and white alternating at the tone's rate
  Plain,  // an audio sine at the tone's frequency
};

struct FaxSignal {
  int SampleRate = 11025;
  double LinesPerMinute = 120;
  AptTones Apt = AptTones::Keyed;
  double StartToneHz = edges::StartToneIoc576Hz;  // the start signal's keying rate or tone
  double StartSeconds = 5;
  int PhasingLines = 20;
  bool PhasingWhite = false;  // false: black pulses on white lines
  // The pulse's part of a line, centred on the line start (half of it ends
  // a phasing line, half begins the next), as stations send it.
  double PulseWidth = 0.05;
  double StopToneHz = lumis::StopToneHz;
  double StopSeconds = 5;
  double TailSeconds = 10;
  double BlackHz = 1500;
  double WhiteHz = 2300;
  // Signal-to-noise ratio of the added white noise, dB; none when infinite.
  double SnrDb = std::numeric_limits<double>::infinity();
  // The recording's sample clock runs slow by this many millionths against
  // its stated rate, so each sample holds that much more of the
  // transmission: lines, tones and carrier alike come out faster.
  double ClockPpm = 0;
  bool RightToLeft = false;  // each line sends its row from the right
  bool BottomUp = false;     // the rows are sent from the bottom
  std::uint32_t NoiseSeed = 1;
  // The recording begins this many seconds into the transmission, as a
  // reception switched on in the middle of a picture does.
  double CutSeconds = 0;
};

// The recording's length in samples (after the cut).
std::uint64_t FaxSignalSamples(const FaxSignal& signal, const GreyPicture& picture);

// Writes the transmission through `sink` in blocks of samples in -1..1; stops
// early (and returns false) when the sink returns false.
bool GenerateFax(const FaxSignal& signal, const GreyPicture& picture,
                 const std::function<bool(const float* samples, std::size_t count)>& sink);

}  // namespace lumis
