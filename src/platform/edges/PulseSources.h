// The sound server's capture sources through libpulse, opened at run time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dynamic/PulseLibrary.h"
#include "platform/edges/CaptureDevices.h"

namespace lumis::edges {

struct PulseSources {
  std::vector<CaptureDevice> Sources;
  std::string DefaultSource;  // the server's default capture source
};

// The sources, or nothing when no server answers (within a second or two).
std::optional<PulseSources> ListPulseSources(const dynamic::PulseLibrary& pulse);

}  // namespace lumis::edges
