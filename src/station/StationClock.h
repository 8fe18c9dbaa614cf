// The time a station runs by: the host's clock, or for a recording the
// moment it began plus how far it has been read, so that a day's
// recording runs through its schedule as fast as it can be read with the
// same slots as live.
#pragma once

#include <functional>

#include "platform/host/Clock.h"
#include "station/UtcTime.h"

namespace lumis::station {

class StationClock {
 public:
  virtual ~StationClock() = default;
  // Seconds since 1970, UTC.
  virtual double Utc() const = 0;
  // Seconds of a clock that never jumps; the two drift apart only when
  // the host's clock is set.
  virtual double Steady() const = 0;
};

class SystemStationClock final : public StationClock {
 public:
  double Utc() const override;
  double Steady() const override;
};

// Also the receiver's clock (host::Clock), in UTC.
class InputClock final : public StationClock, public host::Clock {
 public:
  // `position`: the seconds of input read so far.
  InputClock(UtcSeconds start, std::function<double()> position) : start_(start), position_(std::move(position)) {}
  double Utc() const override { return static_cast<double>(start_) + position_(); }
  double Steady() const override { return Utc(); }
  host::DateTime Now() const override;

 private:
  UtcSeconds start_;
  std::function<double()> position_;
};

}  // namespace lumis::station
