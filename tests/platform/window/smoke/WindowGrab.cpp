// Test tool for the window smoke test: takes a screenshot of an X window
// into a PNG file and says which colours fill given text cells of the
// program's screen in it, or asks the window to close as a window manager
// does when its close button is pressed.
//
//   window_grab WINDOW-ID OUT.png [X1 Y1 X2 Y2]...
//   window_grab --close WINDOW-ID
//
// For each rectangle of text cells (80 x 25, inclusive) it prints one line:
// the colours found, most frequent first, as RRGGBB=percent (one decimal).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

#include "platform/window/ScreenFit.h"

namespace {

// Expects rgb to hold w * h * 3 bytes, rows from the top down without padding. Returns false when
// the file can't be opened, libpng reports an error or the close fails.
bool WritePng(const char* path, int w, int h, const std::vector<unsigned char>& rgb) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so a failure in any call below ends in this
  // branch, which frees both structures and closes the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y)
    png_write_row(png, &rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only at the close, so a full disk can show up here first.
  return std::fclose(f) == 0;
}

// The WM_DELETE_WINDOW message of the window manager's protocol.
int AskToClose(Display* display, Window window) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window. The
  // status says only that the request could be encoded, not that the window exists or reacts.
  const Status sent = XSendEvent(display, window, False, NoEventMask, &ev);
  // Closing the connection also flushes the queued event; the caller must not use display
  // afterwards.
  XCloseDisplay(display);
  return sent != 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--close") {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    // Base 0 takes the window id in decimal or, with 0x in front, in hexadecimal.
    return AskToClose(display, std::strtoul(argv[2], nullptr, 0));
  }
  // Rectangles come in fours: 3 arguments mean a screenshot alone, 7 one rectangle, and 5 print
  // the usage.
  if (argc < 3 || (argc - 3) % 4 != 0) {
    std::fprintf(stderr, "usage: window_grab WINDOW-ID OUT.png [X1 Y1 X2 Y2]...\n"
                         "       window_grab --close WINDOW-ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_grab: no X display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XWindowAttributes attrs{};
  if (XGetWindowAttributes(display, window, &attrs) == 0) return 1;
  // The window must be mapped and lie wholly on the screen, else the server answers with an error,
  // and Xlib's default handler ends the program.
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attrs.width),
                            static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "window_grab: cannot read the window\n");
    return 1;
  }
  const int w = attrs.width, h = attrs.height;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  std::vector<unsigned long> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      // Bits above the 24 colour bits are dropped, so pixels that differ only there count as one
      // colour. Red is expected in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
      pixels[i] = p & 0xFFFFFF;
      rgb[i * 3] = static_cast<unsigned char>(p >> 16);
      rgb[i * 3 + 1] = static_cast<unsigned char>(p >> 8);
      rgb[i * 3 + 2] = static_cast<unsigned char>(p);
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  if (!WritePng(argv[2], w, h, rgb)) {
    std::fprintf(stderr, "window_grab: cannot write %s\n", argv[2]);
    return 1;
  }

  const lumis::frontend::ScreenRect screen = lumis::frontend::FitScreen(w, h);
  for (int a = 3; a + 3 < argc; a += 4) {
    const int cx1 = std::atoi(argv[a]), cy1 = std::atoi(argv[a + 1]);
    const int cx2 = std::atoi(argv[a + 2]), cy2 = std::atoi(argv[a + 3]);
    // Multiplying before dividing lets neighbouring cells share an edge at any size: with X 0 and
    // W 1000, cell 1 covers columns 12 to 24, and cell 2 starts at 25. x2 and y2 are exclusive.
    const int x1 = screen.X + cx1 * screen.W / 80, x2 = screen.X + (cx2 + 1) * screen.W / 80;
    const int y1 = screen.Y + cy1 * screen.H / 25, y2 = screen.Y + (cy2 + 1) * screen.H / 25;
    std::map<unsigned long, long> counts;
    long total = 0;
    // Clipped to the window; a rectangle wholly outside it counts nothing and prints an empty
    // line.
    for (int y = std::max(0, y1); y < std::min(h, y2); ++y)
      for (int x = std::max(0, x1); x < std::min(w, x2); ++x) {
        ++counts[pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]];
        ++total;
      }
    std::vector<std::pair<long, unsigned long>> byCount;
    for (const auto& [colour, n] : counts) byCount.emplace_back(n, colour);
    // Sorting through reverse iterators puts the largest count first; equal counts go by the
    // higher colour value.
    std::sort(byCount.rbegin(), byCount.rend());
    for (const auto& [n, colour] : byCount)
      std::printf("%06lX=%.1f ", colour, total > 0 ? static_cast<double>(n) * 100.0 / static_cast<double>(total) : 0.0);
    std::printf("\n");
  }
  return 0;
}
