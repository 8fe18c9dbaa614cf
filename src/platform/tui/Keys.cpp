/*
 * Converts between letters or digits and their Alt- keystrokes through two scan code tables, read
 * forwards by index and backwards by search, and finds the hot key marked in a text.
 */
#include "platform/tui/Keys.h"


namespace lumis::tui {

namespace {

// The scan codes of the letter keys A..Z, and of the Alt- forms of 1..9, 0.
constexpr std::uint8_t LetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                         0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                         0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Indexed by the digit's value, so the code for 0 comes first.
constexpr std::uint8_t AltDigitScan[10] = {0x81, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x80};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

KeyCode AltKeyOf(char c) {
  c = Upper(c);
  if (c >= 'A' && c <= 'Z') return MakeKey(LetterScan[c - 'A'], 0);
  if (c >= '0' && c <= '9') return MakeKey(AltDigitScan[c - '0'], 0);
  return 0;
}

char AltKeyLetter(KeyCode k) {
  // A plain letter shares its scan code with its Alt- form; only the zero character tells them
  // apart.
  if (CharOf(k) != 0) return 0;
  for (int i = 0; i < 26; ++i)
    if (LetterScan[i] == ScanOf(k)) return static_cast<char>('A' + i);
  for (int i = 0; i < 10; ++i)
    if (AltDigitScan[i] == ScanOf(k)) return static_cast<char>('0' + i);
  return 0;
}

char HotKeyOf(std::string_view text) {
  // A tilde at the very end marks nothing.
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '~') return Upper(text[i + 1]);
  return 0;
}

}  // namespace lumis::tui
