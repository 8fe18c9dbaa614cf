// Edges from a frequency function: the squared copy of a tone whose
// frequency (Hz, as a function of seconds since the start) the caller gives.
// DSR is active in the first half of every cycle. Pulled on demand and
// exactly repeatable; a frequency of 0 or less is silence.
#pragma once

#include <functional>

#include "platform/edges/EdgeSource.h"
#include "platform/edges/EdgeStamper.h"

namespace lumis::edges {

class SyntheticSource final : public EdgeSource {
 public:
  using Frequency = std::function<double(double seconds)>;

  // The signal lasts `seconds` (for ever when 0 or less).
  explicit SyntheticSource(Frequency hz, double seconds = 0.0);

  std::uint32_t ProbeChanges(std::uint8_t port) override;
  bool Start(std::uint8_t port, EdgeMode mode, EdgeSink& sink) override;
  bool Pull() override;
  void Stop() override;
  double InputSeconds() const override;

 private:
  // Integrates the phase from the current step over `span` seconds, calling
  // onChange(seconds, active) at each half cycle.
  template <class OnChange>
  void Advance(double span, OnChange&& onChange);

  Frequency hz_;
  double length_;
  std::uint64_t step_ = 0;  // integration steps since the signal began
  double phase_ = 0.0;  // in half cycles
  double startTime_ = 0.0;
  EdgeStamper stamper_;
};

}  // namespace lumis::edges
