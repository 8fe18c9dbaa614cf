// The page's style sheet and script, built into the program from
// src/web/assets/ (a boat has no internet: nothing is fetched from
// elsewhere).
#pragma once

#include <string_view>

namespace lumis::web {

extern const std::string_view PageStyle;
extern const std::string_view PageScript;

}  // namespace lumis::web
