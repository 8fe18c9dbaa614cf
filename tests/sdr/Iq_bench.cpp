// What IQ reception costs. The demodulator alone on 250 kHz samples; a
// two-minute 250 kHz IQ recording (8-bit, as rtl_sdr writes it) decoded
// as lumis decode iq:... does, from the file to the saved picture; and
// three stations of one such recording received at once, as receive
// --carrier does. x_real_time is the recording's length over the time
// taken; channels_per_core the channels one core keeps up with in real
// time (the recording's length times the channels, over the processor
// time all threads took).
#include <benchmark/benchmark.h>

#include <complex>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "display/GraphicsLayer.h"
#include "platform/edges/IqFormat.h"
#include "platform/edges/IqReader.h"
#include "platform/edges/RecordingSource.h"
#include "platform/headless/HeadlessFrontend.h"
#include "receiver/BatchReception.h"
#include "sdr/CarrierReceivers.h"
#include "sdr/DemodulatedAudio.h"
#include "shell/ProgramState.h"
#include "signal/SidebandDemodulator.h"
#include "support/ManualClock.h"
#include "support/WedgePictures.h"
#include "transmitter/IqTransmitter.h"

namespace lumis {
namespace {

// Samples a second of the shared recording. The text given to ParseInputChoice below repeats it as
// rate=250000, so the two change together.
constexpr int Rate = 250000;
// Hz from the middle of the band. Each lies within half the sample rate (125000) on either side,
// which is what complex samples at Rate can carry. The single-station benchmark takes the middle
// entry.
constexpr double Offsets[] = {-80000, 10000, 95000};

// std::clock counts the processor time of the whole process, so work done on other threads is
// included. With several threads busy it can run ahead of the wall clock.
double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void DemodulateIqAt250kHz(benchmark::State& state) {
  SidebandPlan plan;
  std::string error;
  PlanSideband(Rate, 20000, plan, error);
  std::vector<std::complex<float>> iq(Rate);  // a second
  std::mt19937 random(1);
  std::normal_distribution<float> noise(0.0f, 0.1f);
  // The tone is at 21900 Hz and the plan is for a station at 20000, so it sits 1900 Hz above that
  // offset. The fixed seed gives the same noise on each run.
  for (std::size_t i = 0; i < iq.size(); ++i)
    iq[i] = std::polar(0.3f, static_cast<float>(2 * 3.14159265358979 * 21900.0 * static_cast<double>(i) / Rate)) +
            std::complex<float>(noise(random), noise(random));
  SidebandDemodulator demodulator(plan);
  std::vector<float> audio(plan.AudioRate);
  std::vector<SidebandMeasure> measures;
  for (auto _ : state) {
    // 250000 samples make 15 full blocks and a last one of 4240, which is why n is cut to what is
    // left. Audio is read after each block, so the output is taken along the way and not left for
    // the end of the second.
    for (std::size_t at = 0; at < iq.size(); at += 16384) {
      const std::size_t n = std::min<std::size_t>(16384, iq.size() - at);
      demodulator.Feed(iq.data() + at, n);
      demodulator.Read(audio.data(), audio.size());
    }
    // Clearing keeps the vector's memory, so later iterations can reuse it.
    measures.clear();
    demodulator.TakeMeasures(measures);
  }
  // An iteration handles one second of signal, so iterations a second is the speed against real
  // time: 50 in half a second give 100. Without UseRealTime the library divides by processor time.
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DemodulateIqAt250kHz)->Unit(benchmark::kMillisecond);

// Two minutes at 240 lines a minute: start, phasing, 440 lines of the
// wedge, stop; three stations, each its own wedge.
constexpr double RecordingSeconds = 5 + 5 + 110 + 5;

// The static is set once, at the first call, and both recording benchmarks then read the same
// file. They call this ahead of their timed loops, so making the recording is not measured.
const std::string& Recording() {
  static const std::string file = [] {
    const std::string name = (std::filesystem::temp_directory_path() / "lumis-bench-iq-2min.cu8").string();
    FaxSignal signal;
    // The rate and the white phasing have to agree with the choices made in Settings below. 440
    // lines at 240 a minute last 110 seconds, the third term of RecordingSeconds.
    signal.LinesPerMinute = 240;
    signal.StartSeconds = 5;
    signal.StopSeconds = 5;
    signal.TailSeconds = 0;
    signal.SampleRate = 12500;
    signal.PhasingWhite = true;
    IqBand band;
    band.Rate = Rate;
    band.AudioRate = 12500;
    band.SnrDb = 20;
    std::vector<IqStation> stations;
    for (const double offset : Offsets) {
      IqStation s;
      s.OffsetHz = offset;
      GenerateFax(signal, testing::Wedge(440), [&](const float* a, std::size_t n) {
        s.Audio.insert(s.Audio.end(), a, a + n);
        return true;
      });
      stations.push_back(std::move(s));
    }
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    std::vector<std::uint8_t> bytes;
    TransmitIq(band, stations, [&](const std::complex<float>* iq, std::size_t n) {
      // Cu8 takes one byte for each half of a sample, so n samples need 2 * n bytes.
      bytes.resize(2 * n);
      edges::EncodeIq(edges::IqFormat::Cu8, iq, n, bytes.data());
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      return true;
    });
    // The stream closes as the lambda returns, so the file is complete before its name reaches a
    // caller.
    return name;
  }();
  return file;
}

void Settings(SettingsRecord& s) {
  s.SetLpmChoice(2);  // 240
  s.SetPhasingChoice(2);  // white pulses
  s.SetXAxisChoice(0);
  s.SetYAxisChoice(0);
  s.SetStoredBlackLevel(1500);
  s.SetStoredWhiteLevel(2300);
}

// One station's reception from `source`, saved as a GIF.
BatchResult Receive(std::unique_ptr<edges::EdgeSource> source, const std::string& out) {
  // Program state, machine, layer and clock are local to the call, so stations received at the
  // same time share none of them.
  ProgramState program;
  Settings(program.Settings);
  program.Sampling.SetSource(std::move(source));
  frontend::HeadlessFrontend screenless;
  frontend::Machine machine(screenless);
  GraphicsLayer layer(machine, program.Display);
  layer.RegisterDisplayDriver();
  testing::ManualClock clock;
  BatchRequest request;
  request.Format = FormatGif;
  request.FileName = out;
  return ReceiveRecording(program.Reception(), machine, layer, clock, request);
}

void DecodeTwoMinuteIqRecording(benchmark::State& state) {
  const std::string& recording = Recording();
  const std::string out = (std::filesystem::temp_directory_path() / "lumis-bench-iq.GIF").string();
  SidebandPlan plan;
  std::string error;
  PlanSideband(Rate, Offsets[1], plan, error);
  double processor = 0;
  for (auto _ : state) {
    const double began = ProcessorSeconds();
    // Each stage owns the one before it: the file reader feeds the demodulator, which feeds the
    // recording source. Fast pacing matters here, as at the recording's own pace an iteration
    // would last about 125 seconds.
    auto source = std::make_unique<edges::RecordingSource>(
        std::make_unique<sdr::DemodulatedAudio>(std::make_unique<edges::IqFileReader>(recording, edges::IqFormat::Cu8, Rate),
                                                plan),
        edges::Pacing::Fast);
    // Opened while this function still holds it; the next line moves it away and leaves source
    // null.
    source->Open();
    if (Receive(std::move(source), out).Outcome != BatchOutcome::Saved) state.SkipWithError("the recording was not received");
    processor += ProcessorSeconds() - began;
  }
  std::filesystem::remove(out);
  // Ten iterations in 5 seconds on the wall clock would give 125 * 10 / 5 = 250.
  state.counters["x_real_time"] =
      benchmark::Counter(RecordingSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The same ten iterations with 6.25 seconds of processor time would give 200 channels.
  state.counters["channels_per_core"] = RecordingSeconds * static_cast<double>(state.iterations()) / processor;
}
// Wall time is used because threads beside the benchmark's own may do part of the work, and the
// library's default processor time covers just the calling thread.
BENCHMARK(DecodeTwoMinuteIqRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReceiveThreeStationsAtOnce(benchmark::State& state) {
  const std::string& recording = Recording();
  edges::InputChoice input;
  std::string error;
  // Parsed once, outside the timing. The format and rate must be those Recording wrote.
  edges::ParseInputChoice("iq:" + recording + ",rate=250000,format=cu8,fast", input, error);
  double processor = 0;
  for (auto _ : state) {
    const double began = ProcessorSeconds();
    sdr::CarrierReceivers receivers;
    if (!receivers.Open(input, {Offsets[0], Offsets[1], Offsets[2]}, error)) state.SkipWithError(error.c_str());
    // The station's index goes into the file name, so receptions running together do not write
    // over each other's picture. The result is 0 for a saved picture and 1 otherwise, which the
    // loop below checks.
    const std::vector<int> saved = receivers.Run([](std::unique_ptr<edges::EdgeSource> source, std::size_t k) {
      const std::string out =
          (std::filesystem::temp_directory_path() / ("lumis-bench-iq-" + std::to_string(k) + ".GIF")).string();
      const bool ok = Receive(std::move(source), out).Outcome == BatchOutcome::Saved;
      std::filesystem::remove(out);
      return ok ? 0 : 1;
    });
    for (const int s : saved)
      if (s != 0) state.SkipWithError("a station was not received");
    processor += ProcessorSeconds() - began;
  }
  state.counters["x_real_time"] =
      benchmark::Counter(RecordingSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Each iteration receives three stations, hence the factor 3: ten iterations in 15 seconds of
  // processor time give 3 * 1250 / 15 = 250.
  state.counters["channels_per_core"] = 3 * RecordingSeconds * static_cast<double>(state.iterations()) / processor;
}
BENCHMARK(ReceiveThreeStationsAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lumis
