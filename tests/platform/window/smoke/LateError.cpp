// Test tool for the window smoke test: opens the program's window, closes
// it, and then has the X server report BadWindow for an event sent to it,
// as for SDL's last wake-up message when the server takes it after the
// window closed. The program must live on; exit code 0 when it does.
//
//   window_late_error          the closed window: passed over
//   window_late_error --other  a window that never was: Xlib's handler
//                              still ends the program (exit code 1)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/window/WindowFrontend.h"

namespace {

// The window of this process (its _NET_WM_PID), among the root's children.
Window OwnWindow(Display* display) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left,
                           &data) == Success &&
        data != nullptr) {
      if (items == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(getpid()))
        found = children[i];
      XFree(data);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const bool other = argc == 2 && std::string_view(argv[1]) == "--other";
  std::string error;
  std::unique_ptr<lumis::frontend::WindowFrontend> window = lumis::frontend::WindowFrontend::Open(&error);
  if (window == nullptr) {
    std::fprintf(stderr, "window_late_error: %s\n", error.c_str());
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const Window own = OwnWindow(display);
  if (own == 0) {
    std::fprintf(stderr, "window_late_error: the window was not found\n");
    return 2;
  }
  window.reset();
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = other ? XAllocID(display) : own;
  ev.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  XSendEvent(display, ev.xclient.window, False, NoEventMask, &ev);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
