/*
 * Takes recordings from a file in a temporary directory through to timer readings. WriteTone or a
 * RecordingWriter makes the file, a RecordingSource opens it, and after Start each Pull moves
 * audio on to the recorder until the recording ends. Probing comes between Open and Start and must
 * not use up audio. Files that Open has to refuse are covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/edges/RecordingSource.h"
#include "platform/edges/support/EdgeRecorder.h"
#include "platform/edges/RecordingWriter.h"
#include "support/TempDir.h"

namespace lumis::edges {
namespace {

using Recorder = testing::EdgeRecorder;

void WriteTone(const std::string& file, int rate, double hz, double seconds) {
  RecordingWriter writer;
  ASSERT_TRUE(writer.Open(file, rate)) << writer.Error();
  // Zero seconds gives an empty vector, and so a recording with a header but no samples, which a
  // later test relies on.
  std::vector<float> audio(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < audio.size(); ++i)
    audio[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * i / rate));
  ASSERT_TRUE(writer.Write(audio.data(), audio.size()));
  // The writer is closed before any source opens the file, so the source meets a finished
  // recording.
  ASSERT_TRUE(writer.Close());
}

TEST(RecordingSource, DeliversWholePeriodsAtTheTimerRateAndEnds) {
  testing::TempDir dir;
  WriteTone(dir.File("tone.wav"), 11025, 1000, 1.0);
  RecordingSource source(dir.File("tone.wav"), Pacing::Fast);
  ASSERT_TRUE(source.Open()) << source.Error();
  // A probe looks ahead and leaves the recording where it was.
  EXPECT_NEAR(source.ProbeChanges(1), 400, 5);
  EXPECT_NEAR(source.ProbeChanges(1), 400, 5);
  Recorder recorder;
  ASSERT_TRUE(source.Start(1, EdgeMode::WholePeriods, recorder));
  while (source.Pull()) {
  }
  // Whole periods give one reading for each cycle of the tone, 1000 in the second, not one for
  // each of its 2000 changes.
  ASSERT_NEAR(recorder.readings.size(), 1000, 3);
  for (std::size_t i = 10; i < recorder.readings.size(); ++i) {
    // The 16-bit cast keeps the interval right when the falling counter wraps between two
    // readings.
    const auto interval = static_cast<std::uint16_t>(recorder.readings[i - 1] - recorder.readings[i]);
    ASSERT_NEAR(interval, TimerHz / 1000, 2) << i;
  }
}

TEST(RecordingSource, AudioArrivesFromSilenceTooButNotPastTheEnd) {
  // A recording started before the station: silence is audio all the same.
  testing::TempDir dir;
  WriteTone(dir.File("quiet.wav"), 11025, 1000, 0.0);
  {
    RecordingWriter writer;
    ASSERT_TRUE(writer.Open(dir.File("silence.wav"), 11025));
    const std::vector<float> zeros(11025, 0.0f);
    ASSERT_TRUE(writer.Write(zeros.data(), zeros.size()));
    ASSERT_TRUE(writer.Close());
  }
  RecordingSource silence(dir.File("silence.wav"), Pacing::Fast);
  ASSERT_TRUE(silence.Open());
  // No changes are found in silence, so the count alone cannot tell a quiet input from a missing
  // one; AudioArrives makes that distinction.
  EXPECT_EQ(silence.ProbeChanges(1), 0u);
  EXPECT_TRUE(silence.AudioArrives());
  RecordingSource empty(dir.File("quiet.wav"), Pacing::Fast);
  ASSERT_TRUE(empty.Open());
  EXPECT_FALSE(empty.AudioArrives());
}

TEST(RecordingSource, RefusesRatesBelow8000AndFilesItCannotRead) {
  testing::TempDir dir;
  WriteTone(dir.File("low.wav"), 6000, 1000, 0.1);
  RecordingSource low(dir.File("low.wav"), Pacing::Fast);
  EXPECT_FALSE(low.Open());
  EXPECT_NE(low.Error().find("6000 Hz"), std::string::npos) << low.Error();
  // The bytes start like a WAV file but stop inside the four-byte size that follows RIFF.
  dir.Write("junk.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
  RecordingSource junk(dir.File("junk.wav"), Pacing::Fast);
  EXPECT_FALSE(junk.Open());
  EXPECT_FALSE(junk.Error().empty());
}

}  // namespace
}  // namespace lumis::edges
