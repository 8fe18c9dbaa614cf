// The page at "/": the gallery, newest first, readable without JavaScript
// (a plain list of pictures with their records, a filter form that asks
// the server); the page's script adds the live parts.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "web/LivePicture.h"

namespace lumis::web {

struct GalleryFilter {
  std::string Station, Chart;  // empty: any
};

// `entries` as the API lists them; `live` when a reception runs; `coming`
// the broadcasts to come, as ScheduleView gives them.
std::string GalleryPage(const nlohmann::json& entries, const GalleryFilter& filter, const std::optional<LiveView>& live,
                        const nlohmann::json& coming);

// "on the air" for an open slot, else "in 45 s", "in 12 min", "in 3 h 05 min".
std::string CountdownText(std::int64_t seconds, bool open);

// Text safe inside HTML and its quoted attributes.
std::string HtmlEscaped(const std::string& text);

// What the gallery shows of an entry.
std::string EntryText(const nlohmann::json& entry, const char* field);
// The moment it shows: the start, else the end; as "2027-01-04 14:06 UTC".
std::string EntryTime(const nlohmann::json& entry);

}  // namespace lumis::web
