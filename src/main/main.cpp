// The lumis executable: with no arguments the receiver's desktop; options
// choose what the original fixed in hardware, sub-commands do batch work.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imagefiles/PictureFormat.h"
#include "main/ConvertCommand.h"
#include "main/DecodeCommand.h"
#include "main/Desktop.h"
#include "main/DesktopOptions.h"
#include "main/GenerateCommand.h"
#include "main/InputOptions.h"
#include "main/PackCommands.h"
#include "main/PrintPreviewCommand.h"
#include "main/ReceiveCommand.h"
#include "main/ScheduleCommand.h"
#include "main/ServeCommand.h"
#include "main/SubCommands.h"
#include "platform/host/ProgramPath.h"
#include "shell/DesktopChoices.h"
#include "shell/ProgramState.h"
#include "shell/SettingsLocation.h"
#include "signal/ReceiverParams.h"

namespace {

using lumis::cli::SubCommand;

// One line per sub-command; the picture formats from their table.
std::vector<SubCommand> SubCommands() {
  using lumis::CommandLineFormatNames;
  return {
    {"convert", "convert a picture between the " + CommandLineFormatNames(", ", " and ") + " formats",
     lumis::cli::ConvertMain},
    {"decode", "receive a recording into picture files (" + CommandLineFormatNames(", ", " or ") + ")",
     lumis::cli::DecodeMain},
    {"generate", "write a test fax transmission of a picture as a WAV recording", lumis::cli::GenerateMain},
    {"pack", "pack an executable behind a loader (self-extracting)", lumis::cli::PackMain},
    {"print-preview", "show a hard copy's printer stream as the printed page (PNG)", lumis::cli::PrintPreviewMain},
    {"receive", "receive pictures unattended, without a window, until stopped", lumis::cli::ReceiveMain},
    {"schedule", "check a broadcast schedule and show its next broadcasts", lumis::cli::ScheduleMain},
    {"serve", "serve a folder of pictures as a web page (gallery, JSON API)", lumis::cli::ServeMain},
    {"unpack", "unpack and verify a self-extracting executable", lumis::cli::UnpackMain},
  };
}

// argv[0] alone may be a bare name found through the PATH, so the host is asked for the running
// program's path before the directory is taken from it.
std::string ProgramDirectory(const char* argv0) {
  return lumis::DirectoryOf(lumis::host::RunningProgramPath(argv0));
}

void PrintUsage(const std::string& settingsFile) {
  std::fputs(
      "Usage: lumis [OPTIONS]\n"
      "       lumis COMMAND [ARGUMENTS]\n"
      "Weather-fax receiver: HF radiofax and satellite pictures from a radio's\n"
      "audio tone.\n"
      "\n"
      "Options:\n"
      "  --help       show this text and exit\n"
      "  --version    show the program's version and exit\n",
      stdout);
  std::fputs(lumis::cli::InputOptionsHelp().c_str(), stdout);
  std::fputs(lumis::cli::DesktopOptionsHelp, stdout);
  std::fputs("\nCommands (lumis COMMAND --help for more):\n", stdout);
  for (const SubCommand& c : SubCommands()) std::printf("  %-14s %s\n", c.Name, c.Summary.c_str());
  std::printf(
      "\nFiles:\n"
      "  settings     %s\n"
      "               LUMIS.CNF in the program's directory when it can be\n"
      "               written there, otherwise $XDG_CONFIG_HOME/lumis/LUMIS.CNF\n"
      "               (~/.config/lumis/ by default); --settings FILE names another\n",
      settingsFile.c_str());
  std::fputs(
      "\nExit status of the commands: 0 done, 1 failed (nothing written), 2 wrong\n"
      "arguments, 3 a damaged or incomplete picture was read (convert, generate):\n"
      "a message says what was missing, and what could be read was written.\n",
      stdout);
  std::fputs(
      "\nExit status of the self-extracting lumis when the program does not start:\n"
      "  125          the file is damaged (CRC-32 or checksum mismatch)\n"
      "  126          the unpacked program could not be started (for example\n"
      "               under a file-size limit smaller than the program)\n"
      "  other        \"Runtime error N at 0000:000S.\": the loader could not read\n"
      "               its own file; N is the DOS error number\n",
      stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    for (const SubCommand& c : SubCommands()) {
      if (std::strcmp(argv[1], c.Name) == 0) return c.Run(argc - 2, argv + 2);
    }
  }
  lumis::edges::InputChoice input;
  lumis::cli::DesktopChoice desktop;
  bool inputGiven = false;  // --input wins over the input chosen in the desktop
  for (int i = 1; i < argc; ++i) {
    // The desktop takes no names: a last "--" ends the options.
    if (std::strcmp(argv[i], "--") == 0 && i + 1 == argc) break;
    const bool inputOption = std::strncmp(argv[i], "--input", 7) == 0;
    if (const auto taken = lumis::cli::TakeInputOption(argc, argv, i, input); taken != lumis::cli::OptionResult::NotMine) {
      inputGiven = inputGiven || inputOption;
      if (taken == lumis::cli::OptionResult::Taken) continue;
      return taken == lumis::cli::OptionResult::Done ? 0 : 2;
    }
    if (const auto taken = lumis::cli::TakeDesktopOption(argc, argv, i, desktop); taken != lumis::cli::OptionResult::NotMine) {
      if (taken == lumis::cli::OptionResult::Taken) continue;
      return 2;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage(lumis::FindSettingsLocation(ProgramDirectory(argv[0])).Name);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("lumis %s\n", LUMIS_VERSION);
      return 0;
    }
    std::fprintf(stderr, "lumis: unknown option or command '%s'\nTry 'lumis --help'.\n", argv[i]);
    return 2;
  }

  if (!lumis::cli::CheckDesktopChoice(desktop) || !lumis::cli::TakePrinterEnvironment(desktop)) return 2;

  lumis::ProgramState state;
  state.ProgramDirectory = ProgramDirectory(argv[0]);
  state.SettingsFile = desktop.SettingsFile.empty() ? lumis::FindSettingsLocation(state.ProgramDirectory)
                                                    : lumis::NamedSettingsLocation(desktop.SettingsFile);
  state.Choices = lumis::LoadDesktopChoices(lumis::DesktopChoicesFileName(state.SettingsFile.Name));
  if (!lumis::cli::ConnectDesktopInput(state, input, inputGiven)) return 2;
  lumis::InitReceiverParams(state.Receiver, state.Settings);
  return lumis::cli::RunDesktop(state, desktop);
}
