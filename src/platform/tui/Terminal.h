// What the desktop needs from the screen and input outside it: a place to
// show the text screen and a source of keystrokes and mouse actions.
#pragma once

#include <cstdint>

#include "platform/tui/Geometry.h"
#include "platform/tui/Keys.h"
#include "platform/tui/TextScreen.h"

namespace lumis::tui {

struct TerminalInput {
  enum class Kind : std::uint8_t { Key, MouseDown, MouseUp, MouseMove, Close };
  Kind What = Kind::Key;
  KeyCode Key = 0;
  Point Mouse;  // text cell
  bool Double = false;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the screen as it now is.
  virtual void Present(const TextScreen& screen) = 0;
  // The next input, without waiting; false when there is none. Once the
  // user has closed the program's window (or a script has run out) it keeps
  // answering Close.
  virtual bool Poll(TerminalInput& input) = 0;
  // Waits until input may have arrived, or a short while (well under a
  // second, so that the clocks keep running).
  virtual void WaitForInput() = 0;
};

}  // namespace lumis::tui
