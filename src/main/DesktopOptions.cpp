#include "main/DesktopOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "main/OptionValue.h"
#include "platform/headless/KeyScript.h"

namespace lumis::cli {

const char* const DesktopOptionsHelp =
    "  --settings FILE  read the settings from FILE at start and write them\n"
    "               there at the end, instead of the settings file below\n"
    "  --frontend=window|headless\n"
    "               where the desktop runs: a window (the default), or\n"
    "               nowhere, driven by a key script (for tests and scripts)\n"
    "  --keys=SCRIPT  the key script of a headless run, a file or the text\n"
    "               itself: key names separated by spaces (Enter Esc F4 Alt-X\n"
    "               Up Tab ...), \"typed text\", Click:X:Y, Idle:N, Close;\n"
    "               when it is used up the program ends as if its window\n"
    "               were closed (the settings are saved)\n"
    "  --dump-screen  after a headless run, print the text screen as it was\n"
    "               when the key script ran out, as UTF-8 text\n"
    "  --adapter=vga|ega|ega64|ega128|ega192|none\n"
    "               the display adapter the run pretends to have (vga)\n"
    "  --printer TARGET\n"
    "               where hard copies go: a printer device (/dev/usb/lp0),\n"
    "               lp or lp:QUEUE (the print spooler, one raw job each), or a\n"
    "               file each hard copy is appended to (see print-preview);\n"
    "               LUMIS_PRINTER is the default, else the first of\n"
    "               /dev/usb/lp0 and /dev/lp0 that opens\n";

namespace {

OptionResult Missing(const char* option) {
  std::fprintf(stderr, "lumis: %s needs a value\nTry 'lumis --help'.\n", option);
  return OptionResult::Failed;
}

// A script given as the name of a readable file is read from it; anything
// else (a directory too) is the script itself.
std::string ScriptText(const char* value) {
  std::error_code notFound;
  if (std::filesystem::is_directory(value, notFound)) return value;
  std::ifstream in(value, std::ios::binary);
  if (!in) return value;
  // Through the stream, so that a read error ends the text instead of
  // throwing.
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

OptionResult TakeDesktopOption(int argc, char** argv, int& i, DesktopChoice& choice) {
  if (std::strcmp(argv[i], "--dump-screen") == 0) {
    choice.DumpScreen = true;
    return OptionResult::Taken;
  }
  bool missing = false;
  if (const char* v = OptionValue("--frontend", argc, argv, i, missing)) {
    if (std::strcmp(v, "window") == 0) {
      choice.Frontend = FrontendKind::Window;
    } else if (std::strcmp(v, "headless") == 0) {
      choice.Frontend = FrontendKind::Headless;
    } else {
      std::fprintf(stderr, "lumis: unknown frontend '%s' (window or headless)\n", v);
      return OptionResult::Failed;
    }
    return OptionResult::Taken;
  }
  if (missing) return Missing("--frontend");
  if (const char* v = OptionValue("--keys", argc, argv, i, missing)) {
    choice.KeyScript = ScriptText(v);
    std::string error;
    if (!frontend::ParseKeyScript(choice.KeyScript, &error)) {
      std::fprintf(stderr, "lumis: %s\n", error.c_str());
      return OptionResult::Failed;
    }
    return OptionResult::Taken;
  }
  if (missing) return Missing("--keys");
  if (const char* v = OptionValue("--adapter", argc, argv, i, missing)) {
    const auto model = vga::AdapterModelFromName(v);
    if (!model) {
      std::fprintf(stderr, "lumis: unknown adapter '%s' (%.*s)\n", v, static_cast<int>(vga::AdapterNames.size()),
                   vga::AdapterNames.data());
      return OptionResult::Failed;
    }
    choice.Adapter = *model;
    return OptionResult::Taken;
  }
  if (missing) return Missing("--adapter");
  if (const char* v = OptionValue("--printer", argc, argv, i, missing)) {
    if (*v == '\0') return Missing("--printer");
    std::string error;
    if (!host::ParsePrinterTarget(v, choice.Printer, error)) {
      std::fprintf(stderr, "lumis: %s\n", error.c_str());
      return OptionResult::Failed;
    }
    choice.PrinterGiven = true;
    return OptionResult::Taken;
  }
  if (missing) return Missing("--printer");
  if (const char* v = OptionValue("--settings", argc, argv, i, missing)) {
    if (*v == '\0') return Missing("--settings");
    choice.SettingsFile = v;
    return OptionResult::Taken;
  }
  if (missing) return Missing("--settings");
  return OptionResult::NotMine;
}

bool TakePrinterEnvironment(DesktopChoice& choice) {
  const char* v = std::getenv("LUMIS_PRINTER");
  if (choice.PrinterGiven || v == nullptr) return true;
  std::string error;
  if (host::ParsePrinterTarget(v, choice.Printer, error)) return true;
  std::fprintf(stderr, "lumis: LUMIS_PRINTER: %s\n", error.c_str());
  return false;
}

bool CheckDesktopChoice(const DesktopChoice& choice) {
  if (choice.Frontend != FrontendKind::Headless && (choice.DumpScreen || !choice.KeyScript.empty())) {
    std::fputs("lumis: --keys and --dump-screen need --frontend=headless\n", stderr);
    return false;
  }
  return true;
}

}  // namespace lumis::cli
