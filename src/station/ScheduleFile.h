// A station's broadcast schedule: a plain text file, one broadcast a line,
//   HH:MM  CARRIER_KHZ  LPM/IOC  STATION  CHART TITLE...
// in UTC ("0230" may stand for "02:30"), every day; a '#' starts a comment
// and blank lines are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumis::station {

struct Broadcast {
  int Minute = 0;          // of the UTC day, 0..1439
  double CarrierKhz = 0;   // the carrier as the station publishes it
  int Lpm = 120, Ioc = 576;
  std::string Station;     // one word
  std::string Chart;       // the rest of the line, spaces kept as single ones
  int Line = 0;            // in the file, for messages
};

struct Schedule {
  std::vector<Broadcast> Broadcasts;  // in the file's order
  // "line N: what is wrong", one for each bad line; a schedule with any is
  // not used at all.
  std::vector<std::string> Errors;
};

// The line rates and indices of cooperation the receiver takes.
bool KnownLpm(int lpm);
bool KnownIoc(int ioc);

Schedule ParseSchedule(std::string_view text);

// The file read and parsed; a file that cannot be read gives one error
// naming it and why.
Schedule ReadSchedule(const std::string& path);

// "0230" for a minute of the day.
std::string ClockText(int minute);

}  // namespace lumis::station
