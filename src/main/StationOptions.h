// The options of a station that runs itself (lumis receive): the broadcast
// schedule and its slots, the radio, the names, the records and the
// quality gate, and the clock of a recording.
#pragma once

#include <optional>
#include <string>

#include "main/InputOptions.h"
#include "platform/rig/Rig.h"
#include "station/QualityGate.h"
#include "station/Slots.h"
#include "station/UtcTime.h"

namespace lumis::cli {

struct StationChoice {
  std::string Schedule;  // empty: none
  station::SlotTimes Times;
  bool TimesGiven = false;  // --early or --window
  bool Listen = false;
  bool ByDay = false;
  bool Json = false;     // records beside the pictures, without a schedule too
  std::string Rejected;  // empty: pictures the gate refuses are not kept
  std::optional<int> MinQuality, MinRows;
  std::optional<rig::RigChoice> Rig;
  double DialOffsetHz = 1900;
  std::optional<station::UtcSeconds> ClockStart;

  // A station is run: one of the options that need one was given.
  bool Active() const;
  // The gate as asked, or the defaults (which keep every real chart and
  // drop a false start's noise).
  station::QualityGate Gate() const;
};

// Looks at argv[i] (and takes its value, moving i on); Failed after a
// message naming `command`.
OptionResult TakeStationOption(int argc, char** argv, int& i, StationChoice& choice, const char* command);

// After the whole command line: options that need another one; false
// after a message.
bool CheckStationChoice(const StationChoice& choice, const char* command);

// The options' lines for --help.
extern const char* const StationOptionsHelp;

}  // namespace lumis::cli
