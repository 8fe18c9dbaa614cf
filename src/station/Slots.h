// The slots of a schedule: each broadcast, every day, is awaited from a few
// minutes before its time until its picture ends or a timeout passes.
#pragma once

#include <optional>
#include <vector>

#include "station/ScheduleFile.h"
#include "station/UtcTime.h"

namespace lumis::station {

struct SlotTimes {
  int EarlyMinutes = 2;    // opens this long before the broadcast's time
  int WindowMinutes = 30;  // closes this long after it, at the latest
};

struct Slot {
  std::size_t Index = 0;   // of the broadcast in the schedule
  UtcSeconds Time = 0;     // the broadcast's time on its day
  UtcSeconds Opens = 0;
  // The timeout; the slot also gives way to the next one opening before
  // it (Yields), unless its picture is still coming in.
  UtcSeconds Closes = 0;
  UtcSeconds Yields = 0;

  // No two broadcasts share a minute, so the time tells a slot, whatever
  // schedule (read again) it came from.
  friend bool operator==(const Slot& a, const Slot& b) { return a.Time == b.Time; }
};

class SlotPlan {
 public:
  SlotPlan(const std::vector<Broadcast>& broadcasts, SlotTimes times);

  // The slot awaited at `now` (opened, neither closed nor given way), if
  // any; of two, the one opened last.
  std::optional<Slot> At(UtcSeconds now) const;
  // The first slot that opens after `now`; nullopt for an empty schedule.
  std::optional<Slot> Next(UtcSeconds now) const;
  // The next `count` slots awaited at or after `now`, the open one first.
  std::vector<Slot> Coming(UtcSeconds now, std::size_t count) const;

 private:
  // Every slot whose broadcast falls on the days around `now`, by opening.
  std::vector<Slot> Around(UtcSeconds now) const;

  std::vector<Broadcast> broadcasts_;
  SlotTimes times_;
};

}  // namespace lumis::station
