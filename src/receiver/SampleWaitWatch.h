// While a screen receives: keeps the display and the input alive during the
// waits for samples, and lets the user leave when no samples come (a
// signal that has stopped would otherwise hold the screen for ever).
// Watches for as long as it lives.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/machine/Console.h"
#include "signal/ReceiverSampling.h"

namespace lumis {

class SampleWaitWatch {
 public:
  // While no samples come, keys typed are taken in, and an Esc among them,
  // a closed window or `escape` (for keys that go elsewhere) gives the
  // wait up.
  SampleWaitWatch(ReceiverSampling& sampling, frontend::Console& console, std::function<bool()> escape = nullptr);
  ~SampleWaitWatch();
  SampleWaitWatch(const SampleWaitWatch&) = delete;
  SampleWaitWatch& operator=(const SampleWaitWatch&) = delete;

  // A wait was given up; the input counts as ended from then on.
  bool Abandoned() const { return abandoned_; }

  // The keyboard as the screen reads it, with the keys taken in while
  // waiting first: a key is waiting; its next character (an extended key
  // gives 0, then its scan code; Esc once the window has closed); and a
  // whole key as ReadKeyCode gives it.
  bool CharWaiting() const { return !held_.empty() || console_.CharWaiting(); }
  std::uint8_t TakeChar();
  std::uint8_t ReadKeyCode();

 private:
  bool OnWait(bool starved);
  bool EscTyped();

  ReceiverSampling& sampling_;
  frontend::Console& console_;
  std::function<bool()> escape_;
  std::deque<std::uint8_t> held_;
  bool abandoned_ = false;
};

}  // namespace lumis
