// SIGHUP as a request to read the configuration again (what a service
// manager's reload sends): while a HangupSignal lives, the signal sets a
// flag instead of ending or stopping the program. The former handler comes
// back afterwards.
#pragma once

#include <memory>

namespace lumis::host {

class HangupSignal {
 public:
  HangupSignal();
  ~HangupSignal();
  HangupSignal(const HangupSignal&) = delete;
  HangupSignal& operator=(const HangupSignal&) = delete;

  // Whether one came since the last call.
  bool Take();

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace lumis::host
