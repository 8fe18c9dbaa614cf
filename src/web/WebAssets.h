// The page's style sheet and script, built into the program from
// src/web/assets/, and its icon, the program's own from dist/ (a boat has
// no internet: nothing is fetched from elsewhere).
#pragma once

#include <string_view>

namespace lumis::web {

extern const std::string_view PageStyle;
extern const std::string_view PageScript;
extern const std::string_view PageIcon;

}  // namespace lumis::web
