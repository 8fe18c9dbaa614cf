// Moments as the web view writes them: ISO 8601 in UTC for the records
// and the API, the HTTP date for the caching headers.
#pragma once

#include <cstdint>
#include <string>

namespace lumis::web {

// "2027-01-04T14:06:26Z"
std::string IsoUtc(std::int64_t seconds);
// "Mon, 04 Jan 2027 14:06:26 GMT"
std::string HttpDate(std::int64_t seconds);

}  // namespace lumis::web
