// Waiting, line by line, for the tone the correlator is set to, or for one
// of a set of keys.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "signal/ReceiverSampling.h"
#include "signal/SteadyLines.h"

namespace lumis {

// The keyboard as the wait looks at it between lines: the character of a
// waiting key (an extended key gives 0, then its scan code on the next
// look), or -1 when none is waiting.
using WaitingKeyReader = std::function<int()>;

// 0 when the tone was detected, else the accepted key, upper-cased. Other
// keys are read and ignored. Also 0 when the input ended (see InputEnded).
// An input that hears the receiver's audio also ends the wait on a line
// filled with one of `plainTones` sent as a plain audio tone (and says so
// in *plainHeard).
// `keyedTones` are heard in the audio's frequency too, keyed (the
// correlator follows only tones below half the line's sample rate), and
// *heardHz says which tone ended the wait (0 when none did).
// With `steady`, lines that agree with each other for long enough end the
// wait too (steady->Found()): a picture already under way.
std::uint8_t WaitForTone(ReceiverSampling& sampling, std::initializer_list<std::uint8_t> keys,
                         const WaitingKeyReader& readKey, std::initializer_list<double> plainTones = {},
                         bool* plainHeard = nullptr, std::initializer_list<double> keyedTones = {},
                         double* heardHz = nullptr, SteadyLines* steady = nullptr);

}  // namespace lumis
