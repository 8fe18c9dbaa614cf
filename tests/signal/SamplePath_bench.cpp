// The sample path from a recording: libsndfile's read alone, against the
// whole path (the squarer tuned as a capture tunes it and the tone meter
// beside it, resampler, ring, NextSample, PixelFromSample), on one minute
// of an 11,025 Hz recording at 240 lines per minute. SamplePathOverRead
// times the two in turn and gives their ratio, which reads the same on any
// machine.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/edges/RecordingSource.h"
#include "platform/edges/RecordingWriter.h"
#include "signal/AudioTuning.h"
#include "signal/PixelMapping.h"
#include "signal/ReceiverSampling.h"
#include "transmitter/FaxGenerator.h"

namespace lumis {
namespace {

constexpr double Seconds = 60;

const std::string& Recording() {
  static const std::string file = [] {
    const std::string name = (std::filesystem::temp_directory_path() / "lumis-bench-240lpm.wav").string();
    GreyPicture picture;
    picture.Width = 16;
    picture.Height = static_cast<std::uint32_t>(Seconds * 4);
    for (std::uint32_t i = 0; i < picture.Width * picture.Height; ++i)
      picture.Grey.push_back(static_cast<float>(i % 16) / 15.0f);
    FaxSignal signal;
    signal.LinesPerMinute = 240;
    signal.StartSeconds = signal.StopSeconds = signal.TailSeconds = 0;
    signal.PhasingLines = 0;
    signal.SnrDb = 30;
    edges::RecordingWriter writer;
    writer.Open(name, signal.SampleRate);
    GenerateFax(signal, picture, [&](const float* s, std::size_t n) { return writer.Write(s, n); });
    writer.Close();
    return name;
  }();
  return file;
}

// The recording read whole; the frames read.
std::int64_t ReadRecording() {
  std::vector<float> buffer(256);
  std::int64_t frames = 0;
  SF_INFO info{};
  SNDFILE* file = sf_open(Recording().c_str(), SFM_READ, &info);
  sf_count_t got = 0;
  float sum = 0;
  while ((got = sf_readf_float(file, buffer.data(), 256)) > 0) {
    sum += buffer[0];
    frames += got;
  }
  benchmark::DoNotOptimize(sum);
  sf_close(file);
  return frames;
}

// The recording through the whole path; the samples taken.
std::int64_t ReceiveRecording() {
  ReceiverParams params;
  params.LinesPerMinute = 240;
  params.BlackLevel = 1496;
  params.WhiteLevel = 2294;
  params.LevelRange = 798;
  auto source = std::make_unique<edges::RecordingSource>(Recording(), edges::Pacing::Fast);
  source->Open();
  ReceiverSampling sampling;
  sampling.SetSource(std::move(source));
  sampling.StartSampling(1193180, 240, 0, 0, 1, 639, 479, SquarerTuningFor(params));
  unsigned sum = 0;
  std::int64_t samples = 0;
  for (;;) {
    const std::uint8_t level = PixelFromSample(sampling, params, 15);
    if (sampling.InputEnded()) break;
    sum += level;
    ++samples;
  }
  benchmark::DoNotOptimize(sum);
  return samples;
}

void ReadRecordingOnly(benchmark::State& state) {
  std::int64_t frames = 0;
  for (auto _ : state) frames += ReadRecording();
  state.counters["audio_frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["x_realtime"] =
      benchmark::Counter(static_cast<double>(frames) / 11025.0, benchmark::Counter::kIsRate);
}
BENCHMARK(ReadRecordingOnly)->Unit(benchmark::kMillisecond);

void SamplePath(benchmark::State& state) {
  std::int64_t samples = 0;
  for (auto _ : state) samples += ReceiveRecording();
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(samples) / 2560.0, benchmark::Counter::kIsRate);
}
BENCHMARK(SamplePath)->Unit(benchmark::kMillisecond);

// The path's time over the plain read's, each the median of runs made in
// turn, so that the machine's moods fall on both alike.
void SamplePathOverRead(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> read, path;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ReadRecording();
    const auto t1 = Clock::now();
    ReceiveRecording();
    const auto t2 = Clock::now();
    read.push_back(std::chrono::duration<double>(t1 - t0).count());
    path.push_back(std::chrono::duration<double>(t2 - t1).count());
  }
  const auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["path_over_read"] = median(path) / median(read);
}
BENCHMARK(SamplePathOverRead)->Unit(benchmark::kMillisecond)->Iterations(31);

}  // namespace
}  // namespace lumis
