/*
 * Fills a DesktopChoice from the command line and LUMIS_PRINTER, and refuses bad values with a
 * message on stderr. A caller offers one argument at a time to TakeDesktopOption, which answers
 * NotMine for an argument that is none of its options. TakePrinterEnvironment belongs after the
 * last argument, since it looks at PrinterGiven to see whether --printer came. CheckDesktopChoice
 * also needs the finished choice, because --keys may stand before the --frontend=headless it
 * depends on.
 */
#include "main/DesktopOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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
    "  --keys=SCRIPT  the key script of a headless run, a regular file of up\n"
    "               to 1 MB or the text itself: key names separated by spaces\n"
    "               (Enter Esc F4 Alt-X Up Tab ...), \"typed text\", Click:X:Y,\n"
    "               Idle:N, Close, Shot:NAME (the screen as shown then, as\n"
    "               NAME.png in the current directory); when it is used up\n"
    "               the program ends as if its window were closed (the\n"
    "               settings are saved)\n"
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

// Hands back Failed itself, so that TakeDesktopOption can report and leave in one statement.
OptionResult Missing(const char* option) {
  std::fprintf(stderr, "lumis: %s needs a value\nTry 'lumis --help'.\n", option);
  return OptionResult::Failed;
}

// A key script file is small; reading stops past this, so that a file that
// keeps growing cannot hold the program up.
constexpr std::size_t MaxScriptBytes = 1024 * 1024;

// A script given as the name of a regular file is read from it; the name of
// anything else there (a directory, a device such as /dev/zero, a FIFO that
// would block) is refused with a message; a name that is not there is the
// script itself.
bool ScriptText(const char* value, std::string& script) {
  // A failed lookup sets notThere whatever its cause, so a script text too long to be a file name
  // also ends up as the script itself.
  std::error_code notThere;
  const auto status = std::filesystem::status(value, notThere);
  if (notThere || !std::filesystem::exists(status)) {
    script = value;
    return true;
  }
  // The status is that of a link's target, so a symbolic link to a regular file passes here.
  if (!std::filesystem::is_regular_file(status)) {
    std::fprintf(stderr, "lumis: --keys: '%s' is not a regular file\n", value);
    return false;
  }
  std::ifstream in(value, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "lumis: --keys: cannot read '%s'\n", value);
    return false;
  }
  // One byte more than the limit is asked for, to tell a file of exactly 1048576 bytes, which is
  // taken, from a longer one, which yields 1048577 and is refused below.
  script.resize(MaxScriptBytes + 1);
  in.read(script.data(), static_cast<std::streamsize>(script.size()));  // a read error ends the text
  // Cuts the buffer back to the bytes that really came; without this a short script would be
  // followed by zero bytes up to the full buffer size.
  script.resize(static_cast<std::size_t>(in.gcount()));
  if (script.size() > MaxScriptBytes) {
    std::fprintf(stderr, "lumis: --keys: '%s' is larger than a key script may be (1 MB)\n", value);
    return false;
  }
  return true;
}

}  // namespace

// Tries the option names in turn. A null from OptionValue means either another option or a lacking
// value, and the missing flag tells the two apart. Each check of the flag has to come before the
// next OptionValue call, or the message would name the wrong option.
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
    if (!ScriptText(v, choice.KeyScript)) return OptionResult::Failed;
    std::string error;
    // The parsed form is dropped here and the text stays in the choice; parsing now makes a
    // mistyped key an error of the command line.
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
      // AdapterNames is printed by its length and not as a C string; the precision of %.*s must be
      // an int, hence the cast.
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
    // Keeps TakePrinterEnvironment from replacing this target with the one in LUMIS_PRINTER.
    choice.PrinterGiven = true;
    return OptionResult::Taken;
  }
  if (missing) return Missing("--printer");
  if (const char* v = OptionValue("--settings", argc, argv, i, missing)) {
    // An empty name is refused because an empty SettingsFile already stands for the usual place.
    if (*v == '\0') return Missing("--settings");
    choice.SettingsFile = v;
    return OptionResult::Taken;
  }
  if (missing) return Missing("--settings");
  return OptionResult::NotMine;
}

// With --printer given the variable is not even parsed, so a bad LUMIS_PRINTER does no harm to
// such a run. An unset variable leaves choice.Printer as it was and counts as success.
bool TakePrinterEnvironment(DesktopChoice& choice) {
  const char* v = std::getenv("LUMIS_PRINTER");
  if (choice.PrinterGiven || v == nullptr) return true;
  std::string error;
  if (host::ParsePrinterTarget(v, choice.Printer, error)) return true;
  std::fprintf(stderr, "lumis: LUMIS_PRINTER: %s\n", error.c_str());
  return false;
}

bool CheckDesktopChoice(const DesktopChoice& choice) {
  // A window run has no key script to run out, which is the moment --dump-screen prints at, so
  // both options are tied to the headless frontend.
  if (choice.Frontend != FrontendKind::Headless && (choice.DumpScreen || !choice.KeyScript.empty())) {
    std::fputs("lumis: --keys and --dump-screen need --frontend=headless\n", stderr);
    return false;
  }
  return true;
}

}  // namespace lumis::cli
