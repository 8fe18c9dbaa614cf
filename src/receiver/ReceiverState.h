// The receiver's share of the program's single instances: the settings the
// working values come from (and the calibration stores its levels in), the
// working values, and the sampling. The program state hands them out.
#pragma once

#include "core/SettingsRecord.h"
#include "signal/ReceiverParams.h"
#include "signal/ReceiverSampling.h"

namespace lumis {

struct ReceiverState {
  SettingsRecord& Settings;
  ReceiverParams& Receiver;
  ReceiverSampling& Sampling;
};

}  // namespace lumis
