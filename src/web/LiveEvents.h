// What the API says of the reception: /api/status as JSON, and the
// server-sent events of /api/events ("status", "rows", "picture").
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "web/LivePicture.h"

namespace lumis::web {

// state (waiting, phasing, receiving, stopped; "serving" when no
// reception runs), receiving, station, chart (of the slot open now), rows,
// level_db (the sound card's, dBFS RMS), tuning_hz (the picture's, once
// its phasing lines told it), next (the next scheduled broadcast, or
// null), schedule (the broadcasts to come, as ScheduleView gives them),
// palette, width.
nlohmann::json StatusJson(const std::optional<LiveView>& live, const nlohmann::json& coming);

// One event: "event: NAME\ndata: JSON\n\n".
std::string EventText(const char* name, const nlohmann::json& data);

// The changed rows: {"restart": bool, "rows": [[index, base64], ...]}, each
// row its 640 levels packed two to a byte, the left one high.
nlohmann::json RowsJson(const LiveView& live);
std::string Base64(const std::uint8_t* bytes, std::size_t count);

}  // namespace lumis::web
