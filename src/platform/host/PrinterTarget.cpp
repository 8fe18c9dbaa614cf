/*
 * Matches the printer text exactly, case included, so a file that is itself called lp has to be
 * named by a path such as ./lp.
 */
#include "platform/host/PrinterTarget.h"

namespace lumis::host {

bool ParsePrinterTarget(std::string_view text, PrinterTarget& target, std::string& error) {
  // Cleared first, so a refused "lp:" leaves the automatic target.
  target = {};
  if (text.empty()) return true;
  if (text == "lp") {
    target.What = PrinterTarget::Kind::Spooler;
    return true;
  }
  if (text.starts_with("lp:")) {
    if (text.size() == 3) {
      error = "printer 'lp:' names no queue (lp for the default queue, lp:QUEUE for another)";
      return false;
    }
    target.What = PrinterTarget::Kind::Spooler;
    target.Queue = text.substr(3);
    return true;
  }
  target.What = PrinterTarget::Kind::Path;
  target.Path = text;
  return true;
}

}  // namespace lumis::host
