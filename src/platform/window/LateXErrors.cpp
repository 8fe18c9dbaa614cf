#include "platform/window/LateXErrors.h"

#include <atomic>
#include <mutex>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "platform/dynamic/SharedLibrary.h"

namespace lumis::frontend {

namespace {

// Xlib calls its error handler without any context of the program's, so
// what it needs lives here: the handler it replaced and the window that
// closed.
XErrorHandler previousHandler = nullptr;
std::atomic<unsigned long> closedWindow{0};

int OnXError(Display* display, XErrorEvent* error) {
  const unsigned long closed = closedWindow.load();
  if (closed != 0 && error->error_code == BadWindow && error->request_code == X_SendEvent &&
      error->resourceid == closed) {
    return 0;
  }
  return previousHandler(display, error);
}

}  // namespace

void PassLateErrorsOfClosedWindow() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    // Xlib is loaded with the window, as SDL loads it: the same library,
    // whose handler SDL's connections use. Without it there is no X
    // display, hence no X error to pass over.
    dynamic::SharedLibrary xlib;
    decltype(&::XSetErrorHandler) setErrorHandler = nullptr;
    std::string error, missing;
    if (!xlib.Open("libX11.so.6", error) || !xlib.Bind(setErrorHandler, "XSetErrorHandler", missing)) return;
    previousHandler = setErrorHandler(OnXError);
  });
}

void ClosingXWindow(unsigned long window) { closedWindow.store(window); }

}  // namespace lumis::frontend
