// lumis receive: unattended reception without a window, picture after
// picture, until it is told to stop or the input ends.
#include "main/ReceiveCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "imagefiles/FormatTable.h"
#include "imagefiles/PictureFormat.h"
#include "main/BatchRun.h"
#include "main/FullOptions.h"
#include "main/LevelWatch.h"
#include "main/OptionsFile.h"
#include "main/ReceiverOptions.h"
#include "main/StationOptions.h"
#include "main/StationReceive.h"
#include "main/SubCommands.h"
#include "main/WebOption.h"
#include "platform/edges/AudioInput.h"
#include "platform/edges/InputChoice.h"
#include "platform/headless/HeadlessFrontend.h"
#include "platform/host/StopSignals.h"
#include "shell/ProgramState.h"

namespace lumis::cli {

namespace {

constexpr const char* Command = "receive";

constexpr const char* Usage =
    "Usage: lumis receive [OPTIONS]\n"
    "Receives pictures without a window: waits for the start tone, receives\n"
    "the picture until the stop tone or a lost signal (10 lines of silence),\n"
    "saves it as the desktop does, under the day and time it ended\n"
    "(DDMMHHMM.PNG, never replacing a file: DDMMHHMM_1.PNG when that is\n"
    "taken), and waits for the next. Each picture gives one line on standard\n"
    "output: when it began, its rows, its file, what ended it. Ctrl-C,\n"
    "SIGTERM or SIGHUP (a closed terminal) stops the reception, saving a\n"
    "picture in progress that has more than 10 rows.\n"
    "\n"
    "  --out DIR             the directory of the pictures [.]\n";

constexpr const char* CountHelp =
    "  --count N             stop after N pictures saved [no limit]\n"
    "  --config FILE         options from FILE, one a line: NAME VALUE (as\n"
    "                        \"schedule /home/me/nmf.txt\"); '#' begins a comment;\n"
    "                        the user service lumis-receive reads\n"
    "                        ~/.config/lumis/receive.conf (systemctl --user\n"
    "                        enable --now lumis-receive)\n";

std::string FormatHelp() {
  return "  --format " + CommandLineNames("|", "|") + "\n                        their format [png: " +
         std::string(FormatRow(FormatPng)->Help) + "]\n";
}

constexpr const char* ExitStatus =
    "\n"
    "Exit status: 0 after a stop (Ctrl-C, SIGTERM, SIGHUP, --count, or the end of a\n"
    "recording or pipe), 1 when the input cannot be opened or fails or a\n"
    "picture cannot be saved, 2 for a wrong command line.\n";

struct ReceiveRequest {
  edges::InputChoice Input;
  ReceiverChoice Receiver;
  std::string Directory;  // empty: the current one
  PictureFormat Format = FormatPng;
  long Count = 0;  // 0: no limit
  bool FormatGiven = false;
  FullChoice Full;
  StationChoice Station;
  std::optional<web::WebAddress> Web;
};

// Reads the command line; -1 to go on, otherwise the exit code.
int ParseReceive(int argc, char** argv, ReceiveRequest& request) {
  // It takes no names: a "--" may end the options, nothing may follow.
  const int optionsEnd = TakeEndOfOptions(argc, argv);
  if (optionsEnd < argc) return UsageError(Command, "unknown argument '" + std::string(argv[optionsEnd]) + "'");
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      std::fputs(FormatHelp().c_str(), stdout);
      std::fputs(CountHelp, stdout);
      std::fputs(InputOptionsHelp().c_str(), stdout);
      std::fputs(ReceiverOptionsHelp().c_str(), stdout);
      std::fputs(FullOptionsHelp, stdout);
      std::fputs(StationOptionsHelp, stdout);
      std::fputs("\nWeb view:\n", stdout);
      std::fputs(WebOptionHelp, stdout);
      std::fputs(ExitStatus, stdout);
      return 0;
    }
    if (const OptionResult r = TakeInputOption(argc, argv, i, request.Input, "lumis receive"); r != OptionResult::NotMine) {
      if (r == OptionResult::Done) return 0;
      if (r == OptionResult::Failed) return ExitUsage;
      continue;
    }
    if (const OptionResult r = TakeReceiverOption(argc, argv, i, request.Receiver, Command); r != OptionResult::NotMine) {
      if (r == OptionResult::Failed) return ExitUsage;
      continue;
    }
    if (const OptionResult r = TakeFullOption(argc, argv, i, request.Full, Command); r != OptionResult::NotMine) {
      if (r == OptionResult::Failed) return ExitUsage;
      continue;
    }
    if (const OptionResult r = TakeStationOption(argc, argv, i, request.Station, Command); r != OptionResult::NotMine) {
      if (r == OptionResult::Failed) return ExitUsage;
      continue;
    }
    if (const OptionResult r = TakeWebOption(argc, argv, i, request.Web, Command); r != OptionResult::NotMine) {
      if (r == OptionResult::Failed) return ExitUsage;
      continue;
    }
    const bool valued = arg == "--out" || arg == "--format" || arg == "--count";
    if (!valued) return UsageError(Command, "unknown option or argument '" + arg + "'");
    if (i + 1 >= argc) return UsageError(Command, arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--out") {
      request.Directory = value;
    } else if (arg == "--format") {
      request.FormatGiven = true;
      if (!FormatOfCommandLineName(value, request.Format))
        return UsageError(Command, "bad format '" + value + "' (" + CommandLineNames(", ", " or ") + ")");
    } else {
      char* end = nullptr;
      request.Count = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || request.Count < 1 || request.Count > 1000000) {
        return UsageError(Command, "bad count '" + value + "': a number of pictures, 1 or more");
      }
    }
  }
  if (request.Full.Full && request.FormatGiven && request.Format != FormatPng)
    return UsageError(Command, "--full saves PNG pictures");
  if (!CheckStationChoice(request.Station, Command)) return ExitUsage;
  return -1;
}

// The unseen screen, closed (as a window the user closes) once a stop is
// asked for: every wait of the reception then ends. A station looks at
// its clock from every wait, and ends a picture whose slot is over.
class StoppableFrontend final : public frontend::HeadlessFrontend {
 public:
  StoppableFrontend(const host::StopSignals& stop, StationReceive* station) : stop_(stop), station_(station) {}
  bool Closed() const override {
    return HeadlessFrontend::Closed() || stop_.Requested() || (station_ && station_->EndPicture());
  }
  void PumpInput(input::Keyboard& keyboard) override {
    if (station_) station_->Tick();
    HeadlessFrontend::PumpInput(keyboard);
  }

 private:
  const host::StopSignals& stop_;
  StationReceive* station_;
};

void LogPicture(const BatchResult& result, const std::string& file) {
  const host::DateTime& t = result.StartTime;
  // The quality in columns of its own, so that the line still ends with
  // what ended the picture.
  std::printf("%04u-%02u-%02u %02u:%02u:%02u  %3u rows  quality %3d  SNR %2.0f dB  %s  %s%s\n", unsigned{t.Year},
              unsigned{t.Month}, unsigned{t.Day}, unsigned{t.Hour}, unsigned{t.Minute}, unsigned{t.Second},
              unsigned{result.Lines}, result.Quality, result.SnrDb, file.c_str(), PictureEndText(result.End),
              (SlantText(result) + TuningText(result)).c_str());
  std::fflush(stdout);
}

// Waits, a second at a time, until the device delivers audio again or a
// stop is asked for.
void WaitForDevice(edges::AudioInput& audio, const std::string& why, const host::StopSignals& stop) {
  std::fprintf(stderr, "lumis receive: %s: waiting for it to come back\n", why.c_str());
  while (!stop.Requested()) {
    if (audio.AudioArrives()) {
      std::fputs("lumis receive: the sound card delivers audio again\n", stderr);
      return;
    }
    for (int tenth = 0; tenth < 10 && !stop.Requested(); ++tenth)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace

int ReceiveMain(int argc, char** argv) {
  std::vector<std::string> words;
  if (std::string error; !ExpandOptionsFiles(argc, argv, words, error))
    return error.starts_with("--") ? UsageError(Command, error) : Failure(Command, error);
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  ReceiveRequest request;
  if (const int done = ParseReceive(static_cast<int>(args.size()), args.data(), request); done >= 0) return done;
  std::uint16_t fullWidth = 0;
  if (!FullWidthOf(request.Full, Command, fullWidth)) return ExitUsage;
  ProgramState state;
  bool usage = false;
  if (!ReceiverSettings(request.Receiver, state.Settings, Command, usage)) return usage ? ExitUsage : ExitFailure;
  if (std::error_code error; !std::filesystem::is_directory(request.Directory.empty() ? "." : request.Directory, error)) {
    return Failure(Command, "cannot save into '" + request.Directory + "': no such directory");
  }

  // Asked before the input opens, so that a stop is never lost.
  const host::StopSignals stop;
  std::string error;
  auto source = edges::OpenEdgeSource(request.Input, error);
  if (!source) return Failure(Command, error);
  const edges::EdgeSource& input = *source;
  edges::AudioInput* audio = source->Audio();
  state.Sampling.SetSource(std::move(source));
  std::optional<LevelWatch> levels;
  if (input.Reopens() && audio != nullptr) levels.emplace(*audio, Command);
  std::unique_ptr<StationReceive> station;
  if (request.Station.Active()) {
    station = StationReceive::Open(request.Station, request.Directory, state, audio);
    if (!station) return ExitFailure;
  }

  StoppableFrontend screen(stop, station.get());
  BatchRun run(state, Command, screen, station ? station->ReceiverClock() : nullptr);
  BatchRequest batch;
  batch.Format = request.Format;
  batch.Directory = request.Directory;
  batch.Slant = request.Receiver.Slant;
  batch.AutoTune = AutoTuning(request.Receiver);
  batch.Lpm = request.Receiver.Lpm;
  batch.FullWidth = fullWidth;
  batch.FullWidthByIoc = request.Full.Ioc == 0 && request.Full.Width == 0;
  // The web view watches the reception from threads of its own.
  web::LivePicture live;
  web::WebServer server(request.Directory.empty() ? "." : request.Directory, &live);
  if (request.Web) {
    if (!request.Station.Schedule.empty()) server.ShowSchedule(request.Station.Schedule, request.Station.Times);
    if (audio != nullptr) server.ShowLevel(*audio);
    if (!StartWebView(server, *request.Web, Command)) return ExitFailure;
    batch.Watch = &live;
  }
  if (run.Receiver().Begin(batch, false) != BatchOutcome::Saved) {
    return Failure(Command, "the picture surface could not be opened");
  }
  if (station) station->Prepare(batch, state.Receiver.LinesPerMinute);

  long saved = 0;
  for (;;) {
    if (station) station->SetLineRate(state.Receiver);
    const BatchResult result = run.Picture(batch);
    if (station) {
      // A station goes on after a picture it could not save (a full disk
      // may have room again for the next).
      station->Done(result);
      if (result.Outcome == BatchOutcome::Saved) ++saved;
    } else if (result.Outcome == BatchOutcome::Saved) {
      ++saved;
      LogPicture(result, result.SavedName);
    } else if (result.Outcome == BatchOutcome::TooSmall && result.Lines > 0) {
      // (No rows at all is no picture: the signal was lost before one came.)
      LogPicture(result, "(too small, not saved)");
    } else if (result.Outcome == BatchOutcome::Nothing) {
      LogPicture(result, "(nothing of a picture, not saved)");
    } else if (result.Outcome == BatchOutcome::FileError) {
      LogPicture(result, "(not saved)");
      return Failure(Command, SaveFailureText(result));
    }
    // A live input that failed (a device unplugged) says why; a sound card
    // that delivered audio before is waited for until it comes back.
    if (!input.Error().empty()) {
      const bool cameBefore = input.InputSeconds() > 0.0;
      if (!input.Reopens() || audio == nullptr || !cameBefore) {
        if (station) station->Finish("the input failed");
        return Failure(Command, input.Error());
      }
      WaitForDevice(*audio, input.Error(), stop);
    }
    if (stop.Requested()) {
      std::fprintf(stderr, "lumis receive: %s: stopped after %ld picture%s\n", stop.Name(), saved,
                   saved == 1 ? "" : "s");
      return station ? station->Finish("stopped") : 0;
    }
    // (A wait a station ended for another line rate goes on at it.)
    if (station && result.Outcome == BatchOutcome::NoPicture && result.End == PictureEnd::Stopped) continue;
    if (result.Outcome == BatchOutcome::NoPicture || result.End == PictureEnd::InputEnded) {
      return station ? station->Finish("the input ended") : 0;
    }
    if (request.Count > 0 && saved >= request.Count) return station ? station->Finish("--count reached") : 0;
  }
}

}  // namespace lumis::cli
