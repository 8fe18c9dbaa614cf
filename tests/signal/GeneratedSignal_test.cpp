// The whole receiving chain on signals from the test transmitter: the
// recording read back through the squarer, resampled, and decoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/edges/RecordingSource.h"
#include "platform/edges/RecordingWriter.h"
#include "signal/AudioTuning.h"
#include "signal/PixelMapping.h"
#include "signal/ReceiverSampling.h"
#include "signal/ToneWait.h"
#include "support/TempDir.h"
#include "transmitter/FaxGenerator.h"
#include "support/SamplingProbe.h"

namespace lumis {
namespace {

// A grey wedge: 16 columns, level c in column c.
GreyPicture Wedge(std::uint32_t rows) {
  GreyPicture p;
  p.Width = 16;
  p.Height = rows;
  for (std::uint32_t r = 0; r < rows; ++r)
    for (int c = 0; c < 16; ++c) p.Grey.push_back(static_cast<float>(c) / 15.0f);
  return p;
}

class GeneratedSignal : public ::testing::Test {
 protected:
  // Writes the transmission and starts sampling it as fast as it can be read.
  void Receive(const FaxSignal& signal, const GreyPicture& picture, std::uint8_t halfPeriods = 0,
               double clock = 1193180) {
    const std::string file = dir_.File("signal.wav");
    edges::RecordingWriter writer;
    ASSERT_TRUE(writer.Open(file, signal.SampleRate));
    ASSERT_TRUE(GenerateFax(signal, picture, [&](const float* s, std::size_t n) { return writer.Write(s, n); }));
    ASSERT_TRUE(writer.Close());
    auto source = std::make_unique<edges::RecordingSource>(file, edges::Pacing::Fast);
    ASSERT_TRUE(source->Open()) << source->Error();
    sampling_.SetSource(std::move(source));
    ASSERT_TRUE(sampling_.ProbeReceiver(1));
    sampling_.StartSampling(clock, signal.LinesPerMinute, halfPeriods, signal.PhasingWhite ? 1 : 0, 1, 639, 479);
  }

  double Seconds() const { return sampling_.Taken() / SampleRate(sampling_.LineRate()); }

  testing::TempDir dir_;
  ReceiverSampling sampling_;
};

TEST_F(GeneratedSignal, StartToneIsDetectedAtEveryLineRate) {
  // (675 Hz, IOC 288's start tone, lies above half the sample rate at 60
  // and 120 lpm, where the correlator cannot follow it.)
  struct Case {
    double Lpm;
    int Ioc;
  };
  for (const Case c : {Case{60, 576}, Case{120, 576}, Case{240, 576}, Case{240, 288}}) {
    FaxSignal signal;
    signal.LinesPerMinute = c.Lpm;
    signal.StartToneHz = StartToneForIoc(c.Ioc);
    signal.StartSeconds = 8;
    signal.PhasingLines = 0;
    signal.StopSeconds = 0;
    signal.TailSeconds = 0;
    Receive(signal, Wedge(20));
    sampling_.ArmToneDetector(signal.StartToneHz);
    EXPECT_EQ(WaitForTone(sampling_, {13, 27}, nullptr), 0);
    EXPECT_FALSE(sampling_.InputEnded()) << c.Lpm << " lpm, IOC " << c.Ioc;
    EXPECT_LT(Seconds(), 4.0) << c.Lpm << " lpm, IOC " << c.Ioc;
  }
}

TEST_F(GeneratedSignal, AStartToneMetInQuadratureIsHeard) {
  // At 120 lines a minute the reference turns 169 degrees a line against a
  // 300 Hz tone, nearly half a cycle: a tone met near quadrature stays near
  // it. After 2955 samples of black a test of one sum alone hears
  // none of this three-second start tone's six lines; either sum does.
  testing::TempDir dir;
  {
    edges::RecordingWriter writer;
    ASSERT_TRUE(writer.Open(dir.File("start.wav"), 11025));
    std::vector<float> black(2955);
    for (std::size_t i = 0; i < black.size(); ++i)
      black[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 1500 * static_cast<double>(i) / 11025));
    ASSERT_TRUE(writer.Write(black.data(), black.size()));
    FaxSignal signal;
    signal.StartSeconds = 3;
    signal.PhasingLines = 0;
    signal.StopSeconds = 0;
    signal.TailSeconds = 0;
    signal.SnrDb = 30;
    GreyPicture dark;
    dark.Width = 1;
    dark.Height = 4;
    dark.Grey.assign(4, 0.0f);
    ASSERT_TRUE(GenerateFax(signal, dark, [&](const float* x, std::size_t n) { return writer.Write(x, n); }));
    ASSERT_TRUE(writer.Close());
  }
  auto source = std::make_unique<edges::RecordingSource>(dir.File("start.wav"), edges::Pacing::Fast);
  ASSERT_TRUE(source->Open());
  sampling_.SetSource(std::move(source));
  ReceiverParams params;
  params.LinesPerMinute = 120;
  params.BlackLevel = LevelOfTrueHz(1500);
  params.WhiteLevel = LevelOfTrueHz(2300);
  sampling_.StartSampling(1193180, 120, 0, 0, 1, 639, 479, SquarerTuningFor(params));
  sampling_.ArmToneDetector(300);
  EXPECT_EQ(WaitForTone(sampling_, {13, 27}, nullptr), 0);
  EXPECT_FALSE(sampling_.InputEnded());
  EXPECT_LT(Seconds(), 2955 / 11025.0 + 3.0);
}

TEST_F(GeneratedSignal, StopToneEndsThePictureAndThePictureDoesNot) {
  // (At 60 lpm 450 Hz lies above half the sample rate: the correlator's
  // reference then changes sign at every sample and cannot follow it.)
  for (double lpm : {120.0, 240.0}) {
    FaxSignal signal;
    signal.LinesPerMinute = lpm;
    signal.StartSeconds = 0;
    signal.PhasingLines = 0;
    signal.StopSeconds = 8;
    signal.TailSeconds = 0;
    signal.SnrDb = 30;
    const std::uint32_t rows = 40;
    Receive(signal, Wedge(rows));
    sampling_.ArmToneDetector(StopToneHz);
    int line = 0;
    bool detected = false;
    while (!detected && !sampling_.InputEnded()) {
      for (int i = 0; i < 640; ++i) sampling_.NextSample();
      detected = SamplingProbe::Tone(sampling_).LineToneCheck();
      ++line;
    }
    EXPECT_TRUE(detected) << lpm;
    // Not during the picture, and within a few seconds of the stop tone.
    EXPECT_GT(line, static_cast<int>(rows)) << lpm;
    EXPECT_LT(Seconds(), rows * 60 / lpm + 4.0) << lpm;
  }
}

TEST_F(GeneratedSignal, PhasingFiresAtThePulsesLeadingEdgeOnEitherPolarity) {
  // A pulse of 5 % of a line is at the detector's limit (the background
  // must be more than 18 times the pulse), so it fires on some lines; one
  // of 4 % on nearly all. The pulse is centred on the line start, so its
  // leading edge comes half a pulse before it.
  struct Case {
    bool White;
    double Width;
    std::size_t AtLeast;
  };
  for (const Case c : {Case{false, 0.05, 1}, Case{true, 0.05, 1}, Case{false, 0.04, 15}, Case{true, 0.04, 15}}) {
    const bool white = c.White;
    FaxSignal signal;
    signal.PulseWidth = c.Width;
    signal.LinesPerMinute = 240;
    signal.StartSeconds = 0;
    signal.PhasingLines = 20;
    signal.PhasingWhite = white;
    signal.StopSeconds = 0;
    signal.TailSeconds = 0;
    signal.SnrDb = 30;
    Receive(signal, Wedge(4));
    sampling_.SetLevels(2300, 1500);
    std::vector<std::uint32_t> fired;
    for (std::uint32_t n = 0; n < 20 * 640; ++n) {
      if (sampling_.PhasingPulse(sampling_.NextSample())) fired.push_back(n);
    }
    ASSERT_GE(fired.size(), c.AtLeast) << "white " << white << ", width " << c.Width;
    const auto lead = static_cast<std::uint32_t>(640 - std::lround(c.Width * 320));
    for (std::uint32_t n : fired) {
      // The measured period lags the change by a sample or two.
      const std::uint32_t offset = n % 640;
      EXPECT_TRUE(offset + 1 >= lead && offset <= lead + 3) << "white " << white << ": fired at " << n;
    }
  }
}

TEST_F(GeneratedSignal, AFastTransmitterClockSlantsThePictureAndTheClockSettingStraightensIt) {
  // 1000 ppm fast: each line is 0.64 samples short. The timer clock setting
  // set 1000 ppm low shortens the receiver's lines to match.
  for (const double clock : {1193180.0, 1193180.0 / 1.001}) {
    FaxSignal signal;
    signal.LinesPerMinute = 240;
    signal.StartSeconds = 0;
    signal.PhasingLines = 60;
    signal.PulseWidth = 0.04;
    signal.StopSeconds = 0;
    signal.TailSeconds = 0;
    signal.ClockPpm = 1000;
    Receive(signal, Wedge(1), 0, clock);
    sampling_.SetLevels(2300, 1500);
    std::vector<double> fired;
    for (std::uint32_t n = 0; n < 58 * 640; ++n) {
      if (sampling_.PhasingPulse(sampling_.NextSample())) fired.push_back(n);
    }
    ASSERT_GE(fired.size(), 40u);
    // The drift of the line start over the run, in samples per line.
    const double perLine = (fired.back() - fired.front()) / std::round((fired.back() - fired.front()) / 640) - 640;
    if (clock == 1193180.0) {
      EXPECT_NEAR(perLine, -0.64, 0.05);
    } else {
      EXPECT_NEAR(perLine, 0.0, 0.05);
    }
  }
}

TEST_F(GeneratedSignal, GreyWedgeComesBackWithinOneLevelAt30Db) {
  for (std::uint8_t half : {0, 1}) {
    FaxSignal signal;
    signal.LinesPerMinute = 120;
    signal.StartSeconds = 0;
    signal.PhasingLines = 0;
    signal.StopSeconds = 0;
    signal.TailSeconds = 0;
    signal.SnrDb = 30;
    Receive(signal, Wedge(10), half);
    ReceiverParams params;
    params.BlackLevel = 1500;
    params.WhiteLevel = 2300;
    params.LevelRange = 800;
    // Skip the first line (the squarer and the first interval settle).
    for (int i = 0; i < 640; ++i) sampling_.NextSample();
    for (int line = 1; line < 9; ++line) {
      std::vector<std::uint8_t> levels(640);
      for (auto& level : levels) level = PixelFromSample(sampling_, params, 15);
      for (int step = 0; step < 16; ++step) {
        // The middle of each 40-sample step, clear of the changes.
        std::vector<std::uint8_t> middle(levels.begin() + step * 40 + 10, levels.begin() + step * 40 + 30);
        std::sort(middle.begin(), middle.end());
        const int got = middle[middle.size() / 2];
        EXPECT_LE(std::abs(got - step), 1) << "half " << int{half} << " line " << line << " step " << step;
      }
    }
  }
}

// The audio the transmitter writes, counted in upward zero crossings per
// second over [from, to) seconds.
double CrossingsPerSecond(const FaxSignal& signal, const GreyPicture& picture, double from, double to) {
  std::vector<float> audio;
  GenerateFax(signal, picture, [&](const float* s, std::size_t n) {
    audio.insert(audio.end(), s, s + n);
    return true;
  });
  const auto a = static_cast<std::size_t>(from * signal.SampleRate), b = static_cast<std::size_t>(to * signal.SampleRate);
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t i = a + 1; i < b && i < audio.size(); ++i) {
    if (audio[i - 1] < 0 && audio[i] >= 0) {
      const double at = static_cast<double>(i) - 1 + audio[i - 1] / (audio[i - 1] - audio[i]);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  return crossings > 1 ? (crossings - 1) * signal.SampleRate / (last - first) : 0;
}

TEST(FaxGenerator, PlainStartAndStopAreAudioTonesAtTheirFrequencies) {
  FaxSignal signal;
  signal.Apt = AptTones::Plain;
  signal.StartToneHz = StartToneForIoc(288);
  signal.PhasingLines = 0;
  GreyPicture white;
  white.Width = 1;
  white.Height = 4;
  white.Grey.assign(4, 1.0f);
  // 5 s of start tone, 4 lines (2 s) of white, 5 s of stop tone.
  EXPECT_NEAR(CrossingsPerSecond(signal, white, 0.1, 4.9), 675, 0.5);
  EXPECT_NEAR(CrossingsPerSecond(signal, white, 5.1, 6.9), 2300, 1);
  EXPECT_NEAR(CrossingsPerSecond(signal, white, 7.1, 11.9), 450, 0.5);
}

TEST(FaxGenerator, AClockErrorRunsTheTonesFastToo) {
  // A recording whose clock is 1000 millionths slow holds everything that
  // much fast: the lines, and the carrier with them.
  FaxSignal signal;
  signal.StartSeconds = 0;
  signal.PhasingLines = 0;
  signal.ClockPpm = 1000;
  GreyPicture white;
  white.Width = 1;
  white.Height = 8;
  white.Grey.assign(8, 1.0f);
  EXPECT_NEAR(CrossingsPerSecond(signal, white, 0.1, 3.9), 2300 * 1.001, 0.5);
}

}  // namespace
}  // namespace lumis
