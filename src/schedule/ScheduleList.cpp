#include "schedule/ScheduleList.h"

namespace lumis {

int CompareScheduleEntries(const ScheduleEntry& a, const ScheduleEntry& b) {
  const auto difference = static_cast<std::int32_t>(a.Packed - b.Packed);  // intended 32-bit wrap
  return difference == 0 ? 0 : (difference > 0 ? 1 : -1);
}

ScheduleList MakeScheduleList() { return ScheduleList(5, 5, CompareScheduleEntries); }

}  // namespace lumis
