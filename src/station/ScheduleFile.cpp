/*
 * Reads a schedule file into broadcasts, gathering an error text for each line it cannot take.
 * ReadSchedule fetches the whole file and hands it to ParseSchedule, which cuts it into lines and
 * lets ParseBroadcast check the fields from left to right, stopping at a line's first fault.
 * Failures come back in Schedule::Errors, so a caller looks there before it uses the broadcasts.
 */
#include "station/ScheduleFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumis::station {

namespace {

// The highest carrier taken: above every fax service, satellites included.
constexpr double HighestCarrierKhz = 10'000'000.0;

// The words are views into the line, not copies, and hold only as long as its text does.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The whole text must be the number: "12x" stops from_chars before the end and is refused.
bool WholeNumber(std::string_view text, int& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// HH:MM or HHMM.
bool ParseTime(std::string_view text, int& minute) {
  int hours = 0, minutes = 0;
  if (text.size() == 5 && text[2] == ':') {
    if (!WholeNumber(text.substr(0, 2), hours) || !WholeNumber(text.substr(3, 2), minutes)) return false;
  } else if (text.size() == 4) {
    if (!WholeNumber(text.substr(0, 2), hours) || !WholeNumber(text.substr(2, 2), minutes)) return false;
  } else {
    return false;
  }
  // from_chars takes a minus sign, so "-1:30" gets this far as -1 hours, which the upper limits
  // below would let through.
  for (const char c : text)
    if (c != ':' && (c < '0' || c > '9')) return false;
  if (hours > 23 || minutes > 59) return false;
  // "02:30" gives 2 * 60 + 30 = 150.
  minute = hours * 60 + minutes;
  return true;
}

// Only digits and dots are let through to strtod, which would otherwise also take "1e3", "inf" or
// a sign. A second dot is caught after it: "1.2.3" stops at the later dot, so *end is not the
// terminator.
bool ParseCarrier(std::string_view text, double& khz) {
  for (const char c : text)
    if (c != '.' && (c < '0' || c > '9')) return false;
  // strtod needs a terminated string, which a view into the line is not.
  const std::string copy(text);
  char* end = nullptr;
  khz = std::strtod(copy.c_str(), &end);
  return !copy.empty() && *end == '\0' && std::isfinite(khz) && khz > 0 && khz <= HighestCarrierKhz;
}

// Parses one line that holds a broadcast; an error text, empty when good.
std::string ParseBroadcast(std::string_view line, Broadcast& b) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() < 5)
    return "expected HH:MM CARRIER_KHZ LPM/IOC STATION CHART TITLE, found " + std::to_string(words.size()) +
           " field" + (words.size() == 1 ? "" : "s");
  if (!ParseTime(words[0], b.Minute)) return "bad time '" + std::string(words[0]) + "' (HH:MM or HHMM, UTC)";
  if (!ParseCarrier(words[1], b.CarrierKhz))
    return "bad carrier '" + std::string(words[1]) + "' (kHz, e.g. 8682.0)";
  const std::string_view mode = words[2];
  const std::size_t slash = mode.find('/');
  // Any whole numbers pass here, negative ones too; the known rates and indices are checked next.
  if (slash == std::string_view::npos || !WholeNumber(mode.substr(0, slash), b.Lpm) ||
      !WholeNumber(mode.substr(slash + 1), b.Ioc))
    return "bad LPM/IOC '" + std::string(mode) + "' (e.g. 120/576)";
  if (!KnownLpm(b.Lpm)) return "unknown line rate " + std::to_string(b.Lpm) + " (60, 90, 100, 120, 180 or 240)";
  if (!KnownIoc(b.Ioc)) return "unknown IOC " + std::to_string(b.Ioc) + " (288 or 576)";
  b.Station = std::string(words[3]);
  b.Chart.clear();
  for (std::size_t i = 4; i < words.size(); ++i) {
    if (!b.Chart.empty()) b.Chart += ' ';
    b.Chart += words[i];
  }
  return {};
}

}  // namespace

bool KnownLpm(int lpm) {
  return lpm == 60 || lpm == 90 || lpm == 100 || lpm == 120 || lpm == 180 || lpm == 240;
}

bool KnownIoc(int ioc) { return ioc == 288 || ioc == 576; }

Schedule ParseSchedule(std::string_view text) {
  Schedule schedule;
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // The last line may lack its newline; it then runs to the end of the text, and the step past
    // it ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Counted before blank and comment lines are skipped, so that the number is the one an editor
    // shows.
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // Left in place, the '\r' of a CR LF ending would stick to the title's last word, and would
    // make a blank line look like one field.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Words(line).empty()) continue;
    Broadcast b;
    b.Line = number;
    const std::string error = ParseBroadcast(line, b);
    if (!error.empty()) {
      schedule.Errors.push_back("line " + std::to_string(number) + ": " + error);
      // Goes on after a bad line, so that one reading reports them all.
      continue;
    }
    // One radio takes one broadcast at a time.
    for (const Broadcast& earlier : schedule.Broadcasts) {
      // The first line found with that minute is the one named, and the search stops there, giving
      // one error however many share it. The broadcast is still added below, so later lines are
      // compared with it too.
      if (earlier.Minute == b.Minute) {
        schedule.Errors.push_back("line " + std::to_string(number) + ": " + ClockText(b.Minute) +
                                  " is taken by line " + std::to_string(earlier.Line));
        break;
      }
    }
    schedule.Broadcasts.push_back(std::move(b));
  }
  // A text of nothing but comments is an error as well, so a schedule without errors holds at
  // least one broadcast.
  if (schedule.Errors.empty() && schedule.Broadcasts.empty()) schedule.Errors.push_back("no broadcast in it");
  return schedule;
}

Schedule ReadSchedule(const std::string& path) {
  std::error_code ignored;
  // On Linux a directory can be opened like a file and fails only when read, so it is told apart
  // first. A path that does not exist is no directory and is reported by the open below.
  if (std::filesystem::is_directory(path, ignored)) {
    Schedule failed;
    failed.Errors.push_back("cannot read '" + path + "': it is a directory");
    return failed;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Schedule failed;
    failed.Errors.push_back("cannot read '" + path + "': " + std::strerror(errno));
    return failed;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    Schedule failed;
    failed.Errors.push_back("cannot read '" + path + "'");
    return failed;
  }
  return ParseSchedule(text.str());
}

std::string ClockText(int minute) {
  char text[8];
  // Minute 150 gives 150 / 60 = 2 and 150 % 60 = 30, so "0230".
  std::snprintf(text, sizeof text, "%02d%02d", minute / 60 % 24, minute % 60);
  return text;
}

}  // namespace lumis::station
