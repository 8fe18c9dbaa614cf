/*
 * Parses the options for full-resolution output and works out from them how many samples a line
 * gets. TakeFullOption is offered one argument at a time and stores what it finds in a FullChoice,
 * where 0 means not given. FullWidthOf comes after the last argument, since it judges the options
 * together and they may stand in any order.
 */
#include "main/FullOptions.h"

#include <cstdlib>
#include <string>

#include "main/OptionValue.h"
#include "main/SubCommands.h"
#include "signal/FullResolution.h"

namespace lumis::cli {

namespace {

// The narrowest line taken: a line must hold its phasing pulse and the 640
// samples the detectors see.
constexpr unsigned LeastFullWidth = 640;

// Reads a decimal number that fills the whole text and lies in low to high, both included;
// otherwise value stays untouched. The minus sign is refused by hand because strtoul accepts it
// and wraps the number round. A number too large for strtoul comes back as its largest value and
// fails the test against high.
bool WholeNumber(const char* text, unsigned low, unsigned high, unsigned& value) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(text, &end, 10);
  if (end == text || *end != '\0' || text[0] == '-' || v < low || v > high) return false;
  value = static_cast<unsigned>(v);
  return true;
}

}  // namespace

const char* const FullOptionsHelp =
    "\n"
    "Full resolution:\n"
    "  --full                every line one row at the transmission's own\n"
    "                        resolution and 256 grey levels, as an 8-bit grey PNG\n"
    "                        (OUT must end in .png); no rows merged, no limit of\n"
    "                        the 790 rows of the picture store\n"
    "  --ioc 576|288         the index of cooperation: 1809 (576) or 904 (288)\n"
    "                        picture elements a line [as the start tone tells:\n"
    "                        300 Hz 576, 675 Hz 288]\n"
    "  --width N             N samples a line instead (640..4096)\n";

// Takes the option's name and value together, or reports a usage error in the name of the given
// command.
OptionResult TakeFullOption(int argc, char** argv, int& i, FullChoice& choice, const char* command) {
  if (std::string(argv[i]) == "--full") {
    choice.Full = true;
    return OptionResult::Taken;
  }
  const auto fail = [&](const std::string& message) {
    UsageError(command, message);
    return OptionResult::Failed;
  };
  bool missing = false;
  if (const char* ioc = OptionValue("--ioc", argc, argv, i, missing); ioc != nullptr || missing) {
    if (missing) return fail("--ioc needs a value");
    // The range test alone would let 300 through, so the two legal values are compared as well.
    // 300 is then already stored in choice.Ioc, but the Failed result makes the choice void.
    if (!WholeNumber(ioc, 288, 576, choice.Ioc) || (choice.Ioc != 288 && choice.Ioc != 576))
      return fail("bad value '" + std::string(ioc) + "' for --ioc: 576 or 288");
    return OptionResult::Taken;
  }
  if (const char* width = OptionValue("--width", argc, argv, i, missing); width != nullptr || missing) {
    if (missing) return fail("--width needs a value");
    if (!WholeNumber(width, LeastFullWidth, MostFullWidth, choice.Width))
      return fail("bad value '" + std::string(width) + "' for --width: " + std::to_string(LeastFullWidth) + " to " +
                  std::to_string(MostFullWidth) + " samples");
    return OptionResult::Taken;
  }
  return OptionResult::NotMine;
}

// Sets width to 0 first, so that it is defined on each way out, the failing ones included.
bool FullWidthOf(const FullChoice& choice, const char* command, std::uint16_t& width) {
  width = 0;
  if (!choice.Full) {
    if (choice.Ioc == 0 && choice.Width == 0) return true;
    // At least one of the two is set here; with both set, the message names --ioc.
    UsageError(command, std::string(choice.Ioc != 0 ? "--ioc" : "--width") + " is for --full");
    return false;
  }
  if (choice.Ioc != 0 && choice.Width != 0) {
    UsageError(command, "--ioc and --width exclude each other");
    return false;
  }
  // An explicit width wins, then the index: --width 1000 gives 1000, --ioc 288 gives 904, and
  // --full alone falls back to 576 and gives 1809.
  width = static_cast<std::uint16_t>(choice.Width != 0 ? choice.Width : ElementsPerLine(choice.Ioc != 0 ? choice.Ioc : 576));
  return true;
}

}  // namespace lumis::cli
