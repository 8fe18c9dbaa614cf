// SIGINT, SIGTERM and SIGHUP as a request to stop: while a StopSignals
// lives, the signals set a flag instead of ending the program, and break a
// wait for input (a read of a pipe) so the program can look at it. SIGHUP
// (the terminal or the ssh session closed) would otherwise end the program
// at once, losing the picture in progress. The former handlers come back
// afterwards.
#pragma once

#include <memory>

namespace lumis::host {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // A stop was asked for since this was made.
  bool Requested() const;
  // The signal that asked ("SIGINT", "SIGTERM", "SIGHUP"), empty when none
  // did.
  const char* Name() const;

 private:
  struct Saved;  // the former handlers
  std::unique_ptr<Saved> saved_;
};

}  // namespace lumis::host
