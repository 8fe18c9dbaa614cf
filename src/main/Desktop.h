// Running the receiver's desktop on the chosen frontend.
#pragma once

#include "main/DesktopOptions.h"
#include "shell/ProgramState.h"

namespace lumis::cli {

// Registers the display driver, then runs the program's main sequence;
// returns its exit code.
int RunDesktop(ProgramState& state, const DesktopChoice& choice);

}  // namespace lumis::cli
