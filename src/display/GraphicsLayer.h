// The graphics layer: everything between the image screens and the
// display while an image operation runs. It enters and leaves the
// program's graphics mode, keeps the 640 x 800 picture store in display
// memory (rows 0..9 the key bar, shown at the bottom of the screen by the
// split screen), scrolls the view with the display start address and pel
// panning, loads palettes, reads and writes picture pixels and rows
// directly in the planes, copies the whole store to a scratch file and
// back, and reads keys as the image screens use them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Palette.h"
#include "display/DisplayState.h"
#include "display/LineRecord.h"
#include "platform/input/Keyboard.h"
#include "platform/machine/Machine.h"

namespace lumis {

// Results of DetectAdapter.
inline constexpr std::int16_t AdapterUsable = 0;
inline constexpr std::int16_t AdapterNotUsable = -2;

// The EGA's palette registers on the image screens: black, dark grey,
// light grey and white, four entries each.
inline constexpr std::array<std::uint8_t, 16> EgaGreyMapping = {
    0x00, 0x00, 0x00, 0x00, 0x38, 0x38, 0x38, 0x38, 0x07, 0x07, 0x07, 0x07, 0x3F, 0x3F, 0x3F, 0x3F};

inline constexpr std::string_view WorkingText = "Working : ~Please wait.~";

// Key codes as ReadKeyCode gives them: a character, or for an extended key
// 128 + the keyboard's scan code.
namespace KeyCode {
// The code of an extended key from its scan code, wrapping to a byte.
constexpr std::uint8_t Extended(unsigned scan) { return static_cast<std::uint8_t>(0x80u + scan); }
inline constexpr std::uint8_t Enter = 13, Esc = 27, Tab = 9;
inline constexpr std::uint8_t Up = Extended(input::Make::Up), Down = Extended(input::Make::Down),
                              Left = Extended(input::Make::Left), Right = Extended(input::Make::Right),
                              Home = Extended(input::Make::Home), End = Extended(input::Make::End),
                              PgUp = Extended(input::Make::PgUp);
inline constexpr std::uint8_t F4 = Extended(input::Make::F1 + 3u), F10 = Extended(input::Make::F10),
                              ShiftF1 = Extended(input::Scan::ShiftF1), ShiftF10 = Extended(input::Scan::ShiftF1 + 9u),
                              CtrlF1 = Extended(input::Scan::CtrlF1);
static_assert(Up == 0xC8 && Down == 0xD0 && Left == 0xCB && Right == 0xCD && Home == 0xC7 && End == 0xCF &&
              PgUp == 0xC9 && F4 == 0xBE && F10 == 0xC4 && ShiftF1 == 0xD4 && ShiftF10 == 0xDD && CtrlF1 == 0xDE);
}  // namespace KeyCode

// What the settings choose for the image screens, taken by every
// EnterGraphics; without them, those of the built-in settings.
struct GraphicsChoices {
  // CurrentPalette on a VGA: the b/w palette or the stored one.
  Palette Colours = GreyRampPalette();
  // Hard copy on a VGA prints at three quarters of the height for it.
  bool TwentyFourDotPrinter = false;
};

class GraphicsLayer {
 public:
  // The layer keeps the display state (the layout values, CurrentPalette,
  // ImageLines) for the whole run; it is the program's single instance.
  GraphicsLayer(frontend::Machine& machine, DisplayState& display) : machine_(machine), display_(display) {}

  DisplayState& Display() { return display_; }
  const DisplayState& Display() const { return display_; }
  vga::GraphicsLibrary& Library() { return machine_.Graphics; }

  // --- Adapter check and driver registration ---
  // Registers the carried display driver; a negative result is the
  // library's status (start-up then ends, see RegistrationFailureText).
  std::int16_t RegisterDisplayDriver();
  // 0 when the adapter can show the surface (a VGA, or an EGA with 256 KB),
  // -2 otherwise; sets AdapterKind and DriverMode.
  std::int16_t DetectAdapter();

  // --- Entering and leaving graphics ---
  // Returns the library's status of opening graphics (also kept in
  // GraphicsStatus); when it is negative the library draws nothing.
  std::int16_t EnterGraphics(const GraphicsChoices& choices = {});
  void LeaveGraphics();
  // The BIOS's current video mode.
  std::uint8_t CurrentVideoMode() const { return machine_.Vga.VideoMode(); }

  // --- The view ---
  void SetViewOrigin(std::uint16_t x, std::uint16_t y);
  void SetSplitLine(std::uint16_t n);
  void DrawStatusBar(std::uint16_t x, std::uint16_t y, std::string_view text);
  void ApplyPalette(const Palette& palette);

  // --- Picture pixels and rows ---
  void ReadImageRow(std::uint16_t x1, std::uint16_t y, std::uint16_t x2, LineRecord& record);
  void WriteImageRow(std::uint16_t x, std::uint16_t y, const LineRecord& record);
  void WriteImageRowDoubled(std::uint16_t x, std::uint16_t y, const LineRecord& record);
  void PutImagePixel(std::uint16_t x, std::uint16_t y, std::uint8_t value);
  // Writes (old + value + 1) div 2 and returns it.
  std::uint8_t BlendImagePixel(std::uint16_t x, std::uint16_t y, std::uint8_t value);
  void ResetPlaneRegisters();

  // --- Plain drawing, for the screens that draw more than picture rows ---
  // The surface's largest coordinates.
  std::uint16_t MaxX() const { return machine_.Graphics.MaxX(); }
  std::uint16_t MaxY() const { return machine_.Graphics.MaxY(); }
  void ClearDevice() { machine_.Graphics.ClearDevice(); }
  // The rectangle, corners included, in colour 0.
  void ClearArea(int x1, int y1, int x2, int y2) {
    machine_.Graphics.SetFillStyle(vga::FillStyle::Empty, 0);
    machine_.Graphics.Bar(x1, y1, x2, y2);
  }
  // A line in `colour`, which stays the drawing colour.
  void DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    machine_.Graphics.SetColour(colour);
    machine_.Graphics.Line(x1, y1, x2, y2);
  }
  void SetDrawColour(std::uint8_t colour) { machine_.Graphics.SetColour(colour); }
  // Text in the drawing colour.
  void DrawText(int x, int y, std::string_view text) { machine_.Graphics.OutTextXY(x, y, text); }

  // --- Scratch copy of the whole surface ---
  // DOS result codes, 0 = success; a block buffer that cannot be had is
  // reported as DosInsufficientMemory.
  std::uint16_t SaveSurfaceToFile(const std::string& name);
  std::uint16_t RestoreSurfaceFromFile(const std::string& name);

  // --- Keys ---
  // Waits for a key: one byte, extended keys as 128 + scan code. When the
  // window closes while waiting it answers Esc, so every screen unwinds.
  std::uint8_t ReadKeyCode();
  // Whether a key is waiting, after taking in the input that arrived (and
  // showing the screen when a frame is due): long loops of the image
  // screens call it, or the machine's Pump, between their steps.
  bool KeyWaiting() { return machine_.KeyPressed(); }
  // The window has closed: every key read answers Esc from now on, so a
  // loop that ignores Esc must end on this.
  bool Closed() const { return machine_.Closed(); }
  // The BIOS keyboard-flags byte: screens that take digits from the keypad
  // switch Num Lock on while they run and put the byte back at the end.
  std::uint8_t KeyboardFlags() const { return machine_.Keys.Flags(); }
  void SetKeyboardFlags(std::uint8_t flags) { machine_.Keys.SetFlags(flags); }
  void NumLockOn() { SetKeyboardFlags(static_cast<std::uint8_t>(KeyboardFlags() | input::FlagNumLock)); }
  void Pause(std::uint32_t ms) { machine_.Pause(ms); }

 private:
  // Sets the graphics controller for one direct pixel write and writes it.
  void DirectWrite(std::uint16_t offset, std::uint8_t mask, std::uint8_t value);
  void SetGraphicsRegister(std::uint8_t index, std::uint8_t value);
  void SetCrtRegister(std::uint8_t index, std::uint8_t value);
  std::uint8_t CrtRegisterForChange(std::uint8_t index);

  frontend::Machine& machine_;
  DisplayState& display_;
};

// "Error registering driver : " and the library's text for the status.
std::string RegistrationFailureText(std::int16_t status);

}  // namespace lumis
