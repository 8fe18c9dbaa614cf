// What an input that hears the receiver's audio (a recording, the sound
// card) offers beside its edges: a probe that asks only whether audio
// arrives (silence is a quiet radio, not a missing one), a squarer the
// receiver can tune to the signal it expects, the plain tones heard, and
// the level where the user sets it.
#pragma once

#include <optional>

#include "platform/edges/AudioCleaner.h"
#include "platform/edges/Discriminator.h"
#include "platform/edges/LevelMeter.h"
#include "platform/edges/Squarer.h"
#include "platform/edges/ToneMeter.h"

namespace lumis::edges {

class AudioInput {
 public:
  // Audio can be had from where the input stands.
  virtual bool AudioArrives() = 0;
  // The squarer's band and smoothing from the next start of delivery on.
  virtual void Tune(const SquarerTuning& tuning) = 0;
  // From the next start of delivery on, the tone's phase advance measured
  // by the discriminator with this tuning instead of the squarer's edges;
  // nullopt: the edges again.
  virtual void Discriminate(const std::optional<DiscriminatorTuning>& tuning) = 0;
  // From the next start of delivery on, the audio goes through `cleaner`
  // (kept by the caller, living as long as the delivery) before anything
  // else hears it; nullptr: as it comes.
  virtual void Clean(AudioCleaner* cleaner) = 0;
  // The plain tones' running sums since delivery started.
  virtual ToneEnergies PlainTones() const = 0;
  // The input's level, for an input whose level the user sets (the sound
  // card); read from any thread. Nothing for one whose level is as it is.
  virtual std::optional<AudioLevel> Level() const { return std::nullopt; }

 protected:
  ~AudioInput() = default;
};

}  // namespace lumis::edges
