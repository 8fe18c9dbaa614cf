// lumis receive as a station: the Station of a run, called from the
// reception's waits and around each picture, with its log lines and its
// status line on a terminal.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "main/StationOptions.h"
#include "platform/edges/AudioInput.h"
#include "platform/host/Clock.h"
#include "platform/host/HangupSignal.h"
#include "receiver/BatchReception.h"
#include "shell/ProgramState.h"
#include "station/Station.h"
#include "station/StationClock.h"

namespace lumis::cli {

class StationReceive {
 public:
  // nullptr after a message: a schedule that cannot be used, a rig that
  // cannot be had. `audio`: the input's, for its level in the status line
  // (may be nullptr).
  static std::unique_ptr<StationReceive> Open(const StationChoice& choice, const std::string& directory,
                                              const ProgramState& state,
                                              const edges::AudioInput* audio);

  // The receiver's clock for a recording that says when it began, else
  // nullptr (the host's).
  const host::Clock* ReceiverClock() const { return input_ ? &*input_ : nullptr; }
  // The request's hooks (each line, the picture's name), once the
  // receiver has begun with the command line's line rate.
  void Prepare(BatchRequest& request, int lpm);
  // Before each picture: the receiver at the awaited slot's line rate.
  void SetLineRate(ReceiverParams& params);
  // From every wait of the reception.
  void Tick();
  // The picture in progress is to end.
  bool EndPicture() const { return station_->EndPicture(); }
  // After each picture.
  void Done(const BatchResult& result) {
    if (!station_->PictureDone(result)) ++unsaved_;
  }
  // The end of the run (`why` for a slot still waiting): the exit code, 1
  // after a message when a picture or a record could not be saved.
  int Finish(const std::string& why);

 private:
  StationReceive() = default;
  void Log(const std::string& line);

  std::optional<station::InputClock> input_;
  station::SystemStationClock system_;
  std::unique_ptr<station::Station> station_;
  std::unique_ptr<host::HangupSignal> hangup_;  // with a schedule to read again
  long unsaved_ = 0;
  int commandLineLpm_ = 120;
  const edges::AudioInput* audio_ = nullptr;
  bool terminal_ = false;
  bool statusShown_ = false;
  double lastStatus_ = 0;
};

}  // namespace lumis::cli
