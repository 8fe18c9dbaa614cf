#include "main/StationOptions.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "main/OptionValue.h"
#include "main/SubCommands.h"

namespace lumis::cli {

namespace {

// The gate's defaults. The receiver itself drops lines that show nothing
// of a picture (a false start's noise); of what is left, a real chart
// measured 28 or more down to 0 dB of white noise or in poor fading at
// 5 dB, still 14 at -3 dB, so the quality keeps only what is mostly
// noise out. The shortest charts have well over 20 rows.
constexpr int DefaultMinQuality = 10;
constexpr int DefaultMinRows = 20;

bool WholeNumber(const char* text, long low, long high, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < low || v > high) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

const char* const StationOptionsHelp =
    "\n"
    "A station that runs itself:\n"
    "  --schedule FILE       receive by the broadcast schedule FILE (one\n"
    "                        broadcast a line: HH:MM CARRIER_KHZ LPM/IOC STATION\n"
    "                        CHART TITLE, UTC), each slot at its line rate;\n"
    "                        pictures are named\n"
    "                        YYYYMMDDTHHMMZ_STATION_CHART.png, with a record\n"
    "                        (.json) beside each; SIGHUP reads FILE again\n"
    "  --early MIN           a slot opens MIN minutes before its broadcast [2]\n"
    "  --window MIN          and closes MIN minutes after it at the latest [30]\n"
    "  --listen              keep pictures outside the slots too, named\n"
    "                        YYYYMMDDTHHMMSSZ.png\n"
    "  --by-day              a folder YYYY-MM-DD in the picture directory for\n"
    "                        each day's pictures\n"
    "  --json                a record beside every picture, without a schedule\n"
    "                        too (the pictures then named YYYYMMDDTHHMMSSZ.png)\n"
    "  --min-quality Q       keep no picture whose quality (0..100) is below Q [10]\n"
    "  --min-rows N          keep no picture of fewer than N rows [20]\n"
    "  --rejected DIR        keep the pictures the gate refuses in DIR instead\n"
    "  --rig MODEL[:PORT]    tune the radio through Hamlib before each slot:\n"
    "                        upper sideband, the dial at the carrier less the\n"
    "                        offset (2:127.0.0.1:4532 for a running rigctld)\n"
    "  --dial-offset HZ      the dial below the carrier [1900]\n"
    "  --clock-start UTC     the time at the start of the input\n"
    "                        (YYYY-MM-DDTHH:MM[:SS]Z), so that a recording runs\n"
    "                        through a schedule as fast as it is read\n";

bool StationChoice::Active() const {
  return !Schedule.empty() || Listen || ByDay || Json || !Rejected.empty() || MinQuality || MinRows || Rig;
}

station::QualityGate StationChoice::Gate() const {
  station::QualityGate gate;
  gate.MinQuality = MinQuality.value_or(DefaultMinQuality);
  gate.MinRows = MinRows.value_or(DefaultMinRows);
  return gate;
}

OptionResult TakeStationOption(int argc, char** argv, int& i, StationChoice& choice, const char* command) {
  const std::string arg = argv[i];
  if (arg == "--listen" || arg == "--by-day" || arg == "--json") {
    (arg == "--listen" ? choice.Listen : arg == "--by-day" ? choice.ByDay : choice.Json) = true;
    return OptionResult::Taken;
  }
  const auto fail = [&](const std::string& message) {
    UsageError(command, message);
    return OptionResult::Failed;
  };
  static constexpr const char* Valued[] = {"--schedule", "--early",    "--window",      "--rejected",   "--min-quality",
                                           "--min-rows", "--rig",      "--dial-offset", "--clock-start"};
  for (const char* name : Valued) {
    bool missing = false;
    const char* value = OptionValue(name, argc, argv, i, missing);
    if (missing) return fail(std::string(name) + " needs a value");
    if (value == nullptr) continue;
    const std::string option = name;
    const std::string text = value;
    int number = 0;
    if (option == "--schedule") {
      if (text.empty()) return fail("--schedule needs a file");
      choice.Schedule = text;
    } else if (option == "--early") {
      if (!WholeNumber(value, 0, 120, number)) return fail("bad --early '" + text + "': minutes, 0..120");
      choice.Times.EarlyMinutes = number;
      choice.TimesGiven = true;
    } else if (option == "--window") {
      if (!WholeNumber(value, 1, 600, number)) return fail("bad --window '" + text + "': minutes, 1..600");
      choice.Times.WindowMinutes = number;
      choice.TimesGiven = true;
    } else if (option == "--rejected") {
      if (text.empty()) return fail("--rejected needs a directory");
      choice.Rejected = text;
    } else if (option == "--min-quality") {
      if (!WholeNumber(value, 0, 100, number)) return fail("bad --min-quality '" + text + "': 0..100");
      choice.MinQuality = number;
    } else if (option == "--min-rows") {
      if (!WholeNumber(value, 0, 100000, number)) return fail("bad --min-rows '" + text + "': a number of rows");
      choice.MinRows = number;
    } else if (option == "--rig") {
      rig::RigChoice rig;
      std::string error;
      if (!rig::ParseRigChoice(text, rig, error)) return fail(error);
      choice.Rig = rig;
    } else if (option == "--dial-offset") {
      char* end = nullptr;
      const double hz = std::strtod(value, &end);
      if (text.empty() || *end != '\0' || !std::isfinite(hz) || std::fabs(hz) > 100000)
        return fail("bad --dial-offset '" + text + "': Hz, -100000..100000");
      choice.DialOffsetHz = hz;
    } else {
      const std::optional<station::UtcSeconds> start = station::ParseUtc(text);
      if (!start) return fail("bad --clock-start '" + text + "': YYYY-MM-DDTHH:MM[:SS]Z, in UTC");
      choice.ClockStart = start;
    }
    return OptionResult::Taken;
  }
  return OptionResult::NotMine;
}

bool CheckStationChoice(const StationChoice& choice, const char* command) {
  const bool slots = !choice.Schedule.empty();
  if (!slots && (choice.Listen || choice.Rig || choice.TimesGiven)) {
    UsageError(command, std::string(choice.Listen ? "--listen" : choice.Rig ? "--rig" : "--early or --window") +
                            " needs --schedule");
    return false;
  }
  if (choice.ClockStart && !choice.Active()) {
    UsageError(command, "--clock-start is for a station's times: it needs --schedule or --json");
    return false;
  }
  return true;
}

}  // namespace lumis::cli
