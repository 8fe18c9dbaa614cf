// Choose input (the " ~I~nput..." button of Set hardware): where the
// receiver's signal comes from, the serial interface, a sound card of those
// the system lists, or a recording. The choice takes effect at once, is
// remembered for the next start beside the settings file, and brings the
// receiver settings that suit the input while the user has not set any.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/edges/EdgeSource.h"
#include "platform/edges/InputChoice.h"
#include "platform/tui/Application.h"
#include "shell/ProgramState.h"

namespace lumis {

// What choosing needs of the host.
struct InputDevices {
  // The sound card's capture devices by name; empty with `error` set when
  // they cannot be listed.
  std::function<std::vector<std::string>(std::string& error)> ListSoundCards;
  // The source for a choice; null with `error` set when it cannot be had.
  std::function<std::unique_ptr<edges::EdgeSource>(const edges::InputChoice&, std::string& error)> Open;
};

// The first item of the sound card list: whichever the system uses.
inline constexpr const char* DefaultSoundCardText = "The system's default";

// The dialog run; on O~k~ the input opened and taken (a message box says
// why when it cannot be opened, and the input stays as it was).
void ChooseInput(tui::Application& app, ProgramState& state, const InputDevices& devices);

// The text --input takes for a choice of the dialog: kind 0 serial, 1 the
// sound card (device: empty for the default), 2 the recording `file`.
std::string InputText(std::uint16_t kind, const std::string& device, const std::string& file);

// Receiver settings (the nine choices and the stored levels) that are still
// the program's first-run defaults, which suit the serial interface, are
// put on the HF radiofax base when the input hears the audio (a sound card
// or a recording); put there by this run and left as they were, they go
// back to the defaults when the serial interface is chosen again. Settings
// the user has made stay as they are.
void FitReceiverSettings(ProgramState& state);

}  // namespace lumis
