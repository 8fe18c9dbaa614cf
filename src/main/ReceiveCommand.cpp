// lumis receive: unattended reception without a window, picture after
// picture, until it is told to stop or the input ends.
#include "main/ReceiveCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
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
#include "sdr/CarrierReceivers.h"
#include "sdr/CombinedPictures.h"
#include "sdr/DemodulatedAudio.h"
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
    "  --carrier KHZ         with an IQ input: receive this carrier (an offset\n"
    "                        from the centre, or a frequency); again for each\n"
    "                        further station, each with its own receiver and\n"
    "                        its pictures in DIR/KHZkHz/ [the input's carrier]\n"
    "                        (--count is then each one's)\n"
    "  --combine             the carriers (2 or 3) send one broadcast: each\n"
    "                        picture is merged from their copies into DIR, each\n"
    "                        part of a row from the copy least noisy there\n"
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
  std::vector<double> CarriersKhz;  // of an IQ input, each received on its own
  bool Combine = false;             // the carriers' copies merged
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
    if (arg == "--combine") {
      request.Combine = true;
      continue;
    }
    const bool valued = arg == "--out" || arg == "--format" || arg == "--count" || arg == "--carrier";
    if (!valued) return UsageError(Command, "unknown option or argument '" + arg + "'");
    if (i + 1 >= argc) return UsageError(Command, arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--out") {
      request.Directory = value;
    } else if (arg == "--format") {
      request.FormatGiven = true;
      if (!FormatOfCommandLineName(value, request.Format))
        return UsageError(Command, "bad format '" + value + "' (" + CommandLineNames(", ", " or ") + ")");
    } else if (arg == "--carrier") {
      char* end = nullptr;
      const double khz = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !std::isfinite(khz)) return UsageError(Command, "bad carrier '" + value + "': kHz");
      request.CarriersKhz.push_back(khz);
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
  if (request.Combine && (request.CarriersKhz.size() < 2 || request.CarriersKhz.size() > 3))
    return UsageError(Command, "--combine merges two or three --carrier copies of one broadcast");
  if (request.Combine && request.Full.Full) return UsageError(Command, "--combine merges the picture store's pictures, not --full ones");
  if (!request.CarriersKhz.empty() && (request.Station.Active() || request.Web))
    return UsageError(Command, "--carrier receives its stations at once, without a schedule, a radio to tune or a web view");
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
              (ReceptionText(result) + NoStartToneText(result)).c_str());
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

// What a saved picture is told to: its result and the input's time a row
// takes.
using SavedHook = std::function<bool(const BatchResult& result, double rowSeconds)>;

// One receiver on `source` until it is told to stop or the input ends,
// its pictures in `directory`, each saved one given to `onSaved` (a false
// answer stops with a failure): the exit code.
int ReceiveFrom(const ReceiveRequest& request, std::uint16_t fullWidth, const std::string& directory,
                std::unique_ptr<edges::EdgeSource> source, const host::StopSignals& stop, const SavedHook& onSaved = {}) {
  ProgramState state;
  bool usage = false;
  if (!ReceiverSettings(request.Receiver, state.Settings, Command, usage)) return usage ? ExitUsage : ExitFailure;
  const edges::EdgeSource& input = *source;
  edges::AudioInput* audio = source->Audio();
  state.Sampling.SetSource(std::move(source));
  std::optional<LevelWatch> levels;
  if (input.Reopens() && audio != nullptr) levels.emplace(*audio, Command);
  std::unique_ptr<StationReceive> station;
  if (request.Station.Active()) {
    station = StationReceive::Open(request.Station, directory, state, audio);
    if (!station) return ExitFailure;
  }

  StoppableFrontend screen(stop, station.get());
  BatchRun run(state, Command, screen, station ? station->ReceiverClock() : nullptr);
  BatchRequest batch;
  batch.Format = request.Format;
  batch.Directory = directory;
  batch.Slant = request.Receiver.Slant;
  batch.AutoTune = AutoTuning(request.Receiver);
  // A station's schedule tells each slot's rate.
  batch.AutoLpm = AutoLineRate(request.Receiver) && !station;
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
  // The input's time a row of the picture store takes.
  const double rowSeconds = 60.0 / state.Receiver.LinesPerMinute * 256.0 /
                            LineStep(state.Display.ScreenAspect, state.Receiver.CompressionFactor);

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
      if (onSaved && !onSaved(result, rowSeconds)) return ExitFailure;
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

// Every carrier of an IQ input received at once, each into a folder of
// its own in the directory (named by its kHz as given), and with --combine
// their copies of each picture merged into the directory: the worst exit
// code of them.
int ReceiveCarriers(const ReceiveRequest& request, std::uint16_t fullWidth, const host::StopSignals& stop) {
  if (request.Input.Kind != edges::InputKind::Iq) return UsageError(Command, "--carrier is for an IQ input (--input iq:...)");
  std::vector<double> carriers;
  std::vector<std::string> names, directories;
  const std::filesystem::path top(request.Directory.empty() ? "." : request.Directory);
  for (const double khz : request.CarriersKhz) {
    char name[40];
    std::snprintf(name, sizeof name, "%.10gkHz", khz);
    carriers.push_back(khz * 1000.0);
    names.push_back(name);
    directories.push_back((top / name).string());
  }
  sdr::CarrierReceivers receivers;
  std::string error;
  if (!receivers.Open(request.Input, carriers, error)) return Failure(Command, error);
  for (const std::string& directory : directories) {
    if (std::error_code failed; !std::filesystem::is_directory(directory) &&
                                !std::filesystem::create_directory(directory, failed)) {
      return Failure(Command, "cannot make the folder '" + directory + "': " + failed.message());
    }
  }
  std::vector<std::shared_ptr<sdr::SignalLog>> logs;
  for (std::size_t k = 0; k < carriers.size(); ++k) logs.push_back(receivers.Log(k));
  sdr::CombinedPictures combined(names, logs, request.Format, top.string());
  const std::vector<int> results = receivers.Run([&](std::unique_ptr<edges::EdgeSource> source, std::size_t k) {
    SavedHook merge;
    if (request.Combine) {
      merge = [&, k](const BatchResult& result, double rowSeconds) {
        std::string failed;
        if (combined.Add(k, {result.SavedName, result.StartSeconds, rowSeconds}, failed)) return true;
        Failure(Command, failed);
        return false;
      };
    }
    return ReceiveFrom(request, fullWidth, directories[k], std::move(source), stop, merge);
  });
  return *std::max_element(results.begin(), results.end());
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
  {
    ProgramState state;
    bool usage = false;
    if (!ReceiverSettings(request.Receiver, state.Settings, Command, usage)) return usage ? ExitUsage : ExitFailure;
  }
  if (std::error_code error; !std::filesystem::is_directory(request.Directory.empty() ? "." : request.Directory, error)) {
    return Failure(Command, "cannot save into '" + request.Directory + "': no such directory");
  }

  // Asked before the input opens, so that a stop is never lost.
  const host::StopSignals stop;
  if (!request.CarriersKhz.empty()) return ReceiveCarriers(request, fullWidth, stop);
  std::string error;
  auto source = edges::OpenEdgeSource(request.Input, error, sdr::Demodulate);
  if (!source) return Failure(Command, error);
  return ReceiveFrom(request, fullWidth, request.Directory, std::move(source), stop);
}

}  // namespace lumis::cli
