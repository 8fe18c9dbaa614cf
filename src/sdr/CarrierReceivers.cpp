/*
 * Plans every carrier, then wires each one as a fan-out channel, a demodulator with its signal log
 * and a recording source. Open must succeed before Run, which hands those sources to the
 * receivers.
 */
#include "sdr/CarrierReceivers.h"

#include <thread>

#include "platform/edges/RecordingSource.h"
#include "sdr/DemodulatedAudio.h"

namespace lumis::sdr {

bool CarrierReceivers::Open(const edges::InputChoice& input, const std::vector<double>& carriersHz,
                            std::string& error) {
  edges::IqStream stream;
  if (!edges::ResolveIqStream(input, stream, error)) return false;
  std::vector<SidebandPlan> plans;
  // Every carrier is checked before the input is opened, so an impossible one fails early.
  for (const double carrier : carriersHz) {
    double offset = 0;
    SidebandPlan plan;
    if (!edges::CarrierOffset(stream, carrier, offset, error) || !PlanSideband(stream.Rate, offset, plan, error))
      return false;
    plans.push_back(plan);
  }
  fanOut_ = std::make_unique<IqFanOut>(edges::MakeIqInput(stream));
  if (!fanOut_->Open(error)) return false;
  for (const SidebandPlan& plan : plans) {
    logs_.push_back(std::make_shared<SignalLog>());
    // Each channel has to exist before Run starts the fan-out, or it would miss the first samples.
    auto source = std::make_unique<edges::RecordingSource>(
        std::make_unique<DemodulatedAudio>(fanOut_->Channel(), plan, logs_.back()), input.Pace);
    if (!source->Open()) {
      error = source->Error();
      return false;
    }
    sources_.push_back(std::move(source));
  }
  return true;
}

std::vector<int> CarrierReceivers::Run(const Receive& receive) {
  // Sized beforehand, so each thread writes only its own element and needs no lock.
  std::vector<int> results(sources_.size(), 0);
  std::vector<std::thread> threads;
  fanOut_->Start();
  for (std::size_t k = 0; k < sources_.size(); ++k)
    threads.emplace_back([&, k] { results[k] = receive(std::move(sources_[k]), k); });
  for (std::thread& t : threads) t.join();
  return results;
}

}  // namespace lumis::sdr
