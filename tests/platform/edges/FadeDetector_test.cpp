// Where the tone fades into the noise: the band filter's power of a tone
// in complex Gaussian noise, the tone's own power stepped down.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <memory>
#include <random>
#include <vector>

#include "platform/edges/FadeDetector.h"

namespace lumis::edges {
namespace {

constexpr double Rate = 11025;

// Frames of a tone of `tone` power (the noise's is 1) into the detector;
// how many of them it took for faded.
struct Stretch {
  double Seconds, Tone;
};
class Channel {
 public:
  long Run(FadeDetector& d, const Stretch& s) {
    const auto frames = static_cast<std::size_t>(s.Seconds * Rate);
    std::vector<float> power(frames);
    for (float& p : power)
      p = static_cast<float>(std::norm(std::sqrt(s.Tone) + std::complex<double>(noise_(random_), noise_(random_))));
    // In pieces of odd sizes, as the discriminator's chunks come.
    const auto faded = std::make_unique<bool[]>(frames);
    for (std::size_t at = 0; at < frames; at += 300)
      d.Feed(power.data() + at, std::min<std::size_t>(300, frames - at), faded.get() + at);
    return std::count(faded.get(), faded.get() + frames, true);
  }

 private:
  std::mt19937 random_{7};
  std::normal_distribution<double> noise_{0.0, std::sqrt(0.5)};
};

TEST(FadeDetector, ASignalThatNeverFadesIsNeverTakenForFaded) {
  // Its level stepping by 6 dB now and then, at 5 to 30 dB over the noise.
  for (const double db : {5.0, 10.0, 20.0, 30.0}) {
    FadeDetector d(Rate);
    Channel c;
    const double tone = std::pow(10.0, db / 10);
    long faded = 0;
    for (int k = 0; k < 10; ++k) faded += c.Run(d, {2.0, k % 2 == 0 ? tone : tone / 4});
    EXPECT_EQ(faded, 0) << db << " dB";
  }
}

TEST(FadeDetector, AFadeIntoTheNoiseIsFoundAndItsEndToo) {
  for (const double db : {10.0, 20.0, 30.0}) {
    FadeDetector d(Rate);
    Channel c;
    const double tone = std::pow(10.0, db / 10);
    // A first fade shows the floor; the second is then found from its
    // first few milliseconds to its end, and nothing after it.
    c.Run(d, {3.0, tone});
    c.Run(d, {0.5, 0.0});
    c.Run(d, {3.0, tone});
    const long onset = c.Run(d, {0.02, 0.0});
    const long fade = c.Run(d, {0.5, 0.0});
    c.Run(d, {0.02, tone});
    const long after = c.Run(d, {3.0, tone});
    EXPECT_GT(onset, 0) << db << " dB";
    EXPECT_GE(fade, static_cast<long>(0.5 * Rate * 0.95)) << db << " dB";
    EXPECT_EQ(after, 0) << db << " dB";
  }
}

}  // namespace
}  // namespace lumis::edges
