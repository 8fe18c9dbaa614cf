// What a screen that receives needs of the machine while samples come: the
// input pumped (and the screen shown when a frame is due), the window's
// closing and title, the typed characters, and a hook on the raw key
// codes. The machine is one; a screen holds no more of it than this.
#pragma once

#include <cstdint>
#include <string>

#include "platform/input/Keyboard.h"

namespace lumis::frontend {

class Console {
 public:
  virtual ~Console() = default;

  // Input in, and the screen out when a frame is due.
  virtual void Pump() = 0;
  // The screen out when a frame is due, and nothing taken in.
  virtual void ShowIfDue() = 0;
  virtual bool Closed() const = 0;
  virtual void SetTitle(const std::string& title) = 0;

  // The keyboard buffer as it stands: a character waiting, and the next
  // one (an extended key gives 0, then its scan code).
  virtual bool CharWaiting() const = 0;
  virtual std::uint8_t TakeChar() = 0;
  // The next character, pumping input until one comes; Esc once the
  // window has closed.
  virtual std::uint8_t ReadChar() = 0;
  // Every raw key code goes to `hook` instead of the buffer while it is
  // set; the answer is the hook it replaces.
  virtual input::RawKeyHook SetRawHook(input::RawKeyHook hook) = 0;
};

}  // namespace lumis::frontend
