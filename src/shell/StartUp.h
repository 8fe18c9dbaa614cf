// The program's main sequence, from the start-up notice to the exit code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "platform/host/Clock.h"
#include "platform/tui/Terminal.h"
#include "shell/InputDialog.h"
#include "shell/ProgramState.h"
#include "shell/ReceiverApplication.h"

namespace lumis {

inline constexpr int ExitNormal = 0;
inline constexpr int ExitNoAdapter = 1;
inline constexpr int ExitDriverNotRegistered = 2;

// What the main sequence runs on. The display driver is registered before
// (exit code 2 when that fails).
struct DesktopPlatform {
  tui::Terminal& Terminal;
  const host::Clock& Clock;
  // 0 when the adapter can hold the picture surface, -2 when not.
  std::function<std::int16_t()> DetectAdapter;
  std::FILE* Out = stdout;  // the fatal message goes here
  // The image screens; without them the image operations report that no
  // graphics screen could be opened.
  const ImageScreens* Screens = nullptr;
  std::FILE* Err = stderr;  // why a settings file the user named was not read or written
  // The user's shell for DOS shell; without it the command comes straight
  // back.
  host::ChildShell* Shell = nullptr;
  // The sound cards and inputs for Set hardware's Input button; without
  // them there is no such button.
  const InputDevices* Devices = nullptr;
};

// The notice, the adapter check, the desktop with the greeting box, the
// event loop until Exit, the settings file written back (failures are
// silent, except for a file the user named). Receiver settings as the
// program first gives them are fitted to the input (FitReceiverSettings);
// the desktop's own
// choices are written beside the settings file when they changed. Returns
// the exit code.
int RunReceiverProgram(ProgramState& state, DesktopPlatform& platform);

// The start-up notice on a blue screen; waits for one key (or the window
// being closed).
void ShowStartupNotice(tui::Terminal& terminal);

}  // namespace lumis
