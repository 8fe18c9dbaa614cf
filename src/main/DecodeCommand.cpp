// lumis decode: receives a recording into a picture file with the
// desktop's capture on an unseen screen, as fast as the machine allows.
#include "main/DecodeCommand.h"
#include "main/PictureFormatName.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "imagefiles/FileResult.h"
#include "imagefiles/RowIo.h"
#include "platform/edges/RecordingSource.h"
#include "platform/headless/HeadlessFrontend.h"
#include "platform/host/Clock.h"
#include "platform/host/DosFile.h"
#include "platform/host/ProgramPath.h"
#include "platform/host/Terminal.h"
#include "platform/machine/Machine.h"
#include "receiver/BatchReception.h"
#include "shell/ProgramState.h"
#include "shell/SettingsFile.h"
#include "shell/SettingsLocation.h"

namespace lumis::cli {

namespace {

constexpr const char* Usage =
    "Usage: lumis decode [OPTIONS] IN OUT\n"
    "Receives the recording IN (WAV, FLAC, ...) into the picture file OUT, whose\n"
    "extension (.fig, .gif, .tif or .png) chooses the format; a PNG is an 8-bit\n"
    "palette PNG with the picture's colours. The reception is the\n"
    "desktop's capture with the settings of the settings file: start tone,\n"
    "phasing, stop tone, compression and directions as set there.\n"
    "\n"
    "  --preset NAME         the receiver preset fax120, fax240, chart, meteosat\n"
    "                        or polar instead of the settings' receiver choices\n"
    "  --levels BLACK:WHITE  the frequencies (Hz) received as black and white\n"
    "  --auto-levels         estimate black and white from the recording's start\n"
    "                        as the calibration's Auto does\n"
    "  --settings FILE       read the settings from FILE instead of the\n"
    "                        desktop's settings file (lumis --help names it)\n"
    "\n"
    "Exit status 0 when the picture was saved, 1 when it was not.\n";

constexpr const char* PresetNames[] = {"fax120", "fax240", "chart", "meteosat", "polar"};

int Fail(const std::string& message) {
  std::fprintf(stderr, "lumis decode: %s\n", message.c_str());
  return 1;
}

bool ParseLevels(const std::string& text, std::uint16_t& black, std::uint16_t& white) {
  char* end = nullptr;
  const unsigned long b = std::strtoul(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != ':') return false;
  const char* second = end + 1;
  const unsigned long w = std::strtoul(second, &end, 10);
  if (end == second || *end != '\0' || b == 0 || w > 65535 || b >= w) return false;
  black = static_cast<std::uint16_t>(b);
  white = static_cast<std::uint16_t>(w);
  return true;
}

// A settings file the user named must be there and whole.
bool ReadSettingsFile(const std::string& name, SettingsRecord& settings, std::string& error) {
  host::DosFile file;
  std::uint16_t r = file.Open(name, host::OpenMode::ReadOnly);
  if (r == host::DosOk) {
    const auto bytes = settings.Bytes();
    r = file.Read(bytes.data(), bytes.size());
  }
  if (r != host::DosOk) error = "cannot read the settings file '" + name + "': " + FileResultText(r);
  return r == host::DosOk;
}

// "\r" progress on a terminal, at most ten times a second.
class ProgressLine {
 public:
  ProgressLine() : on_(host::StandardErrorIsTerminal()) {}
  ~ProgressLine() {
    if (shown_) std::fputs("\n", stderr);
  }
  void Update(std::uint16_t rows, double signalSeconds) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    shown_ = true;
    const auto seconds = static_cast<unsigned>(signalSeconds);
    std::fprintf(stderr, "\rlumis decode: %3u rows received, %u:%02u of signal", unsigned{rows}, seconds / 60,
                 seconds % 60);
    std::fflush(stderr);
  }

 private:
  bool on_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_;
};

// What the command line asks for.
struct DecodeOptions {
  std::string In, Out;
  std::string SettingsFile;  // empty: the program's own settings file
  int Preset = -1;           // a receiver preset, or -1 for the settings' choices
  bool Levels = false;       // Black and White given in Hz
  std::uint16_t Black = 0, White = 0;
  bool Grey = false;         // a grey PNG
  BatchRequest Request;      // the picture's format, --auto-levels
};

// The command line ends here with an exit code, or the decoding proceeds.
constexpr int Proceed = -1;

int ParseArguments(int argc, char** argv, DecodeOptions& options) {
  std::vector<std::string> files;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (arg == "--auto-levels") {
      options.Request.AutoLevels = true;
      continue;
    }
    if (arg == "--grey") {
      options.Grey = true;
      continue;
    }
    if (!arg.starts_with("--")) {
      files.push_back(arg);
      continue;
    }
    if (i + 1 >= argc) return Fail(arg + " needs a value (lumis decode --help)");
    const std::string value = argv[++i];
    if (arg == "--preset") {
      for (int p = 0; p < 5; ++p) {
        if (value == PresetNames[p]) options.Preset = p;
      }
      if (options.Preset < 0) return Fail("unknown preset '" + value + "' (fax120, fax240, chart, meteosat, polar)");
    } else if (arg == "--levels") {
      if (!ParseLevels(value, options.Black, options.White))
        return Fail("bad levels '" + value + "': BLACK:WHITE in Hz, black below white");
      options.Levels = true;
    } else if (arg == "--settings") {
      options.SettingsFile = value;
    } else {
      return Fail("unknown option '" + arg + "' (lumis decode --help)");
    }
  }
  if (files.size() != 2) return Fail("needs a recording and an output file (lumis decode --help)");
  if (options.Levels && options.Request.AutoLevels) return Fail("--levels and --auto-levels exclude each other");
  options.In = files[0];
  options.Out = files[1];
  if (!FormatOfName(options.Out, options.Request.Format))
    return Fail("'" + options.Out + "': the picture must end in .fig, .gif, .tif or .png");
  if (options.Grey && options.Request.Format != FormatPng)
    return Fail("--grey is for a PNG picture ('" + options.Out + "' is none)");
  if (options.Grey) options.Request.Format = FormatGreyPng;
  return Proceed;
}

int Decode(const DecodeOptions& options) {
  const std::string& in = options.In;
  const std::string& out = options.Out;
  ProgramState state;
  state.ProgramDirectory = DirectoryOf(host::RunningProgramPath(nullptr));
  InitReceiverParams(state.Receiver, state.Settings);
  if (options.SettingsFile.empty()) {
    LoadSettings(state.Settings, FindSettingsLocation(state.ProgramDirectory).Name);
  } else if (std::string error; !ReadSettingsFile(options.SettingsFile, state.Settings, error)) {
    return Fail(error);
  }
  if (options.Preset >= 0) {
    const auto& choices = ReceiverPresets[static_cast<std::size_t>(options.Preset)].Choices;
    for (std::size_t k = 0; k < choices.size(); ++k) state.Settings.SetWord(SettingsRecord::LpmChoiceAt + 2 * k, choices[k]);
  }
  if (options.Levels) {
    state.Settings.SetStoredBlackLevel(options.Black);
    state.Settings.SetStoredWhiteLevel(options.White);
    state.Settings.SetStoredLevelRange(LevelRangeOf(options.Black, options.White));
  }

  auto source = std::make_unique<edges::RecordingSource>(in, edges::Pacing::Fast);
  if (!source->Open()) return Fail(source->Error());
  state.Sampling.SetSource(std::move(source));

  frontend::HeadlessFrontend screenless;
  frontend::Machine machine(screenless);
  GraphicsLayer layer(machine, state.Display);
  layer.RegisterDisplayDriver();
  host::SystemClock clock;

  // OUT takes the picture only once it is complete; an earlier file of that
  // name is replaced, as a command-line tool does with its output.
  BatchRequest request = options.Request;
  request.FileName = out;
  BatchResult result;
  {
    ProgressLine progress;
    request.Progress = [&](std::uint16_t rows, double seconds) { progress.Update(rows, seconds); };
    result = ReceiveRecording(state.Reception(), machine, layer, clock, request);
  }

  switch (result.Outcome) {
    case BatchOutcome::Saved: break;
    case BatchOutcome::NoSignal: return Fail("'" + in + "' holds no receiver signal");
    case BatchOutcome::NoStartTone: return Fail("no start tone before the end of '" + in + "'");
    case BatchOutcome::NoGraphics: return Fail("the picture surface could not be opened");
    case BatchOutcome::TooSmall:
      return Fail("the picture is too small to save: " + std::to_string(result.Lines) +
                  " lines received, more than 10 needed");
    case BatchOutcome::FileError: return Fail("cannot write '" + out + "': " + FileResultText(result.Code));
  }
  // Someone at the terminal learns what came of the recording; a script
  // reading the exit status gets no chatter.
  if (host::StandardErrorIsTerminal())
    std::fprintf(stderr, "saved %s (%zu x %u)\n", out.c_str(), RowPixels, unsigned{result.Lines});
  return 0;
}

}  // namespace

int DecodeMain(int argc, char** argv) {
  DecodeOptions options;
  if (const int exit = ParseArguments(argc, argv, options); exit != Proceed) return exit;
  return Decode(options);
}

}  // namespace lumis::cli
