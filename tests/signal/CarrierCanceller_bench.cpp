// What the carrier canceller costs: a minute of 11,025 Hz audio (a tone
// stepping between grey levels as a fax signal does) through it, without
// a carrier (only the looks at the spectrum run) and with one (a tracker
// mixes every sample and subtracts the carrier). x_realtime is the audio's
// length over the time taken.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "signal/CarrierCanceller.h"

namespace lumis {
namespace {

constexpr double Rate = 11025, Seconds = 60;

std::vector<float> Audio(double carrier) {
  std::mt19937 random(1);
  std::uniform_real_distribution<double> level(1500, 2300);
  std::vector<float> audio;
  double phase = 0, hz = 1900, carrierPhase = 0;
  for (std::size_t i = 0; i < Seconds * Rate; ++i) {
    if (i % 200 == 0) hz = level(random);
    audio.push_back(static_cast<float>(std::sin(phase) + carrier * std::sin(carrierPhase)));
    phase = std::fmod(phase + 2 * std::numbers::pi * hz / Rate, 2 * std::numbers::pi);
    carrierPhase = std::fmod(carrierPhase + 2 * std::numbers::pi * 1900 / Rate, 2 * std::numbers::pi);
  }
  return audio;
}

void Cancel(benchmark::State& state, double carrier) {
  const std::vector<float> audio = Audio(carrier);
  std::vector<float> block(1024);
  CarrierCanceller canceller;
  for (auto _ : state) {
    canceller.Start(Rate);
    for (std::size_t at = 0; at + block.size() <= audio.size(); at += block.size()) {
      std::copy_n(audio.begin() + static_cast<std::ptrdiff_t>(at), block.size(), block.begin());
      canceller.Clean(block.data(), block.size());
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["x_realtime"] =
      benchmark::Counter(Seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void CarrierCancellerWithoutCarrier(benchmark::State& state) { Cancel(state, 0.0); }
BENCHMARK(CarrierCancellerWithoutCarrier)->Unit(benchmark::kMillisecond);

void CarrierCancellerRemovingOne(benchmark::State& state) { Cancel(state, 0.3); }
BENCHMARK(CarrierCancellerRemovingOne)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumis
