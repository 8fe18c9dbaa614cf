// Windowed-sinc filter design: a low-pass prototype with a
// Kaiser window, sized from the transition band and the stop-band
// attenuation it must reach.
#pragma once

#include <complex>
#include <vector>

namespace lumis {

// Taps a Kaiser-windowed low-pass needs for `attenuationDb` with a
// transition band `transition` wide (a fraction of the sample rate); odd,
// so that the delay is a whole number of samples.
int KaiserTapCount(double transition, double attenuationDb);

// The low-pass with its -6 dB point at `cutoff` (a fraction of the sample
// rate, 0..0.5), gain 1 at 0 Hz: `count` symmetric taps.
std::vector<float> KaiserLowPass(int count, double cutoff, double attenuationDb);

// The same taps moved up to `centre` (a fraction of the sample rate): a
// complex band-pass that passes only the positive frequencies around it.
std::vector<std::complex<float>> ShiftedTaps(const std::vector<float>& lowPass, double centre);

}  // namespace lumis
