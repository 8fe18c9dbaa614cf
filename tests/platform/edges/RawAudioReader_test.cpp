// Raw samples from files and pipes: read back exactly however the pipe
// cuts them, and through the recording source with nothing lost to a probe.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/edges/RawAudioReader.h"
#include "platform/edges/RecordingSource.h"
#include "platform/edges/support/EdgeRecorder.h"
#include "support/TempDir.h"

namespace lumis::edges {
namespace {

// Signed 16-bit little-endian bytes of the samples.
std::vector<std::uint8_t> Bytes(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes;
  for (const std::int16_t s : samples) {
    // The shift and mask work on the sign-extended value: -0x1234 is 0xEDCC in 16 bits, so 0xCC
    // goes out first and 0xED second.
    bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
  }
  return bytes;
}

std::vector<std::int16_t> Tone(int rate, double hz, double seconds) {
  // The count is truncated to whole samples. The peak of 16000 used below stays well inside the
  // 16-bit range, so the narrowing cast loses nothing.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * std::numbers::pi * hz * i / rate)));
  return samples;
}

// Writes `bytes` into the named pipe in pieces of 1, 2, 3, 5 and 7 bytes,
// so that reads end in the middle of samples; joined when it goes.
struct PipeFeeder {
  PipeFeeder(const std::string& fifo, std::vector<std::uint8_t> bytes);
  // Destroying a joinable std::thread would end the process. In the tests the feeder is declared
  // after the TempDir, so it is joined before the directory goes.
  ~PipeFeeder() { Thread.join(); }
  std::thread Thread;
};

PipeFeeder::PipeFeeder(const std::string& fifo, std::vector<std::uint8_t> bytes) {
  // Opening a named pipe for writing blocks until a reader opens it, so the open happens on the
  // thread. The lambda holds its own path and bytes and does not depend on the constructor's
  // arguments.
  Thread = std::thread([fifo, bytes = std::move(bytes)] {
    std::ofstream out(fifo, std::ios::binary);
    const std::size_t pieces[] = {1, 2, 3, 5, 7};
    for (std::size_t at = 0, k = 0; at < bytes.size(); ++k) {
      // The last piece is cut to what is left: 21 bytes go out as 1, 2, 3, 5, 7, then 1 and 2.
      const std::size_t n = std::min(pieces[k % 5], bytes.size() - at);
      out.write(reinterpret_cast<const char*>(bytes.data() + at), static_cast<std::streamsize>(n));
      // Without the flush the stream would gather the pieces in its buffer and write them
      // together.
      out.flush();
      at += n;
    }
  });
}

TEST(RawAudioReader, SamplesComeBackExactlyHoweverThePipeCutsThem) {
  testing::TempDir dir;
  const std::string fifo = dir.File("audio.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The ends of the range, both signs, and values whose two bytes differ, so that swapped bytes or
  // a lost sign would show.
  const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 256, -256, 0x1234, -0x1234, 7};
  std::vector<std::uint8_t> bytes = Bytes(samples);
  bytes.push_back(0x55);  // half a sample at the end: dropped
  const PipeFeeder feeder(fifo, bytes);
  RawAudioReader reader(fifo, 8000);
  ASSERT_TRUE(reader.Open()) << reader.Error();
  std::vector<float> got;
  for (;;) {
    float frames[4];
    // A read may bring fewer than four samples; only the n returned are kept, and a short read
    // does not end the loop.
    const std::ptrdiff_t n = reader.Read(frames, 4);
    if (n == AudioReader::Ended) break;
    got.insert(got.end(), frames, frames + n);
  }
  EXPECT_TRUE(reader.Error().empty()) << reader.Error();
  ASSERT_EQ(got.size(), samples.size());
  // Exact equality is right here: a 16-bit integer fits a float, and dividing by a power of two
  // does not round.
  for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(got[i], samples[i] / 32768.0f) << i;
}

TEST(RawAudioReader, APipeThroughTheRecordingSourceLosesNothingToAProbe) {
  testing::TempDir dir;
  const std::vector<std::uint8_t> tone = Bytes(Tone(12000, 1000, 1.0));
  dir.Write("tone.raw", tone);
  const std::string fifo = dir.File("tone.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The feeder waits in its open while the first pass reads the plain file; the second pass opens
  // the pipe and lets it go on.
  const PipeFeeder feeder(fifo, tone);
  // From the file, as it comes; from the pipe, after a probe has looked.
  std::vector<std::uint16_t> readings[2];
  for (int k = 0; k < 2; ++k) {
    RecordingSource source(std::make_unique<RawAudioReader>(k == 0 ? dir.File("tone.raw") : fifo, 12000), Pacing::Fast);
    ASSERT_TRUE(source.Open()) << source.Error();
    if (k == 1) {
      // A 1000 Hz tone changes 2000 times a second, so 400 changes are 0.2 s of it.
      EXPECT_NEAR(source.ProbeChanges(1), 400, 10);
    }
    testing::EdgeRecorder recorder;
    ASSERT_TRUE(source.Start(1, EdgeMode::WholePeriods, recorder));
    while (source.Pull()) {
    }
    EXPECT_NEAR(source.InputSeconds(), 1.0, 1e-9);
    readings[k] = recorder.readings;
  }
  ASSERT_NEAR(readings[0].size(), 1000, 3);
  EXPECT_EQ(readings[1], readings[0]);
  for (std::size_t i = 10; i < readings[0].size(); ++i) {
    // Readings count down, so earlier minus later is the time passed, and the cast carries it over
    // the wrap: 500 then 64843 gives 1193.
    const auto interval = static_cast<std::uint16_t>(readings[0][i - 1] - readings[0][i]);
    ASSERT_NEAR(interval, TimerHz / 1000, 2) << i;
  }
}

TEST(RawAudioReader, AFileThatCannotBeReadIsNamed) {
  testing::TempDir dir;
  // Linux lets a directory be opened for reading and fails only the read itself, yet Open has to
  // report it.
  for (const auto& [name, says] : {std::pair{dir.File("none.raw"), "No such file"}, std::pair{dir.Dir(), "directory"}}) {
    RawAudioReader reader(name, 11025);
    EXPECT_FALSE(reader.Open()) << name;
    EXPECT_NE(reader.Error().find(says), std::string::npos) << reader.Error();
  }
}

}  // namespace
}  // namespace lumis::edges
