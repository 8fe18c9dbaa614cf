// The PC the program runs on: display adapter and graphics library,
// keyboard, text screen, and the frontend that shows them. Every wait of
// the program goes through here, so input keeps arriving and the screen
// keeps being shown while it waits.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/machine/Console.h"
#include "platform/machine/Frontend.h"
#include "platform/tui/TextScreen.h"
#include "platform/vga/Adapter.h"
#include "platform/vga/Frame.h"
#include "platform/vga/GraphicsLibrary.h"

namespace lumis::frontend {

class Machine final : public Console {
 public:
  explicit Machine(Frontend& frontend, vga::AdapterModel model = {})
      : Vga(model), Graphics(Vga), Out(frontend) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  vga::Adapter Vga;
  vga::GraphicsLibrary Graphics;
  input::Keyboard Keys;
  input::Mouse Pointer;
  tui::TextScreen Screen;
  Frontend& Out;

  // Input in, and the screen out when a frame is due.
  void Pump() override;
  void ShowIfDue() override {
    if (Out.FrameDue()) Present();
  }
  // Shows the screen now: the frame the adapter composes in a graphics
  // mode, the text screen otherwise.
  void Present();
  void WaitForRetrace();
  void Pause(std::uint32_t ms);
  // Waits for a keystroke in the keyboard buffer; false when the window
  // closed first.
  bool WaitForKey();
  // The text console's key test and key read: whether a key is waiting
  // (pumping input first; true once the window has closed, so that loops
  // waiting for a key end), and one character, an extended key as 0 and
  // then its scan code (Esc once the window has closed). Busy loops must
  // call KeyPressed or Pump now and then, or no input arrives and nothing
  // is shown.
  bool KeyPressed();
  std::uint8_t ReadChar() override;
  bool Closed() const override { return Out.Closed(); }
  void SetTitle(const std::string& title) override { Out.SetTitle(title); }
  bool CharWaiting() const override { return Keys.CharWaiting(); }
  std::uint8_t TakeChar() override { return Keys.TakeChar(); }
  input::RawKeyHook SetRawHook(input::RawKeyHook hook) override { return Keys.SetRawHook(std::move(hook)); }

  // The picture the adapter shows now (graphics modes).
  const vga::Frame& ComposeFrame();

 private:
  vga::Frame frame_;
};

}  // namespace lumis::frontend
