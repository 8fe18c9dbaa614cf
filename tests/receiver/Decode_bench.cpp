// Batch reception as lumis decode runs it: a ten-minute transmission at
// 240 lines per minute in an 11,025 Hz recording (start tone, phasing,
// 2,340 lines of a chart at 5:12 so that the whole of it fits the
// surface, stop tone), received and saved as a GIF; and as decode --full
// runs it, ten minutes at 120 lines a minute (1,170 lines of the
// fine-detail chart at 1809 columns) received at full resolution and
// saved as a grey PNG. The counter x_real_time is the recording's length
// over the time taken.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "display/GraphicsLayer.h"
#include "platform/edges/RecordingSource.h"
#include "platform/headless/HeadlessFrontend.h"
#include "receiver/BatchReception.h"
#include "shell/ProgramState.h"
#include "signal/ReceiverParams.h"
#include "support/FineChart.h"
#include "support/ManualClock.h"
#include "support/WedgePictures.h"

namespace lumis {
namespace {

constexpr double RecordingSeconds = 600;

FaxSignal TenMinutes() {
  FaxSignal s;
  s.LinesPerMinute = 240;
  s.StartSeconds = 5;
  s.PhasingLines = 20;
  s.StopSeconds = 5;
  s.TailSeconds = 0;
  s.SnrDb = 30;
  return s;
}

const std::string& Recording() {
  static const std::string file = [] {
    const std::string name = (std::filesystem::temp_directory_path() / "lumis-bench-decode-10min.wav").string();
    // 5 s, 20 lines (5 s), 2,340 lines (585 s), 5 s.
    testing::WriteRecording(name, TenMinutes(), {testing::Wedge(2340)});
    return name;
  }();
  return file;
}

// One reception of the recording with the settings as `set` leaves them
// (from the built-in ones), as the request asks.
BatchResult Receive(const std::string& recording, const std::function<void(SettingsRecord&)>& set,
                    const BatchRequest& request, testing::ManualClock& clock) {
  ProgramState program;
  set(program.Settings);
  auto source = std::make_unique<edges::RecordingSource>(recording, edges::Pacing::Fast);
  source->Open();
  program.Sampling.SetSource(std::move(source));
  frontend::HeadlessFrontend screenless;
  frontend::Machine machine(screenless);
  GraphicsLayer layer(machine, program.Display);
  layer.RegisterDisplayDriver();
  return ReceiveRecording(program.Reception(), machine, layer, clock, request);
}

void DecodeTenMinuteRecording(benchmark::State& state) {
  const std::string out = (std::filesystem::temp_directory_path() / "lumis-bench-decode").string();
  const std::string& recording = Recording();  // written before the timing starts
  testing::ManualClock clock;
  std::uint16_t lines = 0;
  BatchRequest request;
  request.Format = FormatGif;
  request.FileName = out + ".GIF";
  for (auto _ : state) {
    const BatchResult result = Receive(
        recording,
        [](SettingsRecord& s) {
          s.SetCompressionChoice(2);  // 5:12
          s.SetXAxisChoice(0);
          s.SetYAxisChoice(0);
          s.SetStoredBlackLevel(1500);
          s.SetStoredWhiteLevel(2300);
        },
        request, clock);
    if (result.Outcome != BatchOutcome::Saved) state.SkipWithError("the recording was not received");
    lines = result.Lines;
  }
  std::filesystem::remove(out + ".GIF");
  state.counters["rows"] = lines;
  state.counters["x_real_time"] =
      benchmark::Counter(RecordingSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeTenMinuteRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string& FullRecording() {
  static const std::string file = [] {
    const std::string name = (std::filesystem::temp_directory_path() / "lumis-bench-decode-full-10min.wav").string();
    FaxSignal s = TenMinutes();
    s.LinesPerMinute = 120;
    s.PhasingWhite = true;
    // 5 s, 20 lines (10 s), 1,170 lines (585 s), 5 s.
    GreyPicture chart = testing::FineChart(1809);
    const GreyPicture one = chart;
    chart.Height = 1170;
    chart.Grey.resize(std::size_t{chart.Width} * chart.Height);
    for (std::size_t i = one.Grey.size(); i < chart.Grey.size(); ++i) chart.Grey[i] = one.Grey[i % one.Grey.size()];
    testing::WriteRecording(name, s, {chart});
    return name;
  }();
  return file;
}

void DecodeTenMinutesAtFullResolution(benchmark::State& state) {
  const std::string out = (std::filesystem::temp_directory_path() / "lumis-bench-decode-full.png").string();
  const std::string& recording = FullRecording();
  testing::ManualClock clock;
  std::uint16_t lines = 0;
  BatchRequest request;
  request.FullWidth = 1809;
  request.FileName = out;
  for (auto _ : state) {
    const BatchResult result = Receive(
        recording,
        [](SettingsRecord& s) {
          s.SetLpmChoice(1);      // 120
          s.SetPhasingChoice(2);  // white pulses
          s.SetXAxisChoice(0);
          s.SetYAxisChoice(0);
          s.SetStoredBlackLevel(LevelOfTrueHz(1500));
          s.SetStoredWhiteLevel(LevelOfTrueHz(2300));
        },
        request, clock);
    if (result.Outcome != BatchOutcome::Saved) state.SkipWithError("the recording was not received");
    lines = result.Lines;
  }
  std::filesystem::remove(out);
  state.counters["rows"] = lines;
  state.counters["x_real_time"] =
      benchmark::Counter(RecordingSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeTenMinutesAtFullResolution)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lumis
