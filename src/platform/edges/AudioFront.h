// The part the audio inputs share: the squarer (or the discriminator) and
// the tone meter fed the same audio, remade at every start with the tuning
// asked for, and the cleaner asked for before them.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/edges/AudioCleaner.h"
#include "platform/edges/Discriminator.h"
#include "platform/edges/Squarer.h"
#include "platform/edges/ToneMeter.h"

namespace lumis::edges {

class AudioFront {
 public:
  explicit AudioFront(double sampleRate) : rate_(sampleRate) { Restart(); }

  void Tune(const SquarerTuning& tuning) { tuning_ = tuning; }
  // The discriminator with this tuning instead of the squarer, or the
  // squarer again (nullopt), from the next Restart on.
  void Discriminate(const std::optional<DiscriminatorTuning>& tuning) { discriminate_ = tuning; }
  // The audio through this cleaner first, from the next Restart on.
  void Clean(AudioCleaner* cleaner) { clean_ = cleaner; }
  // Filters and sums start afresh (only while nothing is fed).
  void Restart() {
    squarer_ = std::make_unique<Squarer>(rate_, tuning_);
    discriminator_ = discriminate_ ? std::make_unique<Discriminator>(rate_, *discriminate_) : nullptr;
    meter_ = std::make_unique<ToneMeter>(rate_, PlainToneHz);
    cleaner_ = clean_;
    if (cleaner_ != nullptr) cleaner_->Start(rate_);
  }

  // onChange(frame, dsrActive) from the squarer, or onAdvance(frame, turns,
  // faded) from the discriminator; frame counted from the last Restart.
  // The meter hears the frequency they measure too: a whole period from
  // one change to active to the next, or the phase advance.
  template <class OnChange, class OnAdvance>
  void Feed(const float* audio, std::size_t n, OnChange&& onChange, OnAdvance&& onAdvance) {
    if (cleaner_ != nullptr) {
      cleaned_.assign(audio, audio + n);
      cleaner_->Clean(cleaned_.data(), n);
      audio = cleaned_.data();
    }
    meter_->Feed(audio, n);
    if (discriminator_) {
      discriminator_->Feed(audio, n, [&](double frame, float turns, bool faded) {
        meter_->Advance(frame, turns);
        onAdvance(frame, turns, faded);
      });
    } else {
      squarer_->Feed(audio, n, [&](double frame, bool active) {
        if (active) meter_->Advance(frame, 1.0);
        onChange(frame, active);
      });
    }
  }

  ToneEnergies Tones() const { return meter_->Read(); }

 private:
  double rate_;
  SquarerTuning tuning_;
  std::optional<DiscriminatorTuning> discriminate_;
  std::unique_ptr<Squarer> squarer_;
  std::unique_ptr<Discriminator> discriminator_;
  std::unique_ptr<ToneMeter> meter_;
  AudioCleaner* clean_ = nullptr;    // asked for
  AudioCleaner* cleaner_ = nullptr;  // of this delivery
  std::vector<float> cleaned_;
};

}  // namespace lumis::edges
