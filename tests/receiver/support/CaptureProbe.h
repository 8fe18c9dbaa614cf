// The tests' way into a capture's state: a pan key's test starts from a
// given offset rather than panning there first.
#pragma once

#include <cstdint>

#include "receiver/CaptureSession.h"

namespace lumis {

struct CaptureProbe {
  static void SetPanOffset(CaptureSession& s, std::int16_t offset) { s.state_.PanOffset = offset; }
};

}  // namespace lumis
