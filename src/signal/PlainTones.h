// Plain start and stop tones, line by line: from an input that hears the
// receiver's audio, the share of the audio since the last line end that
// one of the tones filled. (The serial interface shows DSR only and hears
// keyed tones alone.)
#pragma once

#include <initializer_list>

#include "platform/edges/AudioInput.h"
#include "platform/edges/FaxTones.h"

namespace lumis {

// The start tones of the two index-of-cooperation services, plain or
// keyed.
inline constexpr std::initializer_list<double> PlainStartTones = {edges::StartToneIoc576Hz, edges::StartToneIoc288Hz};

class PlainToneLines {
 public:
  // A tone heard fills at least this share of a line's audio.
  static constexpr double LeastShare = 0.5;

  explicit PlainToneLines(const edges::AudioInput* audio);

  // The stop tone keyed between black and white fills at least this share
  // of the measured frequency's swing over a line.
  static constexpr double LeastKeyedShare = 0.4;

  // At a line end: one of the tones filled the audio since the last look,
  // or the keying at one of the rates `keyed` (those of KeyedToneHz) filled
  // the frequency's swing.
  bool LineEnd(std::initializer_list<double> tones, std::initializer_list<double> keyed = {});
  // The tone (or keying rate) the last LineEnd heard; 0 when none.
  double Heard() const { return heard_; }

 private:
  const edges::AudioInput* audio_;
  edges::ToneEnergies last_;
  double heard_ = 0.0;
};

}  // namespace lumis
