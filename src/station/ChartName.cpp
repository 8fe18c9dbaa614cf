/*
 * Builds the names of pictures and day folders from UTC times, with station and chart titles made
 * fit for a file name.
 */
#include "station/ChartName.h"

namespace lumis::station {

std::string NamePart(std::string_view text) {
  std::string part(text);
  for (char& c : part) {
    // Works byte by byte, so the length stays: "Surface analysis" gives "Surface-analysis", and a
    // two-byte UTF-8 letter gives "--".
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.';
    if (!kept) c = '-';
  }
  return part;
}

std::string SlotStamp(UtcSeconds broadcast, std::string_view station, std::string_view chart) {
  return UtcText(broadcast, "YMDThmZ") + "_" + NamePart(station) + "_" + NamePart(chart);
}

std::string LooseStamp(UtcSeconds start) { return UtcText(start, "YMDThmsZ"); }

std::string DayFolder(UtcSeconds moment) { return UtcText(moment, "Y-M-D"); }

}  // namespace lumis::station
