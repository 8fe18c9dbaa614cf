// The options of the desktop run: the settings file, the frontend, the
// adapter the run pretends to have, the printer, and for headless runs a
// key script and a dump of the final text screen.
#pragma once

#include <string>

#include "main/InputOptions.h"
#include "platform/host/PrinterTarget.h"
#include "platform/vga/AdapterModel.h"

namespace lumis::cli {

enum class FrontendKind { Window, Headless };

struct DesktopChoice {
  FrontendKind Frontend = FrontendKind::Window;
  vga::AdapterModel Adapter;
  std::string KeyScript;  // the script's text
  bool DumpScreen = false;
  host::PrinterTarget Printer;
  bool PrinterGiven = false;  // by --printer
  std::string SettingsFile;   // empty: the usual place
};

// Looks at argv[i] (and takes its value, moving i on); Failed after a
// message.
OptionResult TakeDesktopOption(int argc, char** argv, int& i, DesktopChoice& choice);
// Checks the options together; false after a message.
bool CheckDesktopChoice(const DesktopChoice& choice);
// Without --printer, LUMIS_PRINTER names the printer; false after a
// message.
bool TakePrinterEnvironment(DesktopChoice& choice);

// The options' lines for --help.
extern const char* const DesktopOptionsHelp;

}  // namespace lumis::cli
