// The one-line hint the status line shows for a help context.
#pragma once

#include <cstdint>
#include <string>

namespace lumis {

// Empty for a context without a hint.
std::string HintText(std::uint16_t helpContext);

}  // namespace lumis
