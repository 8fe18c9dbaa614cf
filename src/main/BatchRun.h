// What the batch receivers (decode, receive) share: the unseen machine a
// reception runs on, and a progress line on a terminal while a picture
// comes in.
#pragma once

#include <string>

#include "display/GraphicsLayer.h"
#include "platform/host/Clock.h"
#include "platform/machine/Frontend.h"
#include "platform/machine/Machine.h"
#include "receiver/BatchReception.h"
#include "shell/ProgramState.h"

namespace lumis::cli {

class BatchRun {
 public:
  // `screen` is the frontend nobody sees; `command` names the progress line;
  // `clock` dates the pictures (nullptr: the host's local time).
  BatchRun(ProgramState& state, const char* command, frontend::Frontend& screen,
           const host::Clock* clock = nullptr);

  BatchReceiver& Receiver() { return receiver_; }
  // The next picture, saved as the request asks; with a progress line on
  // a terminal unless the request follows the lines itself.
  BatchResult Picture(const BatchRequest& request);

 private:
  const char* command_;
  ReceiverSampling& sampling_;  // whose input's level the progress shows
  frontend::Machine machine_;
  GraphicsLayer layer_;
  host::SystemClock system_;
  BatchReceiver receiver_;
};

// Why a picture's save failed, for a message.
std::string SaveFailureText(const BatchResult& result);

// OUT.EXT numbered: OUT-1.EXT, OUT-2.EXT, ...
class NumberedName {
 public:
  explicit NumberedName(const std::string& name);
  std::string Number(int n) const;

 private:
  std::string stem_, extension_;
};

// A position in a recording, "M:SS.s".
std::string RecordingTime(double seconds);

}  // namespace lumis::cli
