// Which input a run receives from: the serial receiver interface, the
// sound card, a recording, or raw samples from a file or a pipe.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edges/EdgeSource.h"
#include "platform/edges/RawAudioReader.h"
#include "platform/edges/RecordingSource.h"

namespace lumis::edges {

enum class InputKind : std::uint8_t { Serial, Audio, Recording, Raw };

struct InputChoice {
  InputKind Kind = InputKind::Serial;
  // The sound card (empty: the default one), the recording, or the raw
  // samples' file ("-": standard input).
  std::string Name;
  Pacing Pace = Pacing::RealTime;
  int RawRate = DefaultRawRate;
  std::string Com1 = "/dev/ttyS0";
  std::string Com2 = "/dev/ttyS1";
};

// Reads one of the forms of the input table (InputForms): "serial",
// "audio", "audio:DEVICE", "wav:FILE" with an optional ",realtime" or
// ",fast", or "raw:FILE" / "raw:-" with optional ",rate=N" and ",realtime"
// or ",fast" (standard input is taken as it comes unless paced; a raw file
// is paced like a recording). False with `error` set otherwise.
bool ParseInputChoice(const std::string& text, InputChoice& choice, std::string& error);

// The forms --input takes, in the order the help lists them: how each is
// written, and what it is.
struct InputForm {
  std::string_view Syntax;  // "audio[:DEVICE]"
  std::string_view Help;    // "the sound card"
};
std::vector<InputForm> InputForms();
// Their syntaxes as a message lists them: "serial, audio[:DEVICE], ... or ...".
std::string InputFormList();
// The text that reads back as an input of `kind` with `name` (the device,
// the file; empty for the default sound card and for the serial interface).
std::string InputText(InputKind kind, const std::string& name);

// The source for the choice; a recording is opened at once, so a missing or
// unreadable one is reported before anything else happens. Null with
// `error` set when it cannot be had.
std::unique_ptr<EdgeSource> OpenEdgeSource(const InputChoice& choice, std::string& error);

}  // namespace lumis::edges
