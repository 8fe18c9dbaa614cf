// Where the hard copies of a run go, as the user names it once per run
// (--printer TARGET, or LUMIS_PRINTER).
#pragma once

#include <string>
#include <string_view>

namespace lumis::host {

struct PrinterTarget {
  enum class Kind {
    // Nothing named: the first of AutomaticPrinterDevices that opens.
    Automatic,
    // A device, a pipe or a file: a device or pipe (or any name under
    // /dev/) is written raw, anything else is a file each hard copy is
    // appended to.
    Path,
    // The system's print spooler: each hard copy becomes one raw job.
    Spooler,
  };
  Kind What = Kind::Automatic;
  std::string Path;   // Kind::Path
  std::string Queue;  // Kind::Spooler; empty for the spooler's default queue
};

inline constexpr const char* AutomaticPrinterDevices[] = {"/dev/usb/lp0", "/dev/lp0"};

// "" names no printer (automatic), "lp" the spooler's default queue,
// "lp:QUEUE" a queue, anything else a path. False, with a message, for
// "lp:" without a queue.
bool ParsePrinterTarget(std::string_view text, PrinterTarget& target, std::string& error);

}  // namespace lumis::host
