// The pan screen after a capture: the user shifts the picture sideways
// until its lines start at the right place, then saves it, captures again
// or gives up.
#pragma once

#include <cstdint>
#include <string_view>

#include "display/GraphicsLayer.h"

namespace lumis {

// The arrow is character 1Dh of the PC character set.
inline constexpr std::string_view PanBarText =
    "Pan Menu : ~F10~ Menu Bar, ~Esc~ Abort, ~F4~ Capture,~ \x1D~ Move, ~U~ndo, ~S~ave.";

// Returns the key that ended it: 'S', Esc or F4. x comes in as the view
// position the capture left and goes out as the one chosen, from ImageLeft
// to 640 (there the view shows the picture one row lower, unshifted).
// bottomUp: the picture was received from the bottom up (BottomUp).
std::uint8_t PanView(GraphicsLayer& layer, bool bottomUp, std::uint16_t& x);

}  // namespace lumis
