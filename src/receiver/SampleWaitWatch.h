// While a screen receives: keeps the display and the input alive during the
// waits for samples, and lets the user leave when the signal has stopped
// (a stopped signal would otherwise hold the screen for ever). Watches for
// as long as it lives.
#pragma once

#include <functional>

#include "platform/frontend/Machine.h"
#include "receiver/ReceiverSampling.h"

namespace lumis {

class SampleWaitWatch {
 public:
  // `escape` says whether the user asked to leave; it is asked, like the
  // window, only while no samples come.
  SampleWaitWatch(ReceiverSampling& sampling, frontend::Machine& machine, std::function<bool()> escape);
  ~SampleWaitWatch();
  SampleWaitWatch(const SampleWaitWatch&) = delete;
  SampleWaitWatch& operator=(const SampleWaitWatch&) = delete;

  // A wait was given up because of the escape or a closed window; the
  // input counts as ended from then on.
  bool Abandoned() const { return abandoned_; }

 private:
  bool OnWait(bool starved);

  ReceiverSampling& sampling_;
  frontend::Machine& machine_;
  std::function<bool()> escape_;
  bool abandoned_ = false;
};

}  // namespace lumis
