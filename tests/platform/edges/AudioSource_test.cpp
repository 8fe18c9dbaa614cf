// The sound-card source through SDL's disk audio driver, which captures
// from a file of raw samples at the device's pace.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/edges/AudioSource.h"
#include "platform/edges/support/EdgeRecorder.h"
#include "support/TempDir.h"

namespace lumis::edges {
namespace {

using Recorder = testing::EdgeRecorder;

TEST(AudioSource, CapturesTheToneAndTimesItsPeriods) {
  testing::TempDir dir;
  // One second of 1000 Hz at the rate the source asks for, 32-bit floats.
  std::vector<std::uint8_t> raw;
  for (int i = 0; i < 48000; ++i) {
    const float v = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 1000 * i / 48000.0));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&v);
    raw.insert(raw.end(), bytes, bytes + sizeof v);
  }
  dir.Write("in.raw", raw);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILEIN", dir.File("in.raw").c_str(), 1);
  setenv("SDL_DISKAUDIOFILE", dir.File("out.raw").c_str(), 1);

  AudioSource source("");
  const std::uint32_t changes = source.ProbeChanges(1);
  if (changes == 0 && !source.Error().empty()) GTEST_SKIP() << "no disk audio driver: " << source.Error();
  EXPECT_GT(changes, 50u);

  Recorder recorder;
  ASSERT_TRUE(source.Start(1, EdgeMode::WholePeriods, recorder)) << source.Error();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  while (std::chrono::steady_clock::now() < until) ASSERT_TRUE(source.Pull()) << source.Error();
  source.Stop();
  const auto readings = recorder.Readings();
  ASSERT_GT(readings.size(), 100u);
  for (std::size_t i = 10; i < std::min<std::size_t>(readings.size(), 900); ++i) {
    const auto interval = static_cast<std::uint16_t>(readings[i - 1] - readings[i]);
    ASSERT_NEAR(interval, TimerHz / 1000, 2) << i;
  }
}

}  // namespace
}  // namespace lumis::edges
