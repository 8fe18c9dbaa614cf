/*
 * Compares the audio's running tone energies with those kept from the last look, to tell whether a
 * wanted tone filled the time between.
 */
#include "signal/PlainTones.h"

#include <cmath>

namespace lumis {

PlainToneLines::PlainToneLines(const edges::AudioInput* audio) : audio_(audio) {
  if (audio_ != nullptr) last_ = audio_->PlainTones();
}

bool PlainToneLines::LineEnd(std::initializer_list<double> tones, std::initializer_list<double> keyed) {
  heard_ = 0.0;
  if (audio_ == nullptr) return false;
  const edges::ToneEnergies now = audio_->PlainTones();
  for (const double hz : keyed) {
    for (std::size_t r = 0; r < edges::KeyedToneHz.size(); ++r) {
      if (std::fabs(edges::KeyedToneHz[r] - hz) < 1.0 && now.KeyedShareSince(last_, r) >= LeastKeyedShare) heard_ = hz;
    }
  }
  // Checked after the keyed rates, so a plain tone replaces a keyed one in heard_.
  for (const double hz : tones) {
    for (std::size_t t = 0; t < edges::PlainToneCount; ++t) {
      if (std::fabs(edges::PlainToneHz[t] - hz) < 1.0 && now.ShareSince(last_, t) >= LeastShare) heard_ = hz;
    }
  }
  // Moved on even when nothing was heard: the next call then measures only from here.
  last_ = now;
  return heard_ != 0.0;
}

}  // namespace lumis
