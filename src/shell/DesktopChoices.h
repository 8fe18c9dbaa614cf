// What the desktop remembers besides the settings record, in a small text
// file of its own beside the settings file (LUMIS.CNF keeps its 164 bytes):
// the input chosen in the desktop, auto-save and PNG. One "key=value" a
// line:
//   input=audio:alsa_input.usb-0d8c_USB_Sound_Device-00.mono-fallback
//   auto-save=on
//   png=on
// A missing file, an unknown key or a bad line leaves the defaults (none
// chosen, both off), so that an older or newer program's file still reads.
#pragma once

#include <cstdint>
#include <string>

namespace lumis {

inline constexpr const char* DesktopChoicesBaseName = "lumis-desktop.conf";

struct DesktopChoices {
  // The input as --input writes it ("serial", "audio", "audio:DEVICE",
  // "wav:FILE"); empty: never chosen, the serial interface.
  std::string Input;
  bool AutoSave = false;
  bool Png = false;

  bool operator==(const DesktopChoices&) const = default;
};

// The file beside the settings file `settingsFileName`.
std::string DesktopChoicesFileName(const std::string& settingsFileName);

// The choices a file's text holds (the lines described above).
DesktopChoices ParseDesktopChoices(const std::string& text);
std::string DesktopChoicesText(const DesktopChoices& choices);

// The file read (the defaults when it is missing or unreadable; a file
// larger than any such file is not read).
DesktopChoices LoadDesktopChoices(const std::string& fileName);
// The file written whole before it takes its name; the DOS code of the
// failed step, 0 when it is on the disk.
std::uint16_t SaveDesktopChoices(const std::string& fileName, const DesktopChoices& choices);

}  // namespace lumis
