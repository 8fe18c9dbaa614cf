/*
 * Lays the daily broadcasts out as dated slots around a moment and finds in them the slot that is
 * open and those to come. Each question builds the list afresh from the plan's own copy of the
 * broadcasts, so nothing is kept between calls and a changed schedule needs a new plan.
 */
#include "station/Slots.h"

#include <algorithm>

namespace lumis::station {

SlotPlan::SlotPlan(const std::vector<Broadcast>& broadcasts, SlotTimes times)
    : broadcasts_(broadcasts), times_(times) {}

std::vector<Slot> SlotPlan::Around(UtcSeconds now) const {
  std::vector<Slot> slots;
  if (broadcasts_.empty()) return slots;
  const UtcSeconds today = DayStart(now);
  // A window of up to a day either way reaches into the next day or the
  // one before.
  for (UtcSeconds day = today - SecondsPerDay; day <= today + 2 * SecondsPerDay; day += SecondsPerDay) {
    for (std::size_t i = 0; i < broadcasts_.size(); ++i) {
      Slot s;
      s.Index = i;
      // Minute 150 is day + 9000, or 02:30; with the default times the slot opens at 02:28 and
      // closes at 03:00.
      s.Time = day + broadcasts_[i].Minute * 60;
      s.Opens = s.Time - times_.EarlyMinutes * 60;
      s.Closes = s.Time + times_.WindowMinutes * 60;
      slots.push_back(s);
    }
  }
  // Must come before Yields is set, which looks only at the next neighbour: a slot closing at
  // 03:00 yields at 02:43 if the next opens then.
  std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.Opens < b.Opens; });
  for (std::size_t k = 0; k < slots.size(); ++k)
    slots[k].Yields = k + 1 < slots.size() ? std::min(slots[k].Closes, slots[k + 1].Opens) : slots[k].Closes;
  return slots;
}

std::optional<Slot> SlotPlan::At(UtcSeconds now) const {
  const std::vector<Slot> slots = Around(now);
  for (auto it = slots.rbegin(); it != slots.rend(); ++it)
    if (it->Opens <= now && now < it->Yields) return *it;
  return std::nullopt;
}

std::optional<Slot> SlotPlan::Next(UtcSeconds now) const {
  for (const Slot& s : Around(now))
    if (s.Opens > now) return s;
  return std::nullopt;
}

std::vector<Slot> SlotPlan::Coming(UtcSeconds now, std::size_t count) const {
  std::vector<Slot> coming;
  UtcSeconds from = now;
  if (const std::optional<Slot> open = At(now)) {
    coming.push_back(*open);
    from = open->Opens;
  }
  while (coming.size() < count) {
    const std::optional<Slot> next = Next(from);
    if (!next) break;
    coming.push_back(*next);
    // Next wants a strictly later opening, so going on from this one does not give the same slot
    // again.
    from = next->Opens;
  }
  return coming;
}

}  // namespace lumis::station
