// The frequency discriminator: a tone's phase advance, frame by frame, at
// the recording rates the program takes, and how fast it follows a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/edges/Discriminator.h"
#include "platform/edges/RecordingSource.h"
#include "platform/edges/support/EdgeRecorder.h"
#include "support/TempDir.h"
#include "platform/edges/RecordingWriter.h"

namespace lumis::edges {
namespace {

// A tone whose frequency the function gives, phase-continuous.
std::vector<float> Tone(int rate, std::size_t frames, double (*hz)(double seconds)) {
  std::vector<float> a(frames);
  double phase = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    a[i] = static_cast<float>(0.5 * std::sin(phase));
    phase += 2 * std::numbers::pi * hz(static_cast<double>(i) / rate) / rate;
  }
  return a;
}

// The advance from each frame to the next, placed by the date the
// discriminator gives it; the last frames, which its filter has not yet
// passed, are 0.
std::vector<double> Advances(int rate, const std::vector<float>& audio) {
  Discriminator d(rate, DiscriminatorTuning{});
  std::vector<double> turns(audio.size(), 0.0);
  d.Feed(audio.data(), audio.size(), [&](double end, float t, bool) {
    const long k = std::lround(end) - 1;
    if (k >= 0) turns[static_cast<std::size_t>(k)] = t;
  });
  return turns;
}

TEST(Discriminator, ASteadyToneTurnsAtItsFrequencyAtEveryRate) {
  static double hz = 0;
  for (const int rate : {8000, 11025, 22050, 48000}) {
    for (const double tone : {1500.0, 1900.0, 2300.0, 1200.0, 2600.0}) {
      hz = tone;
      const auto audio = Tone(rate, static_cast<std::size_t>(rate) / 4, [](double) { return hz; });
      const auto turns = Advances(rate, audio);
      // Past the filter's start-up, every frame, and on average.
      double sum = 0;
      const std::size_t from = turns.size() / 2, to = turns.size() - 200;
      for (std::size_t i = from; i < to; ++i) {
        EXPECT_NEAR(turns[i] * rate, tone, 2.0) << rate << " Hz frames, " << tone << " Hz, frame " << i;
        sum += turns[i];
      }
      EXPECT_NEAR(sum / static_cast<double>(to - from) * rate, tone, 0.1) << rate << " " << tone;
    }
  }
}

TEST(Discriminator, AStepFromBlackToWhiteIsFollowedWithinAPictureElement) {
  // At 11,025 frames a second and 120 lines a minute a picture element is
  // about 3 frames; the change is dated where it was sent.
  const int rate = 11025;
  // The change falls on a frame: from it on the tone turns at 2300 Hz.
  const double at = 1103.0 / rate;
  static double step = 0;
  step = at;
  const auto audio = Tone(rate, rate / 5, [](double t) { return t < step - 1e-9 ? 1500.0 : 2300.0; });
  const auto turns = Advances(rate, audio);
  const std::size_t change = 1103;
  for (std::size_t i = change - 40; i < change - 4; ++i) EXPECT_NEAR(turns[i] * rate, 1500, 40) << i;
  for (std::size_t i = change + 4; i < change + 40; ++i) EXPECT_NEAR(turns[i] * rate, 2300, 40) << i;
  // Half way there at the change.
  EXPECT_NEAR((turns[change - 1] + turns[change]) / 2 * rate, 1900, 100);
}

TEST(Discriminator, ARecordingDeliversAdvancesInsteadOfEdgesWhenAsked) {
  testing::TempDir dir;
  const auto audio = Tone(11025, 11025, [](double) { return 2000.0; });
  RecordingWriter writer;
  ASSERT_TRUE(writer.Open(dir.File("tone.wav"), 11025));
  ASSERT_TRUE(writer.Write(audio.data(), audio.size()));
  ASSERT_TRUE(writer.Close());
  RecordingSource source(dir.File("tone.wav"), Pacing::Fast);
  ASSERT_TRUE(source.Open()) << source.Error();
  source.Discriminate(DiscriminatorTuning{});
  testing::EdgeRecorder recorder;
  ASSERT_TRUE(source.Start(1, EdgeMode::HalfPeriods, recorder));
  while (source.Pull()) {
  }
  EXPECT_TRUE(recorder.readings.empty());
  ASSERT_GT(recorder.advances.size(), 10000u);
  // The readings count down at the timer's rate, the turns add up to the
  // tone's.
  double turns = 0;
  for (const auto& a : recorder.advances) turns += a.Turns;
  const double seconds = static_cast<double>(recorder.advances.size()) / 11025;
  EXPECT_NEAR(turns / seconds, 2000, 5);
  const auto first = recorder.advances[100].Reading, later = recorder.advances[200].Reading;
  EXPECT_NEAR(static_cast<std::uint16_t>(first - later), 100 * TimerHz / 11025, 1.5);
  // And edges again once asked.
  source.Stop();
  source.Discriminate(std::nullopt);
}

TEST(Discriminator, AudioFedInPiecesOfAnySizeTurnsExactlyAsAllAtOnce) {
  // A sweep over the whole band and beyond, so that the advances fall in
  // every octant of the angle.
  const int rate = 11025;
  const auto audio = Tone(rate, 3000, [](double s) { return 1000.0 + 6000.0 * s; });
  struct Advance {
    double End;
    float Turns;
    bool Faded;
    bool operator==(const Advance&) const = default;
  };
  std::vector<Advance> whole;
  Discriminator all(rate, DiscriminatorTuning{});
  all.Feed(audio.data(), audio.size(), [&](double end, float t, bool f) { whole.push_back({end, t, f}); });
  // Pieces shorter than, as long as and longer than the filter's blocks
  // and chunks.
  for (const std::size_t piece : {1u, 3u, 15u, 16u, 17u, 255u, 256u, 257u, 700u}) {
    std::vector<Advance> pieces;
    Discriminator d(rate, DiscriminatorTuning{});
    for (std::size_t at = 0; at < audio.size(); at += piece)
      d.Feed(audio.data() + at, std::min(piece, audio.size() - at),
             [&](double end, float t, bool f) { pieces.push_back({end, t, f}); });
    EXPECT_TRUE(pieces == whole) << "pieces of " << piece;
  }
}

}  // namespace
}  // namespace lumis::edges
