// lumis decode: receives a recording into picture files with the
// desktop's capture on an unseen screen, as fast as the machine allows.
#include "main/DecodeCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imagefiles/RowIo.h"
#include "main/BatchRun.h"
#include "main/FullOptions.h"
#include "imagefiles/FormatTable.h"
#include "imagefiles/PictureFormat.h"
#include "main/ReceiverOptions.h"
#include "main/SubCommands.h"
#include "main/WrappedText.h"
#include "platform/headless/HeadlessFrontend.h"
#include "platform/host/Terminal.h"
#include "platform/edges/InputChoice.h"
#include "sdr/DemodulatedAudio.h"
#include "shell/ProgramState.h"
#include "station/PictureRecord.h"
#include "station/UtcTime.h"

namespace lumis::cli {

namespace {

constexpr const char* Command = "decode";

// Besides a recording, IN can be one of these forms of --input: samples
// from a file or from standard input.
constexpr std::string_view SampleInputs[] = {"raw", "iq"};

bool IsSampleInput(const edges::InputForm& form) {
  // Compares the form's word alone, so the other input forms stay out of both the help text and
  // the choice made in OpenRecording.
  return std::find(std::begin(SampleInputs), std::end(SampleInputs), form.Word) != std::end(SampleInputs);
}

std::string Usage() {
  std::string samples;
  for (const edges::InputForm& form : edges::InputForms())
    if (IsSampleInput(form)) samples += (samples.empty() ? "" : " or ") + std::string(form.Syntax);
  return "Usage: lumis decode [OPTIONS] IN OUT\n"
         "       lumis decode --all [OPTIONS] IN OUT\n" +
         Wrapped("Receives the recording IN (WAV, FLAC, ...; or samples in an input form of the receiver, " + samples +
                     ", see INPUTS in the manual) into the picture file OUT, whose extension (" +
                     CommandLineExtensions() + ") chooses the format; a PNG is a " +
                     std::string(FormatRow(FormatPng)->Help) +
                     " with the picture's colours. The reception is the desktop's capture: it waits for the "
                     "start tone and the phasing, and the picture ends at the stop tone, when the signal is lost "
                     "(10 lines of silence) or with the recording.",
                 0, 0, 76) +
         "\n"
    "  --all                 every picture of the recording, as OUT-1.EXT,\n"
    "                        OUT-2.EXT, ...; a line for each on standard output\n"
    "                        (file, rows, where it starts in the recording, what\n"
    "                        ended it)\n"
    "  --auto-levels         estimate black and white from the recording's start\n"
    "                        as the calibration's Auto does (with phasing\n"
    "                        awaited, the phasing lines tell them)\n"

    "  --grey                write the PNG as grey levels (level x 17)\n"
    "  --json                a record beside each picture (OUT.json): its rows,\n"
    "                        what ended it, slant, line rate, quality\n"
    "  --clock-start UTC     the time the recording began\n"
    "                        (YYYY-MM-DDTHH:MM[:SS]Z), for the records' times\n";
}

constexpr const char* ExitStatus =
    "\n"
    "Exit status: 0 when a picture was saved (with --all: at least one, and\n"
    "every one found), 1 when none was or a file failed, 2 for a wrong\n"
    "command line.\n";

struct DecodeRequest {
  ReceiverChoice Receiver;
  bool AutoLevels = false;
  bool All = false;
  bool Grey = false;  // a grey PNG
  bool Json = false;  // records beside the pictures
  // Left empty without --clock-start; WriteDecodeRecord then sets no times from the clock.
  std::optional<station::UtcSeconds> ClockStart;
  FullChoice Full;
  std::string In, Out;
};

// Reads the command line; -1 to go on, otherwise the exit code.
int ParseDecode(int argc, char** argv, DecodeRequest& request) {
  std::vector<std::string> files;
  const int optionsEnd = TakeEndOfOptions(argc, argv);
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    // From this index on an argument is a file name even if it begins with dashes, so none of the
    // option tests below may see it.
    if (i >= optionsEnd) {
      files.push_back(arg);
      continue;
    }
    // Arguments are handled in order, so a wrong option before --help ends the command first. The
    // 0 returned here counts as finished for DecodeMain, which goes on only with a negative value.
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage().c_str(), stdout);
      std::fputs(ReceiverOptionsHelp().c_str(), stdout);
      std::fputs(FullOptionsHelp, stdout);
      std::fputs(ExitStatus, stdout);
      return 0;
    }
    // The two shared parsers see the argument before this command's own options do. NotMine hands
    // it on to the next test, Failed ends the command with the usage status, and any other result
    // means the argument is dealt with.
    if (const OptionResult r = TakeReceiverOption(argc, argv, i, request.Receiver, Command); r != OptionResult::NotMine) {
      if (r == OptionResult::Failed) return ExitUsage;
      continue;
    }
    if (const OptionResult r = TakeFullOption(argc, argv, i, request.Full, Command); r != OptionResult::NotMine) {
      if (r == OptionResult::Failed) return ExitUsage;
      continue;
    }
    if (arg == "--auto-levels") {
      request.AutoLevels = true;
    } else if (arg == "--all") {
      request.All = true;
    } else if (arg == "--grey") {
      request.Grey = true;
    } else if (arg == "--json") {
      request.Json = true;
    } else if (arg == "--clock-start") {
      if (i + 1 >= argc) return UsageError(Command, "--clock-start needs a value");
      // The increment takes the value along with its option, so the loop does not read it again as
      // a file name; the message below then quotes the value, not the option.
      request.ClockStart = station::ParseUtc(argv[++i]);
      if (!request.ClockStart)
        return UsageError(Command, "bad --clock-start '" + std::string(argv[i]) + "': YYYY-MM-DDTHH:MM[:SS]Z, in UTC");
    } else if (arg.starts_with("--")) {
      return UsageError(Command, "unknown option '" + arg + "'");
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return UsageError(Command, "needs a recording and an output file");
  // Tested after the loop, so the two options exclude each other in whichever order they were
  // given.
  if (request.Receiver.Levels && request.AutoLevels) return UsageError(Command, "--levels and --auto-levels exclude each other");
  request.In = files[0];
  request.Out = files[1];
  return -1;
}

// The input IN names, read as fast as it can be decoded.
std::unique_ptr<edges::EdgeSource> OpenRecording(const std::string& in, std::string& error) {
  edges::InputChoice input;
  const auto forms = edges::InputForms();
  // The word must be followed by a colon: "raw:" at the start selects the sample form, while
  // "rawdata.wav" is opened as a recording. A recording whose own name begins with "raw:" can be
  // given as "./raw:...".
  if (std::any_of(forms.begin(), forms.end(), [&](const edges::InputForm& form) {
        return IsSampleInput(form) && in.starts_with(std::string(form.Word) + ":");
      })) {
    if (!edges::ParseInputChoice(in, input, error)) return nullptr;
  } else {
    input.Kind = edges::InputKind::Recording;
    input.Name = in;
  }
  // Set after both branches, so it also replaces whatever pace the parsed input form came with.
  input.Pace = edges::Pacing::Fast;
  return edges::OpenEdgeSource(input, error, sdr::Demodulate);
}

// The record beside a saved picture; false after a message.
bool WriteDecodeRecord(const DecodeRequest& request, const BatchResult& result,
                       const ProgramState& state) {
  station::PictureRecord record = station::RecordOf(result, "");
  record.Version = LUMIS_VERSION;
  // Both times are whole seconds, rounded down: with a clock start of 12:00:00 a picture starting
  // at 75.9 s is dated 12:01:15. The end is the input's position at this moment, so the record has
  // to be written before the next picture is received.
  if (request.ClockStart) {
    record.StartUtc = *request.ClockStart + static_cast<station::UtcSeconds>(std::floor(result.StartSeconds));
    record.EndUtc = *request.ClockStart + static_cast<station::UtcSeconds>(std::floor(state.Sampling.InputPosition()));
  }
  const std::string name = station::RecordNameOf(result.SavedName);
  if (const std::uint16_t code = station::WriteRecord(name, record, host::Existing::Replace); code != 0) {
    Failure(Command, "cannot write '" + name + "': " + FileResultText(code));
    return false;
  }
  return true;
}

}  // namespace

// Settles the whole command line before the recording is opened, then takes one picture or, with
// --all, loops until the input has no more. Wrong arguments return the usage status; a reception,
// save or record that fails returns the failure status.
int DecodeMain(int argc, char** argv) {
  DecodeRequest request;
  if (const int done = ParseDecode(argc, argv, request); done >= 0) return done;
  BatchRequest batch;
  if (!CommandLineFormatOfName(request.Out, batch.Format)) {
    return UsageError(Command, "'" + request.Out + "': the picture must end in " + CommandLineExtensions());
  }
  if (request.Grey && batch.Format != FormatPng)
    return UsageError(Command, "--grey is for a PNG picture ('" + request.Out + "' is none)");
  // Comes after the check above, which compares with the plain PNG format that the extension
  // gives. Later tests for PNG therefore have to accept both formats, as the one for --full does.
  if (request.Grey) batch.Format = FormatGreyPng;
  if (!FullWidthOf(request.Full, Command, batch.FullWidth)) return ExitUsage;
  // True only when neither an IOC nor a width was given, both being 0 then.
  batch.FullWidthByIoc = request.Full.Ioc == 0 && request.Full.Width == 0;
  if (batch.FullWidth != 0 && batch.Format != FormatPng && batch.Format != FormatGreyPng)
    return UsageError(Command, "--full writes a PNG picture ('" + request.Out + "' is none)");
  batch.AutoLevels = request.AutoLevels;
  batch.Slant = request.Receiver.Slant;
  batch.AutoTune = AutoTuning(request.Receiver);
  batch.AutoLpm = AutoLineRate(request.Receiver);
  batch.Lpm = request.Receiver.Lpm;

  ProgramState state;
  bool usage = false;
  // The flag tells a wrong argument from settings that failed for another reason, and so picks the
  // exit status.
  if (!ReceiverSettings(request.Receiver, state.Settings, Command, usage)) return usage ? ExitUsage : ExitFailure;
  std::string error;
  auto source = OpenRecording(request.In, error);
  if (!source) return Failure(Command, error);
  // The source must be in the state before the reception begins, since the receiver and the
  // progress line reach it through there. The state is declared before the run that refers to it
  // and so outlives it.
  state.Sampling.SetSource(std::move(source));

  frontend::HeadlessFrontend screen;
  BatchRun run(state, Command, screen);
  const BatchOutcome begun = run.Receiver().Begin(batch, true);
  if (begun == BatchOutcome::NoSignal) return Failure(Command, "'" + request.In + "' holds no receiver signal");
  if (begun == BatchOutcome::NoGraphics) return Failure(Command, "the picture surface could not be opened");

  if (!request.All) {
    // OUT takes the picture only once it is complete; an earlier file of
    // that name is replaced, as a command-line tool does with its output.
    batch.FileName = request.Out;
    const BatchResult result = run.Picture(batch);
    // Only Saved leaves this switch; each other outcome returns with its own message, so the code
    // below can count on a finished file.
    switch (result.Outcome) {
      case BatchOutcome::Saved: break;
      case BatchOutcome::NoPicture:
        // With the start tone awaited, the message says that none came; otherwise the input simply
        // ended too early.
        return Failure(Command, state.Receiver.StartToneOn ? "no start tone before the end of '" + request.In + "'"
                                                           : "'" + request.In + "' ended before a picture began");
      case BatchOutcome::TooSmall:
        return Failure(Command, "the picture is too small to save: " + std::to_string(result.Lines) +
                                    " lines received, more than 10 needed");
      case BatchOutcome::Nothing:
        return Failure(Command, "no picture in '" + request.In + "': " + std::to_string(result.Lines) +
                                    " lines of " + NothingText);
      default: return Failure(Command, SaveFailureText(result));
    }
    // A record that cannot be written makes the command fail although the picture is already
    // saved; the picture stays.
    if (request.Json && !WriteDecodeRecord(request, result, state)) return ExitFailure;
    // Someone at the terminal learns what came of the recording; a script
    // reading the exit status gets no chatter.
    if (host::StandardErrorIsTerminal())
      std::fprintf(stderr, "saved %s (%u x %u)%s%s\n", request.Out.c_str(), unsigned{result.Columns},
                   unsigned{result.Lines}, ReceptionText(result).c_str(), QualityText(result).c_str());
    return 0;
  }

  // Every picture, numbered as saved.
  const NumberedName names(request.Out);
  // Counts saved pictures only, and the next name is built from it. A picture that is not saved
  // leaves its number to the following one: saved, too small, saved gives OUT-1 and OUT-2 without
  // a gap.
  int saved = 0;
  // Ends when no further picture begins, or right after a reported picture that the end of the
  // input cut off.
  for (;;) {
    batch.FileName = names.Number(saved + 1);
    const BatchResult result = run.Picture(batch);
    if (result.Outcome == BatchOutcome::NoPicture) break;
    if (result.Outcome == BatchOutcome::Saved) {
      ++saved;
      if (request.Json && !WriteDecodeRecord(request, result, state)) return ExitFailure;
      std::printf("%s: %u rows, from %s, %s%s%s\n", batch.FileName.c_str(), unsigned{result.Lines},
                  RecordingTime(result.StartSeconds).c_str(), PictureEndText(result.End), ReceptionText(result).c_str(),
                  QualityText(result).c_str());
    } else if (result.Outcome == BatchOutcome::TooSmall) {
      // Goes straight to the next picture without a line of output, and so also passes over the
      // InputEnded test at the foot of the loop.
      if (result.Lines == 0) continue;  // the signal was lost before a row came
      std::printf("(not saved): %u rows, from %s, %s: too small\n", unsigned{result.Lines},
                  RecordingTime(result.StartSeconds).c_str(), PictureEndText(result.End));
    } else if (result.Outcome == BatchOutcome::Nothing) {
      std::printf("(not saved): %u rows, from %s, %s: %s\n", unsigned{result.Lines},
                  RecordingTime(result.StartSeconds).c_str(), PictureEndText(result.End), NothingText);
    } else {
      // A file that cannot be written ends the whole run, not just this picture; those saved
      // before it stay.
      return Failure(Command, SaveFailureText(result));
    }
    // Standard output may be a pipe, where lines would otherwise wait in the buffer; each picture
    // is reported as soon as it is done.
    std::fflush(stdout);
    if (result.End == PictureEnd::InputEnded) break;
  }
  if (saved == 0) return Failure(Command, "no picture in '" + request.In + "'");
  return 0;
}

}  // namespace lumis::cli
