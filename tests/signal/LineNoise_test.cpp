// A full-resolution line's noise taken off: what stays of the picture's
// own detail, and what goes of the noise.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "signal/ElementLowPass.h"
#include "signal/LineNoise.h"

namespace lumis {
namespace {

constexpr std::size_t Width = 1809;

// The line as the reception gives it: its noise taken off its low-pass.
std::vector<float> Cleaned(LineNoise& noise, const std::vector<float>& hz, const std::vector<std::uint8_t>& faded) {
  std::vector<float> band(hz.size());
  ElementLowPass().Apply(hz.data(), hz.size(), band.data());
  noise.Remove(hz.data(), faded, hz.size(), band.data());
  return band;
}
std::vector<float> Cleaned(LineNoise& noise, const std::vector<float>& hz) {
  return Cleaned(noise, hz, std::vector<std::uint8_t>(hz.size(), 0));
}

// White, with one-element black lines every `spacing` elements.
std::vector<float> Lines(std::size_t spacing) {
  std::vector<float> hz(Width, 2300.0f);
  for (std::size_t x = spacing / 2; x < Width; x += spacing) hz[x] = 1500.0f;
  return hz;
}

double Rms(const std::vector<float>& a, const std::vector<float>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum / static_cast<double>(a.size()));
}

TEST(LineNoise, ACleanLineStaysAsItWasMeasured) {
  // Sparse lines and lines two elements apart: every element is detail.
  LineNoise noise;
  for (const std::size_t spacing : {16u, 9u, 2u}) {
    const std::vector<float> hz = Lines(spacing);
    const std::vector<float> got = Cleaned(noise, hz);
    for (std::size_t x = 0; x < Width; ++x) EXPECT_NEAR(got[x], hz[x], 0.5) << spacing << " apart, element " << x;
  }
}

TEST(LineNoise, TheDetectorsNoiseGoesWhereNoDetailIs) {
  // A grey line with a discriminator's noise, which rises with frequency:
  // white noise's steps from sample to sample. The low-pass alone keeps
  // 0.69 of its RMS (its response over that spectrum, worked out apart);
  // with the detail kept beyond twice the typical standoff a little more.
  std::mt19937 random(3);
  std::normal_distribution<double> white(0.0, 40.0);
  LineNoise noise;
  const std::vector<float> grey(Width, 1900.0f);
  for (int line = 0; line < 8; ++line) {
    std::vector<float> hz(Width);
    double last = white(random);
    for (float& h : hz) {
      const double next = white(random);
      h = static_cast<float>(1900.0 + next - last);
      last = next;
    }
    const double before = Rms(hz, grey), after = Rms(Cleaned(noise, hz), grey);
    EXPECT_LT(after, 0.8 * before) << "line " << line;
    EXPECT_GT(after, 0.6 * before) << "line " << line;
  }
}

TEST(LineNoise, ALineDenseWithDetailIsNotTakenForNoise) {
  // After lines of a clean grey, lines two elements apart across the whole
  // line: each element stands off the low-pass, yet the noise measured on
  // the lines before says it is the picture.
  LineNoise noise;
  for (int line = 0; line < 4; ++line) Cleaned(noise, std::vector<float>(Width, 1900.0f));
  const std::vector<float> hz = Lines(2);
  const std::vector<float> got = Cleaned(noise, hz);
  for (std::size_t x = 4; x + 4 < Width; ++x) EXPECT_NEAR(got[x], hz[x], 0.5) << x;
}

TEST(LineNoise, FadedSamplesDoNotCountInTheNoise) {
  // Most of the line faded, its samples wild: the clean rest says there is
  // no noise, and the line stays as measured.
  LineNoise noise;
  std::vector<float> hz = Lines(16);
  std::vector<std::uint8_t> faded(Width, 0);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> wild(500.0f, 3500.0f);
  for (std::size_t x = 0; x < Width * 3 / 4; ++x) {
    hz[x] = wild(random);
    faded[x] = 1;
  }
  const std::vector<float> got = Cleaned(noise, hz, faded);
  for (std::size_t x = Width * 3 / 4; x < Width; ++x) EXPECT_NEAR(got[x], hz[x], 0.5) << x;
}

}  // namespace
}  // namespace lumis
