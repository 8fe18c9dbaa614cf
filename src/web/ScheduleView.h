// The broadcasts to come, for the page and the API: from the schedule file
// a station uses, read again whenever the file changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "station/ScheduleFile.h"
#include "station/Slots.h"
#include "station/UtcTime.h"

namespace lumis::web {

class ScheduleView {
 public:
  ScheduleView(std::string path, station::SlotTimes times) : path_(std::move(path)), times_(times) {}

  // The next `count` broadcasts at or after `now`, the one whose slot is
  // open first: {utc, in_seconds, open, station, chart, carrier_khz, lpm,
  // ioc} each. Empty when the file cannot be read or has bad lines.
  nlohmann::json Coming(station::UtcSeconds now, std::size_t count);

 private:
  const std::string path_;
  const station::SlotTimes times_;
  std::mutex mutex_;
  std::filesystem::file_time_type read_{};
  station::Schedule schedule_;
};

}  // namespace lumis::web
