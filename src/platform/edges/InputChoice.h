// Which input a run receives from: the serial receiver interface (as the
// program always did), the sound card, a recording, or raw samples from a
// file or a pipe.
#pragma once

#include <memory>
#include <string>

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

// Reads "serial", "audio", "audio:DEVICE", "wav:FILE" with an optional
// ",realtime" or ",fast", or "raw:FILE" / "raw:-" with optional ",rate=N"
// and ",realtime" or ",fast" (standard input is taken as it comes unless
// paced; a raw file is paced like a recording). False with `error` set
// otherwise.
bool ParseInputChoice(const std::string& text, InputChoice& choice, std::string& error);

// The source for the choice; a recording is opened at once, so a missing or
// unreadable one is reported before anything else happens. Null with
// `error` set when it cannot be had.
std::unique_ptr<EdgeSource> OpenEdgeSource(const InputChoice& choice, std::string& error);

}  // namespace lumis::edges
