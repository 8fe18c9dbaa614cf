// Message boxes: a small dialog with a text (character 3 centres a line,
// character 13 breaks it), titled by its kind, with OK or OK and Cancel.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tui/Commands.h"

namespace lumis::tui {

class Application;

inline constexpr std::uint16_t MfWarning = 0x0000;
inline constexpr std::uint16_t MfError = 0x0001;
inline constexpr std::uint16_t MfInformation = 0x0002;
inline constexpr std::uint16_t MfConfirmation = 0x0003;
inline constexpr std::uint16_t MfOkButton = 0x0100;
inline constexpr std::uint16_t MfCancelButton = 0x0400;
inline constexpr std::uint16_t MfOkCancel = MfOkButton | MfCancelButton;

// Shows the box on the desktop until a button, Enter, Esc or the close
// icon ends it; returns CmOk or CmCancel.
Command MessageBox(Application& app, const std::string& text, std::uint16_t flags);

}  // namespace lumis::tui
