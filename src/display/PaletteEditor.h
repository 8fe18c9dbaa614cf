// The palette editor: the 16 colours the grey levels are shown in, changed
// while the picture stays on the screen. Its two key menus and, while
// editing, a row of swatches with a cursor on the selected entry are drawn
// in the key bar; each change goes to the colour registers at once, the
// pixels are never touched. It works on a VGA only.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Palette.h"
#include "display/GraphicsLayer.h"

namespace lumis {

// The two menus; F1h is the plus-minus sign of the PC character set.
inline constexpr std::string_view PaletteMenu1Text =
    "Palette Menu 1/2 : ~Esc~ Abort, ~CR~ End, ~1~,~2~,~3~, RGB +, ~7~,~8~,~9~, RGB -, ~Tab~ Next Menu.";
inline constexpr std::string_view PaletteMenu2Text =
    "~4~,~6~ Move, ~5~ Flash, ~\xF1~ RGB \xF1, ~S~ave Pal., ~L~oad Pal., ~D~efault Pal., ~Tab~ Next Menu.";
inline constexpr std::string_view PaletteSavingText = "~Please wait for saving palette.~";

// What the editor answers on an EGA, whose colour registers take no RGB
// values: it returns at once.
inline constexpr std::uint8_t PaletteEditorUnavailable = 0xFF;

// Edits the palette the caller shows (CurrentPalette) and returns the key
// that ended it: CR, and the palette holds the edited colours; Esc, and
// the palette is as it came and shown again. S keeps the edited colours in
// storedPalette (the settings' StoredPalette), L loads them from it, D
// brings back the palette as it came.
std::uint8_t PaletteEditor(GraphicsLayer& layer, Palette& palette, Palette& storedPalette);

}  // namespace lumis
