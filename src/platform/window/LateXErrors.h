// X errors that arrive after the window they name has closed.
//
// SDL wakes its waiting event loop with a message to the program's own
// window, sent over a second connection to the X server. The server keeps
// no order between two connections, so a message sent just before the
// window closes may reach it after the window is gone, and come back as
// BadWindow when SDL closes that connection. Xlib's own handler would end
// the program there, with exit code 1 and nothing after it done (the
// printer channel's last bytes, for one).
#pragma once

namespace lumis::frontend {

// Installs the handler that passes over those errors; every other X error
// is handled by the handler that was there before (Xlib's: a message and
// the end of the program). Called before SDL opens the display, so that
// SDL's own handler hands on to it and SDL puts it back when it closes.
void PassLateErrorsOfClosedWindow();

// The X window the program is closing: from now on, an event sent to it
// that comes back as BadWindow was sent while it still stood.
void ClosingXWindow(unsigned long window);

}  // namespace lumis::frontend
