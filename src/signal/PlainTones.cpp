#include "signal/PlainTones.h"

#include <cmath>

namespace lumis {

PlainToneLines::PlainToneLines(const edges::AudioInput* audio) : audio_(audio) {
  if (audio_ != nullptr) last_ = audio_->PlainTones();
}

bool PlainToneLines::LineEnd(std::initializer_list<double> tones, double keyed) {
  if (audio_ == nullptr) return false;
  const edges::ToneEnergies now = audio_->PlainTones();
  bool heard = std::fabs(keyed - edges::KeyedStopHz) < 1.0 && now.KeyedShareSince(last_) >= LeastKeyedShare;
  for (const double hz : tones) {
    for (std::size_t t = 0; t < edges::PlainToneCount; ++t) {
      if (std::fabs(edges::PlainToneHz[t] - hz) < 1.0 && now.ShareSince(last_, t) >= LeastShare) heard = true;
    }
  }
  last_ = now;
  return heard;
}

}  // namespace lumis
