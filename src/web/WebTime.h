// The HTTP date of the caching headers. (ISO moments for the records and
// the API are the station's: station::IsoText.)
#pragma once

#include <cstdint>
#include <string>

namespace lumis::web {

// "Mon, 04 Jan 2027 14:06:26 GMT"
std::string HttpDate(std::int64_t seconds);

}  // namespace lumis::web
