#include "main/StationReceive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "main/LevelWatch.h"
#include "main/SubCommands.h"
#include "platform/host/Terminal.h"

namespace lumis::cli {

namespace {

constexpr const char* Command = "receive";

}  // namespace

std::unique_ptr<StationReceive> StationReceive::Open(const StationChoice& choice, const std::string& directory,
                                                     const ProgramState& state,
                                                     const edges::AudioInput* audio) {
  std::unique_ptr<StationReceive> run(new StationReceive);
  if (std::error_code error; !choice.Rejected.empty() && !std::filesystem::is_directory(choice.Rejected, error)) {
    Failure(Command, "cannot keep rejected pictures in '" + choice.Rejected + "': no such directory");
    return nullptr;
  }
  station::Schedule schedule;
  if (!choice.Schedule.empty()) {
    schedule = station::ReadSchedule(choice.Schedule);
    if (!schedule.Errors.empty()) {
      for (const std::string& error : schedule.Errors)
        std::fprintf(stderr, "lumis receive: %s: %s\n", choice.Schedule.c_str(), error.c_str());
      std::fprintf(stderr, "lumis receive: the schedule is not used; nothing was started\n");
      return nullptr;
    }
  }
  std::unique_ptr<rig::Rig> radio;
  if (choice.Rig) {
    std::string error;
    radio = rig::OpenRig(*choice.Rig, error);
    if (!radio) {
      Failure(Command, error);
      return nullptr;
    }
  }
  const ReceiverSampling& sampling = state.Sampling;
  // (Before the reception begins the sampling has no line rate to count by.)
  const auto position = [&sampling] {
    const double seconds = sampling.InputPosition();
    return std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
  };
  if (choice.ClockStart) run->input_.emplace(*choice.ClockStart, position);
  const station::StationClock& clock =
      run->input_ ? static_cast<const station::StationClock&>(*run->input_) : run->system_;

  station::StationSetup setup;
  setup.SchedulePath = choice.Schedule;
  setup.Times = choice.Times;
  setup.Listen = choice.Listen;
  setup.Directory = directory;
  setup.ByDay = choice.ByDay;
  setup.Rejected = choice.Rejected;
  setup.Gate = choice.Gate();
  setup.DialOffsetHz = choice.DialOffsetHz;
  setup.Version = LUMIS_VERSION;
  run->terminal_ = host::StandardErrorIsTerminal();
  run->audio_ = audio;
  StationReceive* self = run.get();
  run->station_ = std::make_unique<station::Station>(std::move(setup), std::move(schedule), clock, std::move(radio),
                                                     position, [self](const std::string& line) { self->Log(line); });
  if (!choice.Schedule.empty()) run->hangup_ = std::make_unique<host::HangupSignal>();
  return run;
}

int StationReceive::Finish(const std::string& why) {
  station_->Finish(why);
  if (unsaved_ == 0) return 0;
  return Failure(Command, std::to_string(unsaved_) + " picture" + (unsaved_ == 1 ? "" : "s") +
                              " or record" + (unsaved_ == 1 ? "" : "s") + " could not be saved (see the log)");
}

void StationReceive::Log(const std::string& line) {
  if (statusShown_) {
    std::fputs("\r\033[K", stderr);
    statusShown_ = false;
  }
  const double now = input_ ? input_->Utc() : system_.Utc();
  std::printf("%s  %s\n", station::LogText(static_cast<station::UtcSeconds>(std::floor(now))).c_str(), line.c_str());
  std::fflush(stdout);
}

void StationReceive::Prepare(BatchRequest& request, int lpm) {
  commandLineLpm_ = lpm;
  station_->SetLpm(lpm);
  request.Progress = [this](std::uint16_t rows, double) { station_->PictureLine(rows); };
  request.Name = [this](const BatchResult& result) { return station_->PictureName(result); };
}

void StationReceive::SetLineRate(ReceiverParams& params) {
  const int lpm = station_->WantedLpm(commandLineLpm_);
  if (lpm == params.LinesPerMinute) return;
  params.LinesPerMinute = static_cast<std::uint16_t>(lpm);
  station_->SetLpm(lpm);
}

void StationReceive::Tick() {
  if (hangup_ && hangup_->Take()) station_->Reload();
  station_->Tick();
  if (!terminal_) return;
  // A live line on a terminal, at most five times a second.
  const double now = system_.Steady();
  if (now - lastStatus_ < 0.2) return;
  lastStatus_ = now;
  std::string status = station_->Status();
  if (audio_ != nullptr) {
    if (const std::optional<edges::AudioLevel> level = audio_->Level()) status += "; level " + LevelText(*level);
  }
  std::fprintf(stderr, "\r\033[Klumis receive: %s", status.c_str());
  std::fflush(stderr);
  statusShown_ = true;
}

}  // namespace lumis::cli
