// What the program's screen and keyboard are connected to: a window on the
// desktop, or nothing at all (headless, for tests and scripts). The machine
// (Machine.h) calls these from every wait of the program.
#pragma once

#include <cstdint>
#include <string>

namespace lumis::tui {
class TextScreen;
}
namespace lumis::vga {
struct Frame;
}
namespace lumis::input {
class Keyboard;
class Mouse;
}

namespace lumis::frontend {

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Shows the text screen, or a composed graphics frame.
  virtual void PresentText(const tui::TextScreen& screen) = 0;
  virtual void PresentFrame(const vga::Frame& frame) = 0;
  // Whether a present now would be seen (a window shows at most 60 frames
  // per second), so that the machine composes only frames that count.
  virtual bool FrameDue() = 0;

  // Hands the host input that has arrived to the keyboard.
  virtual void PumpInput(input::Keyboard& keyboard) = 0;
  // Hands mouse actions on the text screen's cells to the mouse.
  virtual void PumpMouse(input::Mouse& mouse) { (void)mouse; }
  // Returns at the next vertical retrace of the screen.
  virtual void WaitForRetrace() = 0;
  // Waits up to ms milliseconds and returns how many passed; a window
  // returns after a slice so that the machine keeps the screen alive.
  virtual std::uint32_t Pause(std::uint32_t ms) = 0;
  // Sleeps until host input may have arrived (at most a short slice).
  virtual void SleepUntilInput() = 0;
  // The window was closed (headless: the key script was used up while the
  // program waited for a key, or it said "Close").
  virtual bool Closed() const = 0;
  // The window's title (UTF-8): the program says there what it is doing,
  // so that the screens themselves stay as they are.
  virtual void SetTitle(const std::string& title) = 0;
};

}  // namespace lumis::frontend
