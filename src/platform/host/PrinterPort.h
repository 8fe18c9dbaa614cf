// The printer as a hard copy sees it: a raw byte sink with a readiness
// probe and an output status.
#pragma once

#include <cstdint>
#include <string>

namespace lumis::host {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;

  // Starts a hard copy by feeding one line; true when the printer took the
  // line feed. When it did not, nothing of the hard copy is sent.
  virtual bool Probe() = 0;
  // Sends one byte and returns the output status: 0, or non-zero from the
  // first failure on, after which nothing more goes out in this hard copy.
  virtual std::uint16_t Put(std::uint8_t byte) = 0;
  // Ends a probed hard copy: all that was sent reaches the printer (a
  // spooler gets the job). Returns the output status.
  virtual std::uint16_t EndJob() = 0;
  // Ends a probed hard copy that printed nothing after the probe: a
  // spooler gets no job.
  virtual void CancelJob() = 0;
  // Why the last hard copy was not ready or stopped, where the port can
  // tell; empty otherwise.
  virtual std::string Problem() const { return {}; }
};

}  // namespace lumis::host
