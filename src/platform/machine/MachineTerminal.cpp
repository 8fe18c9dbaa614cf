/*
 * Connects the desktop's terminal calls to the machine's screen, keyboard and mouse. Present
 * stores the screen in the machine and shows it in text mode; Poll brings in host input and hands
 * out at most one event per call.
 */
#include "platform/machine/MachineTerminal.h"

namespace lumis::frontend {

void MachineTerminal::Present(const tui::TextScreen& screen) {
  // The copy is kept even in a graphics mode, so Machine::Present can show it once text mode is
  // back.
  machine_.Screen = screen;
  if (!machine_.Vga.InGraphicsMode()) machine_.Out.PresentText(screen);
}

bool MachineTerminal::Poll(tui::TerminalInput& input) {
  machine_.Out.PumpInput(machine_.Keys);
  machine_.Out.PumpMouse(machine_.Pointer);
  input = tui::TerminalInput{};
  // Closing comes before any waiting input, and each later Poll reports it again while the
  // frontend stays closed.
  if (machine_.Closed()) {
    input.What = tui::TerminalInput::Kind::Close;
    return true;
  }
  // The mouse first: the press and release of a click come together.
  if (machine_.Pointer.Waiting()) {
    const input::MouseEvent e = machine_.Pointer.Take();
    using Kind = tui::TerminalInput::Kind;
    input.What = e.What == input::MouseEvent::Kind::Down ? Kind::MouseDown
                 : e.What == input::MouseEvent::Kind::Up ? Kind::MouseUp
                                                        : Kind::MouseMove;
    input.Mouse = {e.X, e.Y};
    input.Double = e.Double;
    return true;
  }
  if (machine_.Keys.KeyWaiting()) {
    const input::KeyStroke k = machine_.Keys.TakeKey();
    input.What = tui::TerminalInput::Kind::Key;
    input.Key = tui::MakeKey(k.Scan, k.Char);
    return true;
  }
  return false;
}

void MachineTerminal::WaitForInput() { machine_.Out.SleepUntilInput(); }

}  // namespace lumis::frontend
