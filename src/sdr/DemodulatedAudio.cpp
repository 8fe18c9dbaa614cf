/*
 * Turns IQ input into audio on demand: Read pulls in just enough samples, feeds the demodulator
 * and passes its signal measures to the log if there is one.
 */
#include "sdr/DemodulatedAudio.h"

#include <algorithm>

namespace lumis::sdr {

namespace {

// IQ samples read at a time at most.
constexpr std::size_t IqBlock = 16384;

}  // namespace

DemodulatedAudio::DemodulatedAudio(std::unique_ptr<edges::IqInput> input, const SidebandPlan& plan,
                                   std::shared_ptr<SignalLog> log)
    : input_(std::move(input)), demodulator_(plan), log_(std::move(log)) {}

bool DemodulatedAudio::Open() {
  if (input_->Open()) return true;
  error_ = input_->Error();
  return false;
}

bool DemodulatedAudio::Rewind() {
  if (!input_->Rewind()) return false;
  // The filters forget the end of the recording.
  demodulator_.Reset();
  // An error from the earlier pass must not be reported for the new one.
  error_.clear();
  return true;
}

std::ptrdiff_t DemodulatedAudio::Read(float* mono, std::size_t frames) {
  const SidebandPlan& plan = demodulator_.Plan();
  // IQ samples that make one audio frame. With factors 5 and 4 it is 20, so 100 missing frames ask
  // for 2000 samples, and 1000 ask for 16384, the block limit, and loop again.
  const std::size_t thinning = static_cast<std::size_t>(plan.First) * static_cast<std::size_t>(plan.Second);
  while (demodulator_.Ready() < frames) {
    const std::size_t want = std::min(IqBlock, (frames - demodulator_.Ready()) * thinning);
    iq_.resize(want);
    const std::ptrdiff_t n = input_->Read(iq_.data(), want);
    if (n == edges::IqInput::Ended) {
      error_ = input_->Error();
      // Audio already demodulated is handed out first, as a short read; the end is reported once
      // none is left.
      if (demodulator_.Ready() == 0) return Ended;
      break;
    }
    if (n == edges::IqInput::NothingYet) {
      if (demodulator_.Ready() == 0) return NothingYet;
      break;
    }
    demodulator_.Feed(iq_.data(), static_cast<std::size_t>(n));
    // Taken either way, so that they do not pile up.
    measures_.clear();
    demodulator_.TakeMeasures(measures_);
    if (log_) log_->Add(measures_);
  }
  return static_cast<std::ptrdiff_t>(demodulator_.Read(mono, frames));
}

std::unique_ptr<edges::AudioReader> Demodulate(std::unique_ptr<edges::IqInput> input, double offsetHz,
                                               std::string& error) {
  SidebandPlan plan;
  // No log is passed on here, so the measures are dropped.
  if (!PlanSideband(input->Rate(), offsetHz, plan, error)) return nullptr;
  return std::make_unique<DemodulatedAudio>(std::move(input), plan);
}

}  // namespace lumis::sdr
