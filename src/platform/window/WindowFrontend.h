// The program's screen as a window on the host's desktop (SDL2): the text
// screen or the adapter's graphics frame, 4:3, scaled by whole multiples
// where they fit; host keys become PC key presses; retrace waits follow the
// window's refresh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/machine/Frontend.h"
#include "platform/tui/TextScreen.h"
#include "platform/window/ScreenFit.h"

// SDL stays out of this header: the executable that opens the window needs
// only the frontend.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_KeyboardEvent;
union SDL_Event;

namespace lumis::dynamic {
struct SdlLibrary;
}

namespace lumis::frontend {

class WindowFrontend : public Frontend {
 public:
  // Opens the window; nothing, and the reason in *error, when no display
  // can be opened.
  static std::unique_ptr<WindowFrontend> Open(std::string* error);
  ~WindowFrontend() override;
  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;

  void PresentText(const tui::TextScreen& screen) override;
  void PresentFrame(const vga::Frame& frame) override;
  bool FrameDue() override;
  void PumpInput(input::Keyboard& keyboard) override;
  void PumpMouse(input::Mouse& mouse) override;
  void WaitForRetrace() override;
  std::uint32_t Pause(std::uint32_t ms) override;
  void SleepUntilInput() override;
  bool Closed() const override { return closed_; }
  void SetTitle(const std::string& title) override;

 private:
  WindowFrontend(std::unique_ptr<const dynamic::SdlLibrary> sdl, SDL_Window* window, SDL_Renderer* renderer);

  // Uploads a picture of w x h pixels and shows it.
  void Show(const std::uint32_t* pixels, int w, int h);
  // Draws the last picture into the window again and presents it.
  void Redraw();
  bool EnsurePicture(int w, int h);
  void HandleKeyDown(const SDL_KeyboardEvent& key, std::uint8_t typed, input::Keyboard& keyboard);
  void AnswerClose(input::Keyboard& keyboard);
  void HandleMouse(const SDL_Event& ev);
  // Paints the text screen when it changed, the cursor's blink turned or
  // the window needs it again, and a frame is due.
  void DrawText();
  bool CursorPhase() const;
  bool Visible() const;
  static std::uint64_t NowUs();

  std::unique_ptr<const dynamic::SdlLibrary> sdl_;  // loaded by Open, never by a command without a window
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* picture_ = nullptr;  // the source picture, at its own size
  SDL_Texture* whole_ = nullptr;    // the picture in whole pixels, before smoothing
  int pictureW_ = 0, pictureH_ = 0, wholeW_ = 0, wholeH_ = 0;
  bool havePicture_ = false;

  // What was shown last, so that an unchanged screen costs nothing.
  bool lastWasText_ = false;
  tui::TextScreen lastText_;
  bool textChanged_ = false;
  bool lastCursorOn_ = false;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint32_t> lastFrame_;

  std::uint64_t lastPresentUs_ = 0, lastRetraceUs_ = 0;
  bool exposed_ = false;

  bool buttonDown_ = false;
  Cell mouseCell_{-1, -1};
  std::vector<input::MouseEvent> mouseEvents_;  // until the mouse is pumped

  std::uint64_t lastCloseKeyUs_ = 0;
  bool closed_ = false;
};

}  // namespace lumis::frontend
