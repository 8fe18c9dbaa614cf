// The test transmitter's IQ side: several stations' audio, each put as the
// upper sideband above its own carrier into one stream of IQ samples, as a
// software-defined radio records a stretch of the band, with white noise
// over the whole band.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace lumis {

struct IqStation {
  double OffsetHz = 0.0;     // the carrier's offset from the centre
  std::vector<float> Audio;  // at the band's audio rate, -1..1
};

struct IqBand {
  int Rate = 250000;
  int AudioRate = 12500;  // Rate divided by a whole number
  // Each station's power against the noise in the 3 kHz of one sideband,
  // dB; no noise when infinite.
  double SnrDb = std::numeric_limits<double>::infinity();
  std::uint32_t NoiseSeed = 1;
};

// The band's noise level a sample (the sum of both parts' variances) for
// a station of power `stationPower`.
double IqNoisePower(const IqBand& band, double stationPower);

// Writes the stream through `sink` in blocks; it lasts as long as the
// longest station (the others fall silent at their end). The stream is
// scaled as a receiver's level control would leave it, its level well
// inside -1..1 so that 8-bit samples neither clip nor drown in their
// steps. False when the sink returns false.
bool TransmitIq(const IqBand& band, const std::vector<IqStation>& stations,
                const std::function<bool(const std::complex<float>* iq, std::size_t n)>& sink);

}  // namespace lumis
