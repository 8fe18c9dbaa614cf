/*
 * Converts letters and digits to Alt- keystrokes and back by scan code, and finds the hot key
 * marked in a text.
 */
#include "platform/tui/Keys.h"


namespace lumis::tui {

namespace {

// The scan codes of the Alt- forms of 1..9, 0.
constexpr std::uint8_t AltDigitScan[10] = {0x81, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x80};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

KeyCode AltKeyOf(char c) {
  c = Upper(c);
  if (c >= 'A' && c <= 'Z') return MakeKey(keys::LetterMake[c - 'A'], 0);
  // The table is indexed by the digit's value, so its first entry belongs to 0.
  if (c >= '0' && c <= '9') return MakeKey(AltDigitScan[c - '0'], 0);
  return 0;
}

char AltKeyLetter(KeyCode k) {
  // A keystroke with a character is a plain key, even where its scan code matches a letter.
  if (CharOf(k) != 0) return 0;
  for (int i = 0; i < 26; ++i)
    if (keys::LetterMake[i] == ScanOf(k)) return static_cast<char>('A' + i);
  for (int i = 0; i < 10; ++i)
    if (AltDigitScan[i] == ScanOf(k)) return static_cast<char>('0' + i);
  return 0;
}

char HotKeyOf(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '~') return Upper(text[i + 1]);
  return 0;
}

}  // namespace lumis::tui
