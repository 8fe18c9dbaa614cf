/*
 * Runs the reception a whole line at a time until a tone, a run of steady lines, an accepted key
 * or the end of the input stops it. The samples of a line feed the correlator and, if given, the
 * steady-line check; the verdicts are asked for only at the line's end.
 */
#include "signal/ToneWait.h"

#include <algorithm>

#include "core/UpperCaseKey.h"
#include "signal/PlainTones.h"

namespace lumis {

std::uint8_t WaitForTone(ReceiverSampling& sampling, std::initializer_list<std::uint8_t> keys,
                         const WaitingKeyReader& readKey, std::initializer_list<double> plainTones,
                         bool* plainHeard, std::initializer_list<double> keyedTones, double* heardHz,
                         SteadyLines* steady) {
  const auto accepted = [&](std::uint8_t k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };
  PlainToneLines plain(plainTones.size() + keyedTones.size() > 0 ? sampling.Audio() : nullptr);
  std::uint8_t key = 0;
  if (heardHz != nullptr) *heardHz = 0.0;
  sampling.ClearToneSums();
  for (;;) {
    for (std::uint16_t i = 0; i < SamplesPerLine; ++i) {
      const std::uint16_t hz = sampling.NextSample();
      if (steady != nullptr) steady->Take(hz);
    }
    // Without a reader no key is ever waiting; otherwise one look is made per line.
    if (const int c = readKey ? readKey() : -1; c >= 0) key = UpperCaseKey(static_cast<std::uint8_t>(c));
    const bool keyed = sampling.LineToneKeyed();
    // Both are looked at every line, so that each starts afresh at the
    // next.
    const bool audioTone = plain.LineEnd(plainTones, keyedTones);
    const bool plainTone =
        !keyed && audioTone && std::find(plainTones.begin(), plainTones.end(), plain.Heard()) != plainTones.end();
    if (plainHeard != nullptr) *plainHeard = plainTone;
    if (heardHz != nullptr) *heardHz = keyed ? sampling.ToneHz() : audioTone ? plain.Heard() : 0.0;
    // LineEnd is called before the tone tests, so that && cannot skip it and leave this line's
    // samples to run into the next.
    const bool picture = steady != nullptr && steady->LineEnd() && !keyed && !audioTone;
    if (keyed || audioTone || picture || accepted(key) || sampling.InputEnded()) break;
  }
  // An accepted key read on the line that heard a tone is still returned, while *heardHz names the
  // tone.
  return accepted(key) ? key : 0;
}

}  // namespace lumis
