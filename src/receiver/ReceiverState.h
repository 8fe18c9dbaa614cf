// The receiver's share of the program's single instances: the settings the
// working values come from (and the calibration stores its levels in), the
// working values, the picture choices, and the sampling. The program state
// hands them out.
#pragma once

#include "core/SettingsRecord.h"
#include "receiver/PictureChoices.h"
#include "signal/ReceiverParams.h"
#include "signal/ReceiverSampling.h"

namespace lumis {

struct ReceiverState {
  SettingsRecord& Settings;
  ReceiverParams& Receiver;
  PictureChoices& Pictures;
  ReceiverSampling& Sampling;
};

}  // namespace lumis
