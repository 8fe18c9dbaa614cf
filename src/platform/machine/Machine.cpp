#include "platform/machine/Machine.h"
#include "platform/vga/ScanOut.h"

#include <algorithm>

namespace lumis::frontend {

void Machine::Pump() {
  Out.PumpInput(Keys);
  // Only the desktop reads the mouse (through its terminal); clicks made
  // while an image screen waits here would otherwise reach the desktop
  // once it returns.
  Out.PumpMouse(Pointer);
  while (Pointer.Waiting()) Pointer.Take();
  if (Out.FrameDue()) Present();
}

void Machine::Present() {
  if (Vga.InGraphicsMode()) {
    Out.PresentFrame(ComposeFrame());
  } else {
    Out.PresentText(Screen);
  }
}

const vga::Frame& Machine::ComposeFrame() {
  vga::Compose(Vga, frame_);
  return frame_;
}

void Machine::WaitForRetrace() {
  Pump();
  Out.WaitForRetrace();
}

void Machine::Pause(std::uint32_t ms) {
  while (ms > 0 && !Out.Closed()) {
    Pump();
    const std::uint32_t passed = Out.Pause(ms);
    ms -= std::min(ms, std::max<std::uint32_t>(passed, 1));
  }
}

bool Machine::WaitForKey() {
  for (;;) {
    Pump();
    if (Out.Closed()) return false;
    if (Keys.CharWaiting()) return true;
    Out.SleepUntilInput();
  }
}

bool Machine::KeyPressed() {
  Pump();
  return Out.Closed() || Keys.CharWaiting();
}

std::uint8_t Machine::ReadChar() {
  if (!WaitForKey()) return 0x1B;
  return Keys.TakeChar();
}

}  // namespace lumis::frontend
