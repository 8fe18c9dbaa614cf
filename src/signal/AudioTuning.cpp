#include "signal/AudioTuning.h"

#include <algorithm>
#include <cmath>

namespace lumis {

namespace {

// How far the band reaches beyond black and white: room for levels set a
// little off and for the sidebands of a keyed tone.
constexpr double BandMarginHz = 300.0;
constexpr double LowestBandHz = 100.0;

}  // namespace

edges::SquarerTuning SquarerTuningFor(const ReceiverParams& params) {
  const double black = TrueHzOfLevel(params.BlackLevel), white = TrueHzOfLevel(params.WhiteLevel);
  edges::SquarerTuning tuning;
  tuning.LowHz = std::max(LowestBandHz, std::min(black, white) - BandMarginHz);
  tuning.HighHz = std::max(black, white) + BandMarginHz;
  // The changes of a tone between black and white in the time of one
  // picture sample.
  const double changesPerSample = (black + white) / SampleRate(params.LinesPerMinute);
  tuning.SmoothChanges = std::max(1, static_cast<int>(std::lround(changesPerSample)));
  return tuning;
}

}  // namespace lumis
