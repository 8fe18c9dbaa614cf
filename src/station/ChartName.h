// The names a station gives its pictures: what the chart is and when it
// was broadcast, so that a folder of them reads as a list of charts.
#pragma once

#include <string>
#include <string_view>

#include "station/UtcTime.h"

namespace lumis::station {

// The part of a name as it is, but anything other than a letter, a digit,
// '-', '_' or '.' turned into '-' (so that no title reaches another
// folder or needs quoting).
std::string NamePart(std::string_view text);

// "20270104T0230Z_NMF_Surface-analysis": a scheduled broadcast's picture,
// by the broadcast's time.
std::string SlotStamp(UtcSeconds broadcast, std::string_view station, std::string_view chart);
// "20270104T023512Z": a picture outside any slot, by its start.
std::string LooseStamp(UtcSeconds start);
// "2027-01-04": the folder of a day's pictures.
std::string DayFolder(UtcSeconds moment);

}  // namespace lumis::station
