#include "station/ChartName.h"

#include <cstdio>

namespace lumis::station {

std::string NamePart(std::string_view text) {
  std::string part(text);
  for (char& c : part) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.';
    if (!kept) c = '-';
  }
  return part;
}

std::string SlotStamp(UtcSeconds broadcast, std::string_view station, std::string_view chart) {
  const UtcFields f = FieldsOf(broadcast);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02dZ", f.Year, f.Month, f.Day, f.Hour, f.Minute);
  return std::string(stamp) + "_" + NamePart(station) + "_" + NamePart(chart);
}

std::string LooseStamp(UtcSeconds start) {
  const UtcFields f = FieldsOf(start);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02dZ", f.Year, f.Month, f.Day, f.Hour, f.Minute,
                f.Second);
  return stamp;
}

std::string DayFolder(UtcSeconds moment) {
  const UtcFields f = FieldsOf(moment);
  char folder[64];
  std::snprintf(folder, sizeof folder, "%04d-%02d-%02d", f.Year, f.Month, f.Day);
  return folder;
}

}  // namespace lumis::station
