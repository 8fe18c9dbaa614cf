/*
 * Lists the broadcasts to come from a schedule kept in memory and refreshed when its file's time
 * changes. The lock is held for the whole call, since callers share that schedule.
 */
#include "web/ScheduleView.h"

#include "station/UtcTime.h"

namespace lumis::web {

nlohmann::json ScheduleView::Coming(station::UtcSeconds now, std::size_t count) {
  const std::lock_guard lock(mutex_);
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path_, error);
  // Any different time counts, an older one too, as when a former file is put back.
  if (!error && written != read_) {
    schedule_ = station::ReadSchedule(path_);
    read_ = written;
  }
  nlohmann::json coming = nlohmann::json::array();
  // A schedule with errors yields nothing until its file changes again.
  if (error || !schedule_.Errors.empty()) return coming;
  const station::SlotPlan plan(schedule_.Broadcasts, times_);
  const std::optional<station::Slot> open = plan.At(now);
  for (const station::Slot& slot : plan.Coming(now, count)) {
    const station::Broadcast& b = schedule_.Broadcasts[slot.Index];
    coming.push_back({{"utc", station::IsoText(slot.Time)},
                      {"in_seconds", slot.Time - now},
                      {"open", open && *open == slot},
                      {"station", b.Station},
                      {"chart", b.Chart},
                      {"carrier_khz", b.CarrierKhz},
                      {"lpm", b.Lpm},
                      {"ioc", b.Ioc}});
  }
  return coming;
}

}  // namespace lumis::web
