#include "main/InputOptions.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "main/OptionValue.h"
#include "main/WrappedText.h"
#include "platform/edges/AudioSource.h"
#include "sdr/DemodulatedAudio.h"
#include "shell/ProgramState.h"

namespace lumis::cli {

namespace {

constexpr const char* OtherInputOptionsHelp =
    "  --com1 DEV   the device of COM1 (/dev/ttyS0)\n"
    "  --com2 DEV   the device of COM2 (/dev/ttyS1)\n"
    "  --list-audio list the sound card's capture devices (the sound\n"
    "               server's sources, monitors of its outputs included) by\n"
    "               the names audio:DEVICE takes, and exit\n";

}  // namespace

std::string InputOptionsHelp() {
  constexpr std::size_t Indent = 15, Width = 76;
  std::string forms;
  for (const edges::InputForm& form : edges::InputForms())
    forms += (forms.empty() ? "" : ", ") + std::string(form.Syntax) + " (" + std::string(form.Help) + ")";
  const std::string lead = "  --input SRC  ";
  return lead + Wrapped("where the receiver's signal comes from: " + forms, lead.size(), Indent, Width) +
         OtherInputOptionsHelp;
}

OptionResult TakeInputOption(int argc, char** argv, int& i, edges::InputChoice& input, const char* program) {
  if (std::strcmp(argv[i], "--list-audio") == 0) {
    std::string error;
    const auto devices = edges::ListCaptureDeviceDetails(error);
    if (!error.empty()) {
      std::fprintf(stderr, "%s: %s\n", program, error.c_str());
      return OptionResult::Failed;
    }
    if (devices.empty()) std::puts("No sound card capture devices found.");
    // The name first, as --input audio:NAME takes it; then what it is.
    for (const edges::CaptureDevice& d : devices) {
      std::string about = d.Description == d.Name ? std::string() : d.Description;
      if (d.Rate > 0) about += (about.empty() ? "" : ", ") + std::to_string(d.Rate) + " Hz";
      std::printf("%s%s%s\n", d.Name.c_str(), about.empty() ? "" : "  ", about.c_str());
    }
    return OptionResult::Done;
  }
  for (const char* option : {"--input", "--com1", "--com2"}) {
    bool missing = false;
    const char* value = OptionValue(option, argc, argv, i, missing);
    if (missing) {
      std::fprintf(stderr, "%s: %s needs a value\nTry '%s --help'.\n", program, option, program);
      return OptionResult::Failed;
    }
    if (value == nullptr) continue;
    if (option[2] == 'i') {
      std::string error;
      if (!edges::ParseInputChoice(value, input, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return OptionResult::Failed;
      }
    } else {
      (option[5] == '1' ? input.Com1 : input.Com2) = value;
    }
    return OptionResult::Taken;
  }
  return OptionResult::NotMine;
}

bool ConnectInput(ProgramState& state, const edges::InputChoice& input) {
  std::string error;
  auto source = edges::OpenEdgeSource(input, error, sdr::Demodulate);
  if (!source) {
    std::fprintf(stderr, "lumis: %s\n", error.c_str());
    return false;
  }
  state.Sampling.SetSource(std::move(source));
  state.Input = input;
  return true;
}

bool ConnectDesktopInput(ProgramState& state, const edges::InputChoice& input, bool given) {
  if (given || state.Choices.Input.empty()) return ConnectInput(state, input);
  edges::InputChoice remembered = input;  // the serial devices of --com1 and --com2 stay
  std::string error;
  if (edges::ParseInputChoice(state.Choices.Input, remembered, error)) {
    auto source = edges::OpenEdgeSource(remembered, error);
    if (source) {
      state.Sampling.SetSource(std::move(source));
      state.Input = remembered;
      return true;
    }
  }
  std::fprintf(stderr, "lumis: the input chosen last time (%s): %s; the serial interface instead\n",
               state.Choices.Input.c_str(), error.c_str());
  return ConnectInput(state, input);
}

}  // namespace lumis::cli
