// The sample path from a recording: libsndfile's read alone, against the
// whole path (squarer, resampler, ring, NextSample, PixelFromSample), on
// one minute of an 11,025 Hz recording at 240 lines per minute.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/edges/RecordingSource.h"
#include "platform/edges/RecordingWriter.h"
#include "receiver/FaxGenerator.h"
#include "receiver/PixelMapping.h"
#include "receiver/ReceiverSampling.h"

namespace lumis {
namespace {

constexpr double Seconds = 60;

// The recording is generated on the first call only; the static keeps its name, so both benchmarks
// read the same file.
const std::string& Recording() {
  static const std::string file = [] {
    const std::string name = (std::filesystem::temp_directory_path() / "lumis-bench-240lpm.wav").string();
    GreyPicture picture;
    picture.Width = 16;
    // 240 lines a minute are 4 a second, so 60 s need 240 rows.
    picture.Height = static_cast<std::uint32_t>(Seconds * 4);
    for (std::uint32_t i = 0; i < picture.Width * picture.Height; ++i)
      picture.Grey.push_back(static_cast<float>(i % 16) / 15.0f);
    FaxSignal signal;
    signal.LinesPerMinute = 240;
    // With no tones, phasing or tail, the picture alone sets the length of the recording.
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

// The baseline: each pass opens the file anew and reads it to the end, while frames adds up over
// all passes for the rates.
void ReadRecordingOnly(benchmark::State& state) {
  std::vector<float> buffer(256);
  std::int64_t frames = 0;
  for (auto _ : state) {
    SF_INFO info{};
    SNDFILE* file = sf_open(Recording().c_str(), SFM_READ, &info);
    sf_count_t got = 0;
    float sum = 0;
    // The count is in frames, so a buffer of 256 floats is enough for one channel only.
    while ((got = sf_readf_float(file, buffer.data(), 256)) > 0) {
      sum += buffer[0];
      frames += got;
    }
    benchmark::DoNotOptimize(sum);
    sf_close(file);
  }
  state.counters["audio_frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  // 11,025 frames are one second of audio, so the rate reads as seconds of recording handled per
  // second.
  state.counters["x_realtime"] =
      benchmark::Counter(static_cast<double>(frames) / 11025.0, benchmark::Counter::kIsRate);
}
BENCHMARK(ReadRecordingOnly)->Unit(benchmark::kMillisecond);

void SamplePath(benchmark::State& state) {
  ReceiverParams params;
  params.BlackLevel = 1500;
  params.WhiteLevel = 2300;
  params.LevelRange = 800;
  std::int64_t samples = 0;
  for (auto _ : state) {
    // A source is used up by one pass, so each pass builds its own source and sampling.
    auto source = std::make_unique<edges::RecordingSource>(Recording(), edges::Pacing::Fast);
    source->Open();
    ReceiverSampling sampling;
    sampling.SetSource(std::move(source));
    sampling.StartSampling(1193180, 240, 0, 0, 1, 639, 479);
    unsigned sum = 0;
    for (;;) {
      const std::uint8_t level = PixelFromSample(sampling, params, 15);
      // The end shows only after a read, so the level just fetched is dropped and not counted.
      if (sampling.InputEnded()) break;
      sum += level;
      ++samples;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
  // 640 samples a line at 4 lines a second make 2560 samples per second of recording.
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(samples) / 2560.0, benchmark::Counter::kIsRate);
}
BENCHMARK(SamplePath)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumis
