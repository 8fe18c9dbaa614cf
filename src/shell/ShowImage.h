// Show image: the picture chooser, the chosen picture in the viewer, the
// desktop redrawn, and a message for what went wrong.
#pragma once

#include "shell/ReceiverApplication.h"

namespace lumis {

inline constexpr const char* ShowImageTitle = "Show a image";
inline constexpr std::uint8_t PictureHistory = 100;

void ShowImage(ReceiverApplication& app);

}  // namespace lumis
