// lumis schedule: checks a broadcast schedule before a station is left
// running with it, and shows what comes next.
#include "main/ScheduleCommand.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "main/OptionValue.h"
#include "main/SubCommands.h"
#include "station/ScheduleFile.h"
#include "station/Slots.h"
#include "station/StationClock.h"
#include "station/UtcTime.h"

namespace lumis::cli {

namespace {

constexpr const char* Command = "schedule";

constexpr const char* Usage =
    "Usage: lumis schedule [OPTIONS] FILE\n"
    "Reads the broadcast schedule FILE as lumis receive does with it, and\n"
    "prints the next broadcasts: how long until each, its time (UTC), station,\n"
    "carrier, line rate and IOC, and chart. A bad line is reported with its\n"
    "number.\n"
    "\n"
    "  --count N             the next N broadcasts [each broadcast once]\n"
    "  --now UTC             count from YYYY-MM-DDTHH:MM[:SS]Z instead of now\n"
    "\n"
    "Exit status: 0 for a good schedule, 1 for a file that cannot be read or\n"
    "has bad lines, 2 for a wrong command line.\n";

std::string Countdown(station::UtcSeconds seconds) {
  char text[64];
  if (seconds <= 0) return "now";
  std::snprintf(text, sizeof text, "in %lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace

int ScheduleMain(int argc, char** argv) {
  std::string file;
  long count = 0;  // 0: each broadcast once
  std::optional<station::UtcSeconds> now;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    }
    bool missing = false;
    if (const char* value = OptionValue("--count", argc, argv, i, missing)) {
      char* end = nullptr;
      count = std::strtol(value, &end, 10);
      if (*value == '\0' || *end != '\0' || count < 1 || count > 1000)
        return UsageError(Command, "bad --count '" + std::string(value) + "': 1..1000");
      continue;
    }
    if (const char* value = OptionValue("--now", argc, argv, i, missing)) {
      now = station::ParseUtc(value);
      if (!now) return UsageError(Command, "bad --now '" + std::string(value) + "': YYYY-MM-DDTHH:MM[:SS]Z");
      continue;
    }
    if (missing) return UsageError(Command, arg + " needs a value");
    if (arg.starts_with("--")) return UsageError(Command, "unknown option '" + arg + "'");
    if (!file.empty()) return UsageError(Command, "one schedule file only");
    file = arg;
  }
  if (file.empty()) return UsageError(Command, "needs a schedule file");

  const station::Schedule schedule = station::ReadSchedule(file);
  if (!schedule.Errors.empty()) {
    for (const std::string& error : schedule.Errors) std::fprintf(stderr, "lumis schedule: %s: %s\n", file.c_str(), error.c_str());
    return ExitFailure;
  }
  const station::UtcSeconds from =
      now ? *now : static_cast<station::UtcSeconds>(std::floor(station::SystemStationClock().Utc()));
  // The broadcasts by their own times: early and window do not matter here.
  const station::SlotPlan plan(schedule.Broadcasts, station::SlotTimes{0, 1});
  const std::size_t n = schedule.Broadcasts.size();
  std::printf("%s: %zu broadcast%s; now %s UTC\n", file.c_str(), n, n == 1 ? "" : "s",
              station::LogText(from).c_str());
  const std::size_t shown = count > 0 ? static_cast<std::size_t>(count) : n;
  for (const station::Slot& slot : plan.Coming(from, shown)) {
    const station::Broadcast& b = schedule.Broadcasts[slot.Index];
    std::printf("  %-12s %s  %-8s %10.1f kHz  %3d/%d  %s\n", Countdown(slot.Time - from).c_str(),
                station::LogText(slot.Time).substr(0, 16).c_str(), b.Station.c_str(), b.CarrierKhz, b.Lpm, b.Ioc,
                b.Chart.c_str());
  }
  return 0;
}

}  // namespace lumis::cli
