/*
 * Designs filter taps in double precision and hands them out as floats. KaiserTapCount turns a
 * wanted transition and attenuation into a length, KaiserLowPass fills a length with a windowed
 * sinc, and ShiftedTaps turns such real taps into complex ones around another frequency. No state
 * is kept between calls.
 */
#include "signal/FilterDesign.h"

#include <cmath>
#include <numbers>

namespace lumis {

namespace {

// The modified Bessel function of the first kind, order 0, by its series.
double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  const double q = x * x / 4.0;
  for (int k = 1; k < 64 && term > 1e-12 * sum; ++k) {
    term *= q / (static_cast<double>(k) * k);
    sum += term;
  }
  return sum;
}

// Kaiser's choice of beta for an attenuation.
double KaiserBeta(double a) {
  if (a > 50.0) return 0.1102 * (a - 8.7);
  if (a >= 21.0) return 0.5842 * std::pow(a - 21.0, 0.4) + 0.07886 * (a - 21.0);
  return 0.0;
}

}  // namespace

int KaiserTapCount(double transition, double attenuationDb) {
  const double n = (attenuationDb - 8.0) / (2.285 * 2.0 * std::numbers::pi * transition);
  int count = static_cast<int>(std::ceil(n)) + 1;
  // Below 8 dB the estimate is negative and could leave no tap at all.
  if (count < 1) count = 1;
  // Setting the lowest bit raises an even count by one, 8 to 9, and leaves an odd one alone.
  return count | 1;
}

std::vector<float> KaiserLowPass(int count, double cutoff, double attenuationDb) {
  std::vector<double> taps(static_cast<std::size_t>(count));
  const double beta = KaiserBeta(attenuationDb);
  const double middle = (count - 1) / 2.0;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = i - middle;
    const double sinc = t == 0.0 ? 2.0 * cutoff : std::sin(2.0 * std::numbers::pi * cutoff * t) / (std::numbers::pi * t);
    // A single tap has its middle at 0; r = 0 then avoids the division and gives it a window of 1.
    const double r = middle > 0.0 ? t / middle : 0.0;
    const double window = BesselI0(beta * std::sqrt(std::max(0.0, 1.0 - r * r))) / BesselI0(beta);
    taps[static_cast<std::size_t>(i)] = sinc * window;
    sum += taps[static_cast<std::size_t>(i)];
  }
  std::vector<float> out(taps.size());
  // The taps' sum is the gain at 0 Hz, so dividing by it restores 1 whatever the window took off.
  for (std::size_t i = 0; i < taps.size(); ++i) out[i] = static_cast<float>(taps[i] / sum);
  return out;
}

std::vector<std::complex<float>> ShiftedTaps(const std::vector<float>& lowPass, double centre) {
  std::vector<std::complex<float>> out(lowPass.size());
  const double middle = (static_cast<double>(lowPass.size()) - 1.0) / 2.0;
  for (std::size_t i = 0; i < lowPass.size(); ++i) {
    // Phase counted from the middle tap, so that the filter adds no phase
    // at the centre beyond its delay.
    const double phase = 2.0 * std::numbers::pi * centre * (static_cast<double>(i) - middle);
    out[i] = std::complex<float>(static_cast<float>(lowPass[i] * std::cos(phase)),
                                 static_cast<float>(lowPass[i] * std::sin(phase)));
  }
  return out;
}

}  // namespace lumis
