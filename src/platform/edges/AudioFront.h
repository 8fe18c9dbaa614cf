// The part the audio inputs share: the squarer and the tone meter fed the
// same audio, remade at every start with the tuning asked for.
#pragma once

#include <memory>

#include "platform/edges/Squarer.h"
#include "platform/edges/ToneMeter.h"

namespace lumis::edges {

class AudioFront {
 public:
  explicit AudioFront(double sampleRate) : rate_(sampleRate) { Restart(); }

  void Tune(const SquarerTuning& tuning) { tuning_ = tuning; }
  // Filters and sums start afresh (only while nothing is fed).
  void Restart() {
    squarer_ = std::make_unique<Squarer>(rate_, tuning_);
    meter_ = std::make_unique<ToneMeter>(rate_);
  }

  // onChange(frame, dsrActive), frame counted from the last Restart.
  template <class OnChange>
  void Feed(const float* audio, std::size_t n, OnChange&& onChange) {
    meter_->Feed(audio, n);
    squarer_->Feed(audio, n, onChange);
  }

  ToneEnergies Tones() const { return meter_->Read(); }

 private:
  double rate_;
  SquarerTuning tuning_;
  std::unique_ptr<Squarer> squarer_;
  std::unique_ptr<ToneMeter> meter_;
};

}  // namespace lumis::edges
