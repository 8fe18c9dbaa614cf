// The keyboard as the BIOS presents it: a buffer of keystrokes, each a
// scan code and a character (0 for an extended key), the keyboard-flags
// byte, and a raw hook that, while installed, takes every key press and
// release as a make/break code instead of the buffer.
//
// A frontend turns host key events into HostKey presses; the keypad
// gives digits or cursor keys by the Num Lock bit of the flags byte, as
// the BIOS decides, whatever the host's own Num Lock says.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/base/ScanCodes.h"

namespace lumis::input {

struct KeyStroke {
  std::uint8_t Scan = 0;
  std::uint8_t Char = 0;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// Bits of the keyboard-flags byte (BIOS data area 0040h:0017h).
inline constexpr std::uint8_t FlagRightShift = 0x01;
inline constexpr std::uint8_t FlagLeftShift = 0x02;
inline constexpr std::uint8_t FlagCtrl = 0x04;
inline constexpr std::uint8_t FlagAlt = 0x08;
inline constexpr std::uint8_t FlagScrollLock = 0x10;
inline constexpr std::uint8_t FlagNumLock = 0x20;
inline constexpr std::uint8_t FlagCapsLock = 0x40;
inline constexpr std::uint8_t FlagInsert = 0x80;

// The keyboard's codes, shared with the text framework and the window.
namespace Make = keys::Make;
namespace Scan = keys::Scan;

// One key press from the host.
struct HostKey {
  std::uint8_t Make = 0;   // scan code set 1 make code
  bool Extended = false;   // a grey key of the enhanced keyboard (E0h prefix)
  bool Shift = false, Ctrl = false, Alt = false;
  // The character the key types, in code page 437, for keys that type one
  // (letters already in their case); 0 lets the keyboard decide.
  std::uint8_t Char = 0;
  friend bool operator==(const HostKey&, const HostKey&) = default;
};

// Called with each make code (a press) and break code (make | 80h, a
// release) while installed.
using RawKeyHook = std::function<void(std::uint8_t code)>;

class Keyboard {
 public:
  // The BIOS buffer holds 15 keystrokes; more are dropped.
  static constexpr std::size_t BufferSize = 15;

  // A key press and its release from the host.
  void Press(const HostKey& key);

  bool KeyWaiting() const { return !buffer_.empty(); }
  // The next keystroke; {0, 0} when none is waiting.
  KeyStroke TakeKey();
  // Puts a keystroke into the buffer directly.
  void Push(KeyStroke key);

  // The character reading of the text console: an extended key reads as 0
  // and then its scan code.
  bool CharWaiting() const { return pendingScan_ || KeyWaiting(); }
  std::uint8_t TakeChar();

  std::uint8_t Flags() const { return flags_; }
  void SetFlags(std::uint8_t flags) { flags_ = flags; }

  // Installs a raw hook and returns the one it replaces (empty for none).
  RawKeyHook SetRawHook(RawKeyHook hook);
  bool Hooked() const { return static_cast<bool>(hook_); }

 private:
  std::deque<KeyStroke> buffer_;
  std::uint8_t flags_ = FlagNumLock;
  bool pendingScan_ = false;
  std::uint8_t pendingScanCode_ = 0;
  RawKeyHook hook_;
};

// The BIOS keystroke for a key press with the given keyboard flags
// (nothing, scan 0, for keys that only change the flags).
KeyStroke TranslateKey(const HostKey& key, std::uint8_t flags);

}  // namespace lumis::input
