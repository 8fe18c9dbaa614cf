// The tests' view of the sampling's and the tone correlator's parts, which
// the program reaches only through their faces: a test can feed the ring
// or the resampler directly and read what a run set up.
#pragma once

#include <cstdint>

#include "signal/ReceiverSampling.h"
#include "signal/ToneCorrelator.h"

namespace lumis {

struct SamplingProbe {
  static SampleRing& Ring(ReceiverSampling& s) { return s.ring_; }
  static EdgeResampler& Resampler(ReceiverSampling& s) { return s.resampler_; }
  static ToneCorrelator& Tone(ReceiverSampling& s) { return s.tone_; }
  static const PhasingDetector& Phasing(const ReceiverSampling& s) { return s.phasing_; }
  static SamplePeriodParts Period(const ReceiverSampling& s) { return s.period_; }
  static std::uint32_t FrequencyNumerator(const ReceiverSampling& s) { return s.frequencyNumerator_; }
  static std::uint8_t EdgeMask(const ReceiverSampling& s) { return s.edgeMask_; }
};

struct ToneCorrelatorProbe {
  static std::uint16_t Step(const ToneCorrelator& t) { return t.step_; }
  static std::uint16_t& Phase(ToneCorrelator& t) { return t.phase_; }
  static std::int8_t Reference(const ToneCorrelator& t) { return t.reference_; }
  static std::int16_t& Sum(ToneCorrelator& t) { return t.sum_; }
  static std::int16_t QuadratureSum(const ToneCorrelator& t) { return t.quadratureSum_; }
};

}  // namespace lumis
