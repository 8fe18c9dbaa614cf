/*
 * Keeps a station's day: opens and leaves slots by the clock, tunes the rig for them, and names,
 * judges and records the pictures that come in. Tick moves the slots on between pictures. For a
 * picture, PictureLine ties it to the slot awaited at its first row, PictureName then settles its
 * times and place, and PictureDone uses these for the log and the record. current_ is the slot in
 * force, pictureSlot_ that of the picture coming in, and finished_ holds slots not to be entered
 * again.
 */
#include "station/Station.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "imagefiles/FileResult.h"
#include "station/ChartName.h"
#include "station/PictureRecord.h"

namespace lumis::station {

namespace {

// A rig that failed is tried again this often (never during a picture).
constexpr double RigRetrySeconds = 10;
// The host's clock moving this far from the steady clock is a jump.
constexpr double JumpSeconds = 30;

// 754 seconds give "12:34", 3725 give "1:02:05"; a fraction is dropped and a negative time shows
// as "0:00".
std::string Minutes(double seconds) {
  const auto total = static_cast<long long>(std::max(0.0, std::floor(seconds)));
  char text[64];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  }
  return text;
}

std::string Hz(double hz) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f Hz", hz);
  return text;
}

}  // namespace

// Members are initialised in the order of their declaration, so setup_ and schedule_ must be
// declared ahead of plan_, which is built from them and not from the emptied parameters.
Station::Station(StationSetup setup, Schedule schedule, const StationClock& clock, std::unique_ptr<rig::Rig> rig,
                 std::function<double()> position, StationLog log)
    : setup_(std::move(setup)),
      schedule_(std::move(schedule)),
      plan_(schedule_.Broadcasts, setup_.Times),
      clock_(clock),
      rig_(std::move(rig)),
      position_(std::move(position)),
      log_(std::move(log)) {
  // The first pair of readings, against which the first tick measures a jump.
  lastUtc_ = Now();
  lastSteady_ = clock_.Steady();
  if (!setup_.SchedulePath.empty()) {
    const std::size_t n = schedule_.Broadcasts.size();
    std::string line = "schedule " + setup_.SchedulePath + ": " + std::to_string(n) + " broadcast" +
                       (n == 1 ? "" : "s");
    const std::vector<Slot> next = plan_.Coming(static_cast<UtcSeconds>(std::floor(Now())), 1);
    if (!next.empty()) line += ", next " + SlotText(next.front());
    log_(line);
  }
}

std::string Station::SlotText(const Slot& slot) const {
  const Broadcast& b = schedule_.Broadcasts[slot.Index];
  char carrier[64];
  std::snprintf(carrier, sizeof carrier, "%.1f kHz", b.CarrierKhz);
  return b.Station + " " + ClockText(b.Minute) + " \"" + b.Chart + "\" " + carrier + " " + std::to_string(b.Lpm) +
         "/" + std::to_string(b.Ioc) + " at " + LogText(slot.Time);
}

void Station::NoteClockJump() {
  const double utc = Now(), steady = clock_.Steady();
  // How much further the host's clock went than the steady one: 100 s against 10 s is a jump of 90
  // s, told as "forward by 1:30".
  const double jump = (utc - lastUtc_) - (steady - lastSteady_);
  // Taken anew at every call, jump or not, so that a slow drift does not add up to one.
  lastUtc_ = utc;
  lastSteady_ = steady;
  if (std::fabs(jump) < JumpSeconds) return;
  char text[96];
  std::snprintf(text, sizeof text, "the clock jumped %s by %s", jump > 0 ? "forward" : "back",
                Minutes(std::fabs(jump)).c_str());
  log_(text);
}

// The plan knows only times; this takes away the slots already dealt with, so that one does not
// open twice.
std::optional<Slot> Station::AwaitedAt(UtcSeconds second) const {
  std::optional<Slot> open = plan_.At(second);
  if (!open) return open;
  for (const Slot& done : finished_)
    if (done == *open) return std::nullopt;
  // A slot whose picture is in stays current until its time is over and is not yet in finished_,
  // so it is checked for by itself.
  if (currentDone_ && current_ && current_->When == *open) return std::nullopt;
  return open;
}

void Station::Tick() {
  NoteClockJump();
  const double now = Now();
  const auto second = static_cast<UtcSeconds>(std::floor(now));
  if (receiving_) {
    // The first reason to end a picture stands until the picture is done.
    if (!ending_.empty()) return;
    if (pictureSlot_) {
      // Measured by Closes and not Yields: a picture under way may run on past the opening of the
      // next slot.
      if (second >= pictureSlot_->When.Closes) ending_ = "slot closed";
    } else if (const std::optional<Slot> open = AwaitedAt(second)) {
      // The broadcast awaited comes first.
      ending_ = "stopped";
      log_("a slot opens: the picture from outside the slots ends");
    }
    return;
  }
  // Asks the plan and not AwaitedAt, so that a slot whose picture is in stays current until it
  // closes or gives way.
  const std::optional<Slot> open = plan_.At(second);
  if (current_ && !(open && current_->When == *open)) Leave("no picture came in its slot");
  // Looked at after Leave, so that a slot that gives way and the one that follows change over in
  // the same tick.
  if (!current_) {
    if (const std::optional<Slot> awaited = AwaitedAt(second)) Enter(*awaited);
  }
  // An empty dialHz_ means the rig has not taken this slot's dial yet. While a picture comes in,
  // the return above keeps the rig untouched.
  if (current_ && !currentDone_ && !dialHz_ && rig_ && now - lastRigTry_ >= RigRetrySeconds) TuneRig();
}

void Station::Enter(const Slot& slot) {
  current_ = PictureSlot{slot, schedule_.Broadcasts[slot.Index]};
  currentDone_ = false;
  dialHz_.reset();
  rigFailing_ = false;
  log_("slot open  " + SlotText(slot) + ", closes " + LogText(slot.Yields).substr(11));
  if (rig_) TuneRig();
}

void Station::Leave(const char* why) {
  if (!current_) return;
  if (!currentDone_) {
    const Broadcast& b = current_->What;
    log_("missing  " + b.Station + " " + ClockText(b.Minute) + " \"" + b.Chart + "\": " + why);
  }
  // Remembered even when its picture was missed, so that a clock set back does not open the slot
  // again.
  finished_.push_back(current_->When);
  // Only slots the clock could come back to are remembered.
  const UtcSeconds now = static_cast<UtcSeconds>(Now());
  std::erase_if(finished_, [&](const Slot& s) { return s.Closes < now - 2 * SecondsPerDay; });
  current_.reset();
  dialHz_.reset();
}

// Needs a current slot. Success fills dialHz_, which ends the retries from Tick; failure leaves it
// empty.
void Station::TuneRig() {
  // Noted before the attempt, so that a failed one also waits its full interval.
  lastRigTry_ = Now();
  // A carrier of 8682.0 kHz with an offset of 1900 Hz gives a dial of 8680100 Hz.
  const double dial = current_->What.CarrierKhz * 1000.0 - setup_.DialOffsetHz;
  std::string error;
  if (!rig_->Tune(dial, error)) {
    // Said once, not at every retry; the reception goes on untuned.
    if (!rigFailing_) log_("rig  " + error + " (tried again every " + Minutes(RigRetrySeconds) + ")");
    rigFailing_ = true;
    return;
  }
  dialHz_ = dial;
  rigFailing_ = false;
  double reads = 0;
  std::string line = "rig  dial " + Hz(dial) + " USB for " + current_->What.Station + " " +
                     ClockText(current_->What.Minute);
  // The tuning has already succeeded here, so a failed reading only changes the log line and
  // brings no retry.
  if (rig_->ReadFrequency(reads, error)) {
    line += " (the rig reads " + Hz(reads) + ")";
  } else {
    line += " (" + error + ")";
  }
  log_(line);
}

void Station::PictureLine(std::uint16_t rows) {
  if (!receiving_) {
    // Brings the slots up to date while receiving_ is still false, since Tick changes none once it
    // is set; the picture is then tied to the slot awaited now.
    Tick();
    receiving_ = true;
    ending_.clear();
    pictureSlot_.reset();
    if (current_ && !currentDone_) pictureSlot_ = current_;
  }
  rows_ = rows;
}

std::string Station::Folder(const std::string& base, UtcSeconds moment) const {
  // "charts" becomes "charts/" and, by day, "charts/2027-01-04/"; an empty base stays empty, which
  // leaves the name relative to the working directory.
  std::string folder = base.empty() ? std::string() : base.ends_with('/') ? base : base + "/";
  if (setup_.ByDay) {
    folder += DayFolder(moment);
    std::error_code error;
    std::filesystem::create_directories(folder, error);  // a failure shows in the save
    folder += "/";
  }
  return folder;
}

// No name means the picture is not to be kept. The times, kept_ and rejectedWhy_ set here are what
// PictureDone goes by, so this must come first for the same picture.
std::optional<std::string> Station::PictureName(const BatchResult& result) {
  const double now = Now();
  end_ = static_cast<UtcSeconds>(std::floor(now));
  // Goes back from now by the input heard since the picture began: at position 700 with a start at
  // 100, that is 600 s ago. The lower bound keeps the start from falling after the end.
  start_ = static_cast<UtcSeconds>(std::floor(now - std::max(0.0, position_() - result.StartSeconds)));
  kept_ = false;
  rejectedWhy_.clear();
  const bool scheduled = !setup_.SchedulePath.empty();
  // Leaves rejectedWhy_ empty, by which PictureDone tells a picture outside the slots from one
  // that failed the gate.
  if (scheduled && !pictureSlot_ && !setup_.Listen) return std::nullopt;
  const std::string stamp = pictureSlot_ ? SlotStamp(pictureSlot_->When.Time, pictureSlot_->What.Station,
                                                     pictureSlot_->What.Chart)
                                         : LooseStamp(start_);
  // A scheduled picture goes by the day of its broadcast, even if it came in after midnight.
  const UtcSeconds day = pictureSlot_ ? pictureSlot_->When.Time : start_;
  rejectedWhy_ = GateFailure(setup_.Gate, result.Lines, result.Quality);
  if (!rejectedWhy_.empty()) {
    if (setup_.Rejected.empty()) return std::nullopt;
    return Folder(setup_.Rejected, day) + stamp;
  }
  kept_ = true;
  return Folder(setup_.Directory, day) + stamp;
}

// False only when the picture or its record could not be written; a picture rejected or too small
// still gives true.
bool Station::PictureDone(const BatchResult& result) {
  receiving_ = false;
  // The picture's state is copied and cleared before any return below, so that the next picture
  // starts without it.
  const std::string ending = ending_;
  ending_.clear();
  const std::optional<PictureSlot> slot = pictureSlot_;
  pictureSlot_.reset();
  if (result.Outcome == BatchOutcome::NoPicture) return true;
  if (result.Lines == 0 && result.Outcome == BatchOutcome::TooSmall) return true;  // no row came
  std::string what = std::to_string(result.Lines) + " rows  quality " + std::to_string(result.Quality) + "  " +
                     RecordOf(result, ending).End;
  if (slot) what += "  " + slot->What.Station + " " + ClockText(slot->What.Minute) + " \"" + slot->What.Chart + "\"";
  switch (result.Outcome) {
    case BatchOutcome::Saved: break;
    case BatchOutcome::NotKept:
      if (!rejectedWhy_.empty()) {
        log_("rejected  " + what + ": " + rejectedWhy_);
      } else {
        log_("not saved  " + what + ": outside the slots (--listen keeps such pictures)");
      }
      return true;
    case BatchOutcome::TooSmall: log_("not saved  " + what + ": too small"); return true;
    case BatchOutcome::Nothing:
      log_("rejected  " + what + ": nothing of a picture");
      return true;
    default:
      log_("not saved  " + what + ": cannot write '" + result.SavedName + "': " + FileResultText(result.Code));
      return false;
  }
  PictureRecord record = RecordOf(result, ending);
  if (slot) {
    record.Station = slot->What.Station;
    record.Chart = slot->What.Chart;
    record.CarrierKhz = slot->What.CarrierKhz;
    // dialHz_ belongs to the current slot, so it is taken only when that is the picture's own.
    if (current_ && current_->When == slot->When) record.DialHz = dialHz_;
  }
  record.StartUtc = start_;
  record.EndUtc = end_;
  record.Version = setup_.Version;
  const std::string recordName = RecordNameOf(result.SavedName);
  // The code is held until the picture is logged and its slot marked, so that a failed record does
  // not leave the slot waiting for a picture it has.
  const std::uint16_t code = WriteRecord(recordName, record);
  if (kept_) {
    log_("picture  " + result.SavedName + "  " + what);
    // The slot's broadcast is in: the slot closes.
    if (slot && current_ && current_->When == slot->When) currentDone_ = true;
  } else {
    log_("rejected  " + what + ": " + rejectedWhy_ + ", kept apart as " + result.SavedName);
  }
  if (code != 0) {
    log_("no record  cannot write '" + recordName + "': " + FileResultText(code));
    return false;
  }
  return true;
}

void Station::Reload() {
  Schedule fresh = ReadSchedule(setup_.SchedulePath);
  if (!fresh.Errors.empty()) {
    for (const std::string& error : fresh.Errors) log_("schedule " + setup_.SchedulePath + ": " + error);
    log_("schedule " + setup_.SchedulePath + ": not changed, the schedule in use stays");
    return;
  }
  schedule_ = std::move(fresh);
  // Slot::Index points into schedule_.Broadcasts, so the plan and the schedule must change
  // together.
  plan_ = SlotPlan(schedule_.Broadcasts, setup_.Times);
  // The slot awaited is taken from the new schedule at the next tick; a
  // picture coming in keeps its slot.
  if (current_ && !receiving_) {
    // A finished slot is remembered before it is dropped, or the next tick would enter it again;
    // one still awaited is dropped without that, so that it can be entered anew.
    if (currentDone_) finished_.push_back(current_->When);
    current_.reset();
    currentDone_ = false;
    dialHz_.reset();
  }
  const std::size_t n = schedule_.Broadcasts.size();
  log_("schedule " + setup_.SchedulePath + ": read again, " + std::to_string(n) + " broadcast" + (n == 1 ? "" : "s"));
}

// Only logs the slot left without its picture; the state stays as it is.
void Station::Finish(const std::string& why) {
  if (current_ && !currentDone_) {
    const Broadcast& b = current_->What;
    log_("missing  " + b.Station + " " + ClockText(b.Minute) + " \"" + b.Chart + "\": " + why + " before its picture");
  }
}

// The schedule's line rate counts while a slot awaits its picture; before, between and after, the
// caller's own does.
int Station::WantedLpm(int outside) const {
  return current_ && !currentDone_ ? current_->What.Lpm : outside;
}

std::string Station::Status() const {
  const auto now = static_cast<UtcSeconds>(std::floor(Now()));
  std::string text;
  if (receiving_) {
    text = "receiving";
    if (pictureSlot_) text += " " + pictureSlot_->What.Station + " \"" + pictureSlot_->What.Chart + "\"";
    text += ": " + std::to_string(rows_) + " rows";
  } else if (current_ && !currentDone_) {
    text = "waiting for the start tone of " + current_->What.Station + " \"" + current_->What.Chart + "\"";
  } else {
    text = "waiting";
  }
  // Next picks by the opening, but the countdown runs to the broadcast's time: a slot that opens
  // in 8 minutes for a broadcast in 10 shows "10:00".
  if (const std::optional<Slot> next = plan_.Next(now)) {
    const Broadcast& b = schedule_.Broadcasts[next->Index];
    text += "; next " + b.Station + " " + ClockText(b.Minute) + " \"" + b.Chart + "\" in " +
            Minutes(static_cast<double>(next->Time - now));
  }
  return text;
}

}  // namespace lumis::station
