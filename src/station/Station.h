// A station that runs itself: the receiver's pictures taken through a
// broadcast schedule. Each slot tunes the radio, names its picture after
// the chart, keeps it with a record beside it when it passes the quality
// gate, and says so when its broadcast never came. The reception calls in
// from its waits (Tick), after every line, and around each picture's save.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rig/Rig.h"
#include "receiver/BatchReception.h"
#include "station/QualityGate.h"
#include "station/ScheduleFile.h"
#include "station/Slots.h"
#include "station/StationClock.h"

namespace lumis::station {

struct StationSetup {
  std::string SchedulePath;  // empty: no schedule, every picture loose
  SlotTimes Times;
  bool Listen = false;       // keep pictures outside the slots as well
  std::string Directory;     // of the pictures; empty: the current one
  bool ByDay = false;        // a folder YYYY-MM-DD for each day's pictures
  std::string Rejected;      // where pictures the gate refuses go; empty: nowhere
  QualityGate Gate;
  double DialOffsetHz = 1900;  // the dial below the carrier, upper sideband
  int Lpm = 120;               // the receiver's line rate
  std::string Version;         // the program's, for the records
};

// One event a call, without the time or a newline.
using StationLog = std::function<void(const std::string& line)>;

class Station {
 public:
  // `position`: the seconds of input read, which with the end of a
  // picture's result date its first line. `rig` may be nullptr.
  Station(StationSetup setup, Schedule schedule, const StationClock& clock, std::unique_ptr<rig::Rig> rig,
          std::function<double()> position, StationLog log);

  // The line rate the receiver runs at (for the records), and the one it
  // should: the awaited slot's, else `outside` (the command line's).
  void SetLpm(int lpm) { setup_.Lpm = lpm; }
  int WantedLpm(int outside) const;
  // Opens, tunes and closes slots as the clock goes.
  void Tick();
  // The picture coming in is to end now: its slot has closed, or a slot
  // opens while a picture from outside the slots comes in; or, between
  // pictures, the wait for one is to end so that the receiver takes the
  // awaited slot's line rate.
  bool EndPicture() const { return !ending_.empty() || (!receiving_ && current_ && !currentDone_ &&
                                                        current_->What.Lpm != setup_.Lpm); }
  // After each line of a picture.
  void PictureLine(std::uint16_t rows);
  // The name (folder and stamp, no extension) to save the ended picture
  // under, or nullopt not to keep it.
  std::optional<std::string> PictureName(const BatchResult& result);
  // After the save: the record beside a saved picture, and the log line.
  // False when the picture or its record could not be written.
  bool PictureDone(const BatchResult& result);
  // Reads the schedule again; a schedule that is now bad is reported and
  // the one in use kept.
  void Reload();
  // The reception is over (`why`: "the input ended", "stopped"): a slot
  // still waiting for its broadcast is reported.
  void Finish(const std::string& why);
  // "receiving NMF Surface analysis: 123 rows", for a status line.
  std::string Status() const;

 private:
  struct PictureSlot {
    Slot When;
    Broadcast What;
  };

  double Now() const { return clock_.Utc(); }
  // The slot open at that second, unless its picture is already in.
  std::optional<Slot> AwaitedAt(UtcSeconds second) const;
  void Enter(const Slot& slot);
  void Leave(const char* why);
  void TuneRig();
  void NoteClockJump();
  std::string SlotText(const Slot& slot) const;
  std::string Folder(const std::string& base, UtcSeconds moment) const;

  StationSetup setup_;
  Schedule schedule_;
  SlotPlan plan_;
  const StationClock& clock_;
  std::unique_ptr<rig::Rig> rig_;
  std::function<double()> position_;
  StationLog log_;

  std::optional<PictureSlot> current_;  // the slot awaited, tuned for
  bool currentDone_ = false;            // its picture has been kept
  std::vector<Slot> finished_;          // not to be awaited again when the clock goes back
  std::optional<double> dialHz_;        // what the rig was set to, while it holds
  bool rigFailing_ = false;
  double lastRigTry_ = 0;
  double lastUtc_ = 0, lastSteady_ = 0;

  bool receiving_ = false;
  std::uint16_t rows_ = 0;
  std::optional<PictureSlot> pictureSlot_;  // the slot of the picture coming in
  std::string ending_;                     // why it is to end now
  // The ended picture, between PictureName and PictureDone.
  UtcSeconds start_ = 0, end_ = 0;
  std::string rejectedWhy_;
  bool kept_ = false;
};

}  // namespace lumis::station
