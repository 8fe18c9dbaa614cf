// Which input a run receives from: the serial receiver interface (as the
// program always did), the sound card, or a recording.
#pragma once

#include <memory>
#include <string>

#include "platform/edges/EdgeSource.h"
#include "platform/edges/RecordingSource.h"

namespace lumis::edges {

enum class InputKind : std::uint8_t { Serial, Audio, Recording };

struct InputChoice {
  InputKind Kind = InputKind::Serial;
  std::string Name;  // the sound card (empty: the default one) or the recording
  Pacing Pace = Pacing::RealTime;
  std::string Com1 = "/dev/ttyS0";
  std::string Com2 = "/dev/ttyS1";
};

// Reads "serial", "audio", "audio:DEVICE" or "wav:FILE", the last with an
// optional ",realtime" or ",fast". False with `error` set otherwise.
bool ParseInputChoice(const std::string& text, InputChoice& choice, std::string& error);

// The source for the choice; a recording is opened at once, so a missing or
// unreadable one is reported before anything else happens. Null with
// `error` set when it cannot be had.
std::unique_ptr<EdgeSource> OpenEdgeSource(const InputChoice& choice, std::string& error);

}  // namespace lumis::edges
