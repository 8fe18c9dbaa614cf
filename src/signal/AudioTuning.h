// How a capture tunes an audio input's squarer to the signal it expects:
// the band from a little below black to a little above white (the keyed
// start and stop tones lie between the two), and the post-detection
// low-pass matched to the time one picture sample takes.
#pragma once

#include "platform/edges/Squarer.h"
#include "signal/ReceiverParams.h"

namespace lumis {

edges::SquarerTuning SquarerTuningFor(const ReceiverParams& params);

}  // namespace lumis
