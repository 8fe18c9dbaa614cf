// Receiving a whole picture headless, as batch decoding does: a generated
// 240 lines-per-minute transmission (start tone, phasing, 600 lines of a
// grey wedge at 30 dB, stop tone) read as fast as it reads and drawn into
// the surface by CaptureImage.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "receiver/CaptureSession.h"
#include "receiver/support/CaptureRig.h"

namespace lumis {
namespace {

constexpr std::uint32_t PictureLines = 600;

FaxSignal Transmission() {
  FaxSignal signal;
  signal.LinesPerMinute = 240;
  signal.StartSeconds = 5;
  signal.PhasingLines = 20;
  signal.PulseWidth = 0.04;
  signal.StopSeconds = 5;
  signal.TailSeconds = 1;
  signal.SnrDb = 30;
  return signal;
}

const std::string& RecordingFile() {
  static const std::string file = [] {
    const std::string name = (std::filesystem::temp_directory_path() / "lumis-bench-capture.wav").string();
    GreyPicture wedge;
    wedge.Width = 16;
    wedge.Height = PictureLines;
    for (std::uint32_t i = 0; i < wedge.Width * wedge.Height; ++i)
      wedge.Grey.push_back(static_cast<float>(i % 16) / 15.0f);
    // Written once; each run reads it back.
    testing::GeneratedRecording(Transmission(), wedge, name);
    return name;
  }();
  return file;
}

void ReceiveWholePicture(benchmark::State& state) {
  const std::string& file = RecordingFile();
  std::int64_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::CaptureRig rig;
    ReceiverParams& p = rig.Params();
    testing::AwaitStartPhasingAndStop(p);
    auto source = std::make_unique<edges::RecordingSource>(file, edges::Pacing::Fast);
    source->Open();
    rig.Receive(std::move(source));
    state.ResumeTiming();
    std::int16_t pan = 0;
    benchmark::DoNotOptimize(CaptureImage(rig.params, rig.sampling, rig.layer, rig.machine, 0.75, pan));
    lines += rig.Sampling().Taken() / SamplesPerLine;
    state.counters["rows"] = rig.display.ImageLines;
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(lines) / 4.0, benchmark::Counter::kIsRate);  // 4 lines a second
}
BENCHMARK(ReceiveWholePicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumis
