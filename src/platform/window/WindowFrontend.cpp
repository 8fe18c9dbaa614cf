#include "platform/window/WindowFrontend.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>

#include "platform/dynamic/SdlLibrary.h"
#include "platform/vga/Frame.h"
#include "platform/window/LateXErrors.h"
#include "platform/window/SdlKeys.h"
#include "platform/window/TextPainter.h"

namespace lumis::frontend {

namespace {

constexpr char Title[] = "LUMIS";
constexpr char ClassName[] = "lumis";  // the name of the desktop entry, lumis.desktop
constexpr std::uint64_t FrameUs = 1000000 / 60;
// A retrace that comes this close to its time counts as on time (the
// window's own refresh is not exactly 60 Hz).
constexpr std::uint64_t RetraceSlackUs = 2000;
// How often a close of the window repeats its Esc while an image screen
// goes on.
constexpr std::uint64_t CloseKeyEveryUs = 250000;

// Whether the renderer's OpenGL is drawn by the processor (Mesa's llvmpipe
// or softpipe, as on a machine or virtual X server without a GPU).
bool DrawsOnSoftwareOpenGl(const dynamic::SdlLibrary& sdl, SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (sdl.GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      std::string_view(info.name).substr(0, 6) != "opengl")
    return false;
  constexpr unsigned GlRenderer = 0x1F01;  // GL_RENDERER
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(sdl.GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(GlRenderer) : nullptr;
  if (name == nullptr) return false;
  const std::string_view text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string_view::npos || text.find("softpipe") != std::string_view::npos ||
         text.find("Software Rasterizer") != std::string_view::npos;
}

}  // namespace

std::uint64_t WindowFrontend::NowUs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

std::unique_ptr<WindowFrontend> WindowFrontend::Open(std::string* error) {
  std::string loadError;
  std::unique_ptr<const dynamic::SdlLibrary> library = dynamic::LoadSdl(loadError);
  if (library == nullptr) {
    if (error != nullptr) *error = "cannot open the display: " + loadError;
    return nullptr;
  }
  const dynamic::SdlLibrary& sdl = *library;
  const auto fail = [error, &sdl](const char* what) {
    if (error != nullptr) *error = std::string(what) + ": " + sdl.GetError();
    return nullptr;
  };
  // Whole pixels: every scaling the window does is set per texture below.
  sdl.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A window on the desktop, X11 or Wayland; not a console's whole screen
  // (unless SDL_VIDEODRIVER asks for it): without a desktop there is no
  // display.
  sdl.SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  // A window among others: the desktop's compositor stays on.
  sdl.SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The desktop finds the program's entry and icon by the window's class,
  // which SDL would otherwise take from the name of the running file: for
  // the self-extracting lumis, a memory file's. A class the user set stays.
  sdl.setenv("SDL_VIDEO_X11_WMCLASS", ClassName, 0);
  sdl.setenv("SDL_VIDEO_WAYLAND_WMCLASS", ClassName, 0);
  PassLateErrorsOfClosedWindow();
  if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot open the display");

  SDL_Rect usable{0, 0, ScreenWidth, ScreenHeight};
  sdl.GetDisplayUsableBounds(0, &usable);
  // Leave room for the window's frame.
  const int scale = StartScale(usable.w * 9 / 10, usable.h * 9 / 10);
  // Hidden until the renderer is chosen: an OpenGL renderer makes SDL
  // replace the window with one that can take OpenGL, and the desktop
  // would see a window come and go before the one that stays.
  SDL_Window* window = sdl.CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth * scale,
                                        ScreenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot open a window");
  }
  sdl.SetWindowMinimumSize(window, ScreenWidth / 2, ScreenHeight / 2);
  SDL_Renderer* renderer = sdl.CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer != nullptr && DrawsOnSoftwareOpenGl(sdl, renderer)) {
    // OpenGL without a graphics card wakes a dozen rasterizer threads for
    // every picture; SDL's own drawing does the same work in this thread,
    // and puts it on the screen without OpenGL too.
    sdl.DestroyRenderer(renderer);
    sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = sdl.CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) renderer = sdl.CreateRenderer(window, -1, 0);
  if (renderer == nullptr) {
    sdl.DestroyWindow(window);
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot draw into the window");
  }
  sdl.ShowWindow(window);
  return std::unique_ptr<WindowFrontend>(new WindowFrontend(std::move(library), window, renderer));
}

WindowFrontend::WindowFrontend(std::unique_ptr<const dynamic::SdlLibrary> sdl, SDL_Window* window,
                               SDL_Renderer* renderer)
    : sdl_(std::move(sdl)), window_(window), renderer_(renderer) {
  lastRetraceUs_ = NowUs();
  sdl_->SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl_->RenderClear(renderer_);
  sdl_->RenderPresent(renderer_);
}

WindowFrontend::~WindowFrontend() {
  if (whole_ != nullptr) sdl_->DestroyTexture(whole_);
  if (picture_ != nullptr) sdl_->DestroyTexture(picture_);
  sdl_->DestroyRenderer(renderer_);
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (sdl_->GetWindowWMInfo(window_, &wm) == SDL_TRUE && wm.subsystem == SDL_SYSWM_X11)
    ClosingXWindow(wm.info.x11.window);
  sdl_->DestroyWindow(window_);
  sdl_->QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowFrontend::Visible() const {
  // Nothing to see in a minimised window, and a present there may wait far
  // longer than a frame.
  return (sdl_->GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

bool WindowFrontend::CursorPhase() const {
  return (NowUs() / 1000 / CursorBlinkMs) % 2 == 0;
}

namespace {

bool SameText(const tui::TextScreen& a, const tui::TextScreen& b) {
  if (a.CursorVisible() != b.CursorVisible() ||
      (a.CursorVisible() && (a.CursorX() != b.CursorX() || a.CursorY() != b.CursorY()))) {
    return false;
  }
  for (int y = 0; y < tui::TextScreen::Rows; ++y)
    for (int x = 0; x < tui::TextScreen::Columns; ++x)
      if (!(a.At(x, y) == b.At(x, y))) return false;
  return true;
}

}  // namespace

void WindowFrontend::PresentText(const tui::TextScreen& screen) {
  if (!lastWasText_ || !SameText(screen, lastText_)) {
    lastWasText_ = true;
    lastText_ = screen;
    textChanged_ = true;
  }
  DrawText();
}

void WindowFrontend::DrawText() {
  // At most one picture a frame: a screen that changes faster is shown as
  // it is at the next frame.
  if (!lastWasText_ || !FrameDue() || !Visible()) return;
  const bool cursorOn = CursorPhase();
  const bool blinked = lastText_.CursorVisible() && cursorOn != lastCursorOn_;
  if (!textChanged_ && !blinked && !exposed_) return;
  textChanged_ = false;
  lastCursorOn_ = cursorOn;
  PaintText(lastText_, cursorOn, pixels_);
  Show(pixels_.data(), TextPixelsW, TextPixelsH);
}

void WindowFrontend::PresentFrame(const vga::Frame& frame) {
  if (frame.Width <= 0 || frame.Height <= 0) return;
  if (!lastWasText_ && !exposed_ && frame.Width == pictureW_ && frame.Height == pictureH_ &&
      frame.Pixels == lastFrame_) {
    return;
  }
  lastWasText_ = false;
  lastFrame_ = frame.Pixels;
  Show(frame.Pixels.data(), frame.Width, frame.Height);
}

void WindowFrontend::SetTitle(const std::string& title) { sdl_->SetWindowTitle(window_, title.c_str()); }

bool WindowFrontend::FrameDue() { return NowUs() - lastPresentUs_ + RetraceSlackUs >= FrameUs; }

bool WindowFrontend::EnsurePicture(int w, int h) {
  if (picture_ == nullptr || w != pictureW_ || h != pictureH_) {
    if (picture_ != nullptr) sdl_->DestroyTexture(picture_);
    picture_ = sdl_->CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (picture_ == nullptr) return false;
    sdl_->SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    pictureW_ = w;
    pictureH_ = h;
  }
  return true;
}

void WindowFrontend::Show(const std::uint32_t* pixels, int w, int h) {
  if (!EnsurePicture(w, h)) return;
  sdl_->UpdateTexture(picture_, nullptr, pixels, w * static_cast<int>(sizeof(std::uint32_t)));
  havePicture_ = true;
  Redraw();
}

void WindowFrontend::Redraw() {
  lastPresentUs_ = NowUs();
  if (!Visible()) {
    exposed_ = true;  // drawn when the window comes back
    return;
  }
  exposed_ = false;
  int outW = 0, outH = 0;
  sdl_->GetRendererOutputSize(renderer_, &outW, &outH);
  sdl_->SetRenderTarget(renderer_, nullptr);
  sdl_->SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl_->RenderClear(renderer_);
  if (havePicture_) {
    const ScreenRect fit = FitScreen(outW, outH);
    const SDL_Rect dest{fit.X, fit.Y, fit.W, fit.H};
    const int fx = WholeFactor(pictureW_, fit.W), fy = WholeFactor(pictureH_, fit.H);
    const bool exact = pictureW_ * fx == fit.W && pictureH_ * fy == fit.H;
    if (exact || !sdl_->RenderTargetSupported(renderer_)) {
      sdl_->RenderCopy(renderer_, picture_, nullptr, &dest);
    } else {
      // Whole pixels first, then smoothed to the screen's size: every
      // pixel stays sharp, with at most one blended line at its edges.
      const int ww = pictureW_ * fx, wh = pictureH_ * fy;
      if (whole_ == nullptr || ww != wholeW_ || wh != wholeH_) {
        if (whole_ != nullptr) sdl_->DestroyTexture(whole_);
        whole_ = sdl_->CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, ww, wh);
        wholeW_ = ww;
        wholeH_ = wh;
        if (whole_ != nullptr) sdl_->SetTextureScaleMode(whole_, SDL_ScaleModeLinear);
      }
      if (whole_ != nullptr && sdl_->SetRenderTarget(renderer_, whole_) == 0) {
        sdl_->RenderCopy(renderer_, picture_, nullptr, nullptr);
        sdl_->SetRenderTarget(renderer_, nullptr);
        sdl_->RenderCopy(renderer_, whole_, nullptr, &dest);
      } else {
        sdl_->SetRenderTarget(renderer_, nullptr);
        sdl_->RenderCopy(renderer_, picture_, nullptr, &dest);
      }
    }
  }
  sdl_->RenderPresent(renderer_);
}

void WindowFrontend::HandleKeyDown(const SDL_KeyboardEvent& key, std::uint8_t typed,
                                   input::Keyboard& keyboard) {
  const std::optional<input::HostKey> host =
      HostKeyFromSdl(key.keysym.scancode, key.keysym.mod, key.keysym.sym, typed);
  if (host) keyboard.Press(*host);
}

void WindowFrontend::AnswerClose(input::Keyboard& keyboard) {
  // A closed window ends the program the way its user would, so that
  // nothing is lost: the desktop and the screens that read keys see the
  // close and leave as with Alt-X and Esc; an image screen that only
  // watches the keyboard (a capture waiting for its signal or taking
  // lines) gets Esc itself, again while it goes on.
  if (!closed_ || lastWasText_) return;
  const std::uint64_t now = NowUs();
  if (now - lastCloseKeyUs_ < CloseKeyEveryUs) return;
  if (!keyboard.Hooked() && keyboard.KeyWaiting()) return;
  lastCloseKeyUs_ = now;
  input::HostKey esc;
  esc.Make = input::Make::Esc;
  keyboard.Press(esc);
}

void WindowFrontend::HandleMouse(const SDL_Event& ev) {
  // Only the desktop takes the mouse; image screens answer keys alone.
  if (!lastWasText_) {
    buttonDown_ = false;
    return;
  }
  int winW = 1, winH = 1, outW = 1, outH = 1;
  sdl_->GetWindowSize(window_, &winW, &winH);
  sdl_->GetRendererOutputSize(renderer_, &outW, &outH);
  const ScreenRect fit = FitScreen(outW, outH);
  const auto cellOf = [&](int x, int y) -> std::optional<Cell> {
    // Window coordinates to the drawing's pixels (they differ on high
    // resolution screens); a held button follows the mouse off the screen.
    const int px = winW > 0 ? x * outW / winW : x, py = winH > 0 ? y * outH / winH : y;
    if (buttonDown_) return NearestCell(fit, px, py);
    return CellAt(fit, px, py);
  };
  using Kind = input::MouseEvent::Kind;
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN: {
      if (ev.button.button != SDL_BUTTON_LEFT) return;
      const std::optional<Cell> c = cellOf(ev.button.x, ev.button.y);
      if (!c) return;
      buttonDown_ = true;
      mouseCell_ = *c;
      mouseEvents_.push_back({Kind::Down, c->X, c->Y, ev.button.clicks >= 2});
      return;
    }
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.button != SDL_BUTTON_LEFT || !buttonDown_) return;
      const Cell c = *cellOf(ev.button.x, ev.button.y);
      buttonDown_ = false;
      mouseCell_ = c;
      mouseEvents_.push_back({Kind::Up, c.X, c.Y, false});
      return;
    }
    case SDL_MOUSEMOTION: {
      const std::optional<Cell> c = cellOf(ev.motion.x, ev.motion.y);
      if (!c || *c == mouseCell_) return;
      mouseCell_ = *c;
      mouseEvents_.push_back({Kind::Move, c->X, c->Y, false});
      return;
    }
    default:
      return;
  }
}

void WindowFrontend::PumpMouse(input::Mouse& mouse) {
  for (const input::MouseEvent& e : mouseEvents_) mouse.Push(e);
  mouseEvents_.clear();
}

void WindowFrontend::PumpInput(input::Keyboard& keyboard) {
  // A key that types waits for its text, which SDL sends right after it.
  SDL_KeyboardEvent typing{};
  bool waitingForText = false;
  const auto pressTyping = [&](std::uint8_t typed) {
    if (waitingForText) HandleKeyDown(typing, typed, keyboard);
    waitingForText = false;
  };
  // Text right after a key is that key's, also where it is not waited for
  // (the keypad's, which the program's Num Lock decides).
  bool afterKey = false;
  SDL_Event ev;
  while (sdl_->PollEvent(&ev) != 0) {
    const bool textOfKey = afterKey;
    afterKey = ev.type == SDL_KEYDOWN;
    switch (ev.type) {
      case SDL_KEYDOWN:
        pressTyping(0);
        if (TypesText(ev.key.keysym.scancode)) {
          typing = ev.key;
          waitingForText = true;
        } else {
          HandleKeyDown(ev.key, 0, keyboard);
        }
        break;
      case SDL_TEXTINPUT:
        if (waitingForText) {
          pressTyping(Cp437FromUtf8(ev.text.text));
        } else if (!textOfKey && !keyboard.Hooked()) {
          // An input method's text comes without its keys: the characters
          // alone, as the keyboard types those its layout has no key for.
          for (const char c : Cp437TextFromUtf8(ev.text.text)) {
            input::HostKey typed;
            typed.Char = static_cast<std::uint8_t>(c);
            keyboard.Press(typed);
          }
        }
        break;
      case SDL_QUIT:
        pressTyping(0);
        closed_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
        pressTyping(0);
        HandleMouse(ev);
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN) {
          exposed_ = true;
        }
        break;
      default:
        break;
    }
  }
  pressTyping(0);
  AnswerClose(keyboard);
  if (lastWasText_) {
    DrawText();
  } else if (exposed_) {
    Redraw();
  }
}

void WindowFrontend::WaitForRetrace() {
  // With vsync the last present returned at the window's refresh and the
  // time is up already; without it (or when nothing was presented, or the
  // window is hidden and presents return at once) a 60 Hz timer stands in.
  std::uint64_t now = NowUs();
  const std::uint64_t due = lastRetraceUs_ + FrameUs;
  if (now + RetraceSlackUs < due) {
    sdl_->Delay(static_cast<std::uint32_t>((due - now + 999) / 1000));
    now = NowUs();
  }
  // A program that fell behind starts counting afresh.
  lastRetraceUs_ = now > due + FrameUs ? now : std::max(now, due);
}

std::uint32_t WindowFrontend::Pause(std::uint32_t ms) {
  const std::uint64_t start = NowUs();
  sdl_->Delay(std::min<std::uint32_t>(ms, 1000 / 60));
  return static_cast<std::uint32_t>((NowUs() - start) / 1000);
}

void WindowFrontend::SleepUntilInput() {
  // Sleep until an event arrives, the cursor blinks next, a changed screen
  // is due or the clock starts its next second (the desktop's clock views
  // change then): an idle program wakes about once a second.
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto intoSecond = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  std::uint32_t slice = static_cast<std::uint32_t>(1000 - intoSecond) + 1;
  const std::uint64_t nowMs = NowUs() / 1000;
  if (lastWasText_ && lastText_.CursorVisible()) {
    slice = std::min<std::uint32_t>(slice, static_cast<std::uint32_t>(CursorBlinkMs - nowMs % CursorBlinkMs) + 1);
  }
  if (lastWasText_ && textChanged_) slice = std::min<std::uint32_t>(slice, FrameUs / 1000 + 1);
  sdl_->WaitEventTimeout(nullptr, static_cast<int>(slice));
  DrawText();
}

}  // namespace lumis::frontend
