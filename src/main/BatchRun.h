// What the batch receivers (decode, receive) share: the unseen machine a
// reception runs on, a progress line on a terminal, and each picture saved
// under a name of its own first, then given its final name, so that no
// half-written picture ever carries it.
#pragma once

#include <functional>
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
  // `screen` is the frontend nobody sees; `command` names the messages.
  BatchRun(ProgramState& state, const char* command, frontend::Frontend& screen);

  BatchReceiver& Receiver() { return receiver_; }

  // The next picture, saved as `name` (replacing a file of that name).
  BatchResult Picture(const BatchRequest& request, const std::string& name);
  // The next picture, saved in `directory` under the name `name` gives
  // it (with its extension), or when that is taken the first free one of
  // NAME-2.EXT, NAME-3.EXT, ...: never replacing a file.
  BatchResult NewPicture(const BatchRequest& request, const std::string& directory,
                         const std::function<std::string(const BatchResult&)>& name);

  // Why the last picture was not saved, for a message.
  const std::string& LastError() const { return error_; }
  // The name the last picture was saved as.
  const std::string& SavedAs() const { return savedAs_; }

 private:
  // Receives the next picture into the file `partial` + the format's
  // extension; false when it was not saved.
  bool Receive(const BatchRequest& request, const std::string& partial, BatchResult& result);
  bool Written(BatchResult& result, const std::string& name, const std::string& failure);

  const char* command_;
  frontend::Machine machine_;
  GraphicsLayer layer_;
  host::SystemClock clock_;
  BatchReceiver receiver_;
  std::string error_;
  std::string savedAs_;
};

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
