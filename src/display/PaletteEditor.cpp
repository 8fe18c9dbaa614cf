/*
 * Runs a menu loop around an editing loop, both working on a private copy of the caller's palette.
 * The key that leaves the menu is also the first editing command. Commands change the copy and
 * write the colour registers, so the picture shows the result at once. Only CR hands the copy
 * back; Esc puts the caller's colours into the registers again, while S writes the stored palette
 * immediately, whichever key ends the session.
 */
#include "display/PaletteEditor.h"

#include <array>
#include <random>

#include "core/UpperCaseKey.h"

namespace lumis {

namespace {

// Takes 16 red, green, blue triples in entry order, with levels 0 to 63; entry 2 comes from
// elements 6, 7 and 8.
constexpr Palette FromRgb(const std::array<std::uint8_t, 48>& rgb) {
  Palette p{};
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  return p;
}

// Shift-F1 .. Shift-F9; Shift-F10 is the grey ramp and Ctrl-F1 the b/w
// palette.
constexpr std::array<Palette, 9> ColourPresets = {
    FromRgb({0, 0, 0,    6, 5, 5,    8, 8, 8,    13, 13, 9,  18, 18, 15, 23, 23, 20, 28, 25, 30, 34, 28, 34,
             34, 34, 42, 40, 40, 50, 49, 37, 36, 54, 43, 44, 61, 49, 48, 46, 56, 58, 55, 60, 61, 63, 63, 63}),
    FromRgb({0, 0, 0,    7, 12, 0,   11, 16, 0,  16, 20, 0,  20, 23, 14, 24, 22, 17, 30, 26, 17, 39, 32, 19,
             41, 35, 32, 38, 38, 44, 43, 43, 46, 47, 47, 52, 51, 51, 53, 56, 56, 56, 59, 59, 59, 63, 63, 63}),
    FromRgb({0, 0, 0,    0, 13, 12,  12, 19, 18, 18, 23, 22, 22, 24, 24, 30, 27, 27, 34, 31, 31, 38, 36, 36,
             44, 39, 39, 49, 43, 43, 50, 25, 43, 63, 34, 46, 63, 37, 49, 63, 45, 52, 63, 50, 57, 63, 57, 63}),
    FromRgb({0, 0, 0,    7, 12, 14,  4, 16, 18,  15, 19, 23, 19, 24, 26, 24, 27, 29, 27, 32, 33, 31, 36, 35,
             33, 43, 41, 41, 47, 44, 44, 50, 47, 47, 41, 47, 63, 43, 51, 63, 49, 53, 63, 52, 57, 63, 58, 59}),
    FromRgb({0, 25, 0,   0, 23, 0,   0, 21, 0,   0, 19, 0,   0, 17, 0,   0, 15, 0,   18, 0, 0,   27, 0, 0,
             32, 0, 0,   47, 0, 0,   58, 13, 13, 63, 25, 26, 63, 36, 37, 63, 41, 42, 63, 52, 52, 63, 63, 63}),
    FromRgb({0, 0, 0,    9, 10, 7,   13, 14, 10, 17, 18, 19, 20, 22, 20, 22, 25, 22, 27, 27, 26, 32, 30, 30,
             35, 34, 38, 40, 38, 46, 39, 44, 58, 43, 49, 58, 46, 55, 63, 50, 61, 63, 63, 63, 54, 63, 63, 63}),
    FromRgb({0, 0, 0,    7, 7, 8,    11, 11, 11, 15, 15, 15, 19, 19, 19, 20, 23, 23, 24, 27, 27, 24, 29, 30,
             27, 31, 35, 29, 34, 39, 34, 39, 45, 40, 47, 56, 45, 50, 58, 46, 55, 63, 54, 58, 63, 63, 63, 63}),
    FromRgb({0, 0, 7,    3, 3, 3,    5, 5, 5,    7, 7, 7,    10, 10, 10, 13, 13, 13, 17, 17, 17, 19, 19, 20,
             22, 22, 22, 25, 25, 25, 33, 28, 33, 43, 31, 35, 39, 26, 25, 52, 34, 25, 63, 50, 41, 63, 63, 63}),
    FromRgb({0, 0, 0,    6, 13, 7,   7, 17, 11,  10, 20, 16, 13, 24, 21, 17, 27, 23, 20, 30, 26, 29, 34, 25,
             38, 36, 13, 40, 39, 33, 36, 40, 47, 34, 47, 61, 35, 53, 62, 42, 58, 63, 51, 61, 63, 63, 63, 63}),
};

// The preset a key loads; false for any other key.
bool PresetOfKey(std::uint8_t key, Palette& preset) {
  // The subtraction relies on Shift-F1 to Shift-F9 having consecutive codes, giving indexes 0 to
  // 8. Shift-F10 must stay outside this range, since the table has nine presets.
  if (key >= KeyCode::ShiftF1 && key < KeyCode::ShiftF10) {
    preset = ColourPresets[static_cast<std::size_t>(key - KeyCode::ShiftF1)];
  } else if (key == KeyCode::ShiftF10) {
    preset = GreyRampPalette();
  } else if (key == KeyCode::CtrlF1) {
    preset = BwPalette();
  } else {
    return false;
  }
  return true;
}

constexpr std::uint8_t Enter = KeyCode::Enter, Esc = KeyCode::Esc;
// Swatch i covers columns 100 + 27 * i to 125 + 27 * i, leaving one free column between neighbours
// for the cursor's frame; swatch 15 ends at 530.
constexpr int FirstColumn = 100, ColumnStep = 27;

// Holds the editing state across returns to the menu, so F10 loses neither colours nor selection.
// entry_ refers to the caller's palette, which must stay unchanged while editing because D copies
// from it.
class Editor {
 public:
  Editor(GraphicsLayer& layer, const Palette& entry, Palette& stored)
      : layer_(layer), lib_(layer.Library()), entry_(entry), stored_(stored), working_(entry) {}

  const Palette& Working() const { return working_; }

  // The editing loop from the key that started it; returns CR, Esc or F10.
  std::uint8_t Edit(std::uint8_t key) {
    // The cursor is drawn by exclusive-or, so drawing it twice at the same place restores what was
    // beneath. This mode is still set on return; PaletteEditor puts it back to copy.
    lib_.SetWriteMode(vga::WriteMode::Xor);
    const std::uint8_t colour = lib_.Colour();
    lib_.SetColour(layer_.Display().MaxColour);
    DrawCursor();
    for (;;) {
      layer_.NumLockOn();
      // Carried out before the next key is read, because the first key was already taken by the
      // menu.
      Carry(key);
      key = UpperCaseKey(layer_.ReadKeyCode());
      if (key == Enter || key == Esc || key == KeyCode::F10) {
        DrawCursor();  // a second exclusive-or drawing removes it
        lib_.SetColour(colour);
        return key;
      }
    }
  }

  void DrawSwatches() {
    for (int i = 0; i <= layer_.Display().MaxColour; ++i) {
      lib_.SetFillStyle(vga::FillStyle::Solid, static_cast<std::uint8_t>(i));
      lib_.Bar(FirstColumn + ColumnStep * i, 2, FirstColumn + 25 + ColumnStep * i, 8);
    }
  }

 private:
  // The frame lies one pixel outside the swatch. Calls must come in pairs at the same column_, or
  // a stray frame stays in the bar.
  void DrawCursor() { lib_.Rectangle(column_ - 1, 1, column_ + 26, 9); }
  // Writes the selected entry's colour into its register.
  void SetSelected() {
    const PaletteEntry& e = working_[selected_];
    lib_.SetRgbPalette(selected_, e.Red, e.Green, e.Blue);
  }
  void ApplyWorking() { layer_.ApplyPalette(working_); }

  // One component of the selected entry up to 63 or down to 0: the
  // register is written only when it changed.
  void Step(std::uint8_t PaletteEntry::*component, bool up) {
    std::uint8_t& c = working_[selected_].*component;
    // Keeps components within 0 to 63: 63 does not go up and 0 does not go down.
    if (up ? c >= 63 : c == 0) return;
    c = static_cast<std::uint8_t>(up ? c + 1 : c - 1);
    SetSelected();
  }
  void StepAll(bool up) {
    for (auto component : {&PaletteEntry::Red, &PaletteEntry::Green, &PaletteEntry::Blue}) {
      // Each component stops at its own limit, so plus then minus may not restore a colour: 63,
      // 10, 0 becomes 63, 11, 1 and then 62, 10, 0.
      std::uint8_t& c = working_[selected_].*component;
      if (up && c < 63) ++c;
      if (!up && c > 0) --c;
    }
    SetSelected();
  }
  void Move(bool right) {
    // The old frame must be erased before column_ changes. The selection wraps from 15 to 0 and
    // back.
    DrawCursor();
    if (right) {
      selected_ = selected_ < 15 ? static_cast<std::uint8_t>(selected_ + 1) : 0;
    } else {
      selected_ = selected_ > 0 ? static_cast<std::uint8_t>(selected_ - 1) : 15;
    }
    column_ = FirstColumn + ColumnStep * selected_;
    DrawCursor();
  }
  void Flash() {
    // Makes 32 passes that alternate a falling and a rising magenta: 63 then 0 at first, 1 then 62
    // at the end. Only the register changes, so SetSelected can bring the colour back from
    // working_.
    for (std::uint8_t v = 0; v <= 62; v = static_cast<std::uint8_t>(v + 2)) {
      lib_.SetRgbPalette(selected_, static_cast<std::uint8_t>(63 - v), 0, static_cast<std::uint8_t>(63 - v));
      layer_.Pause(1);
      lib_.SetRgbPalette(selected_, v, 0, v);
    }
    SetSelected();
  }
  void SaveToSettings() {
    stored_ = working_;
    layer_.DrawStatusBar(0, 0, PaletteSavingText);
    layer_.Pause(1000);
    // The message replaced the swatches and cursor, so the bar is cleared and both are drawn anew.
    // The cursor is drawn just once here, as its old frame is already gone.
    layer_.DrawStatusBar(0, 0, "");
    DrawSwatches();
    DrawCursor();
  }

  void Carry(std::uint8_t key) {
    Palette preset;
    switch (key) {
      case '7': Step(&PaletteEntry::Red, true); break;
      case '8': Step(&PaletteEntry::Green, true); break;
      case '9': Step(&PaletteEntry::Blue, true); break;
      case '1': Step(&PaletteEntry::Red, false); break;
      case '2': Step(&PaletteEntry::Green, false); break;
      case '3': Step(&PaletteEntry::Blue, false); break;
      case '+': StepAll(true); break;
      case '-': StepAll(false); break;
      case '4':
      case KeyCode::Left: Move(false); break;
      case '6':
      case KeyCode::Right: Move(true); break;
      case '5': Flash(); break;
      case 'D':
        working_ = entry_;
        ApplyWorking();
        break;
      case 'L':
        working_ = stored_;
        ApplyWorking();
        break;
      case 'S': SaveToSettings(); break;
      case 'I':
        // Inverting twice gives the colours back, since 63 - (63 - c) = c; it needs levels no
        // higher than 63.
        for (PaletteEntry& e : working_) e = {static_cast<std::uint8_t>(63 - e.Red),
                                              static_cast<std::uint8_t>(63 - e.Green),
                                              static_cast<std::uint8_t>(63 - e.Blue)};
        ApplyWorking();
        break;
      case 'P':
        // Rotates the components: 10, 20, 30 becomes 20, 30, 10, and a third press restores the
        // start.
        for (PaletteEntry& e : working_) e = {e.Green, e.Blue, e.Red};
        ApplyWorking();
        break;
      case 'R': {
        std::uniform_int_distribution<int> level(0, 62);
        for (PaletteEntry& e : working_)
          e = {static_cast<std::uint8_t>(level(random_)), static_cast<std::uint8_t>(level(random_)),
               static_cast<std::uint8_t>(level(random_))};
        ApplyWorking();
        break;
      }
      default:
        // Keys that are no preset are ignored while editing, Tab among them.
        if (PresetOfKey(key, preset)) {
          working_ = preset;
          ApplyWorking();
        }
        break;
    }
  }

  GraphicsLayer& layer_;
  vga::GraphicsLibrary& lib_;
  const Palette& entry_;
  Palette& stored_;
  Palette working_;
  std::uint8_t selected_ = 0;
  int column_ = FirstColumn;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace

std::uint8_t PaletteEditor(GraphicsLayer& layer, Palette& palette, Palette& storedPalette) {
  // Read before the first NumLockOn, so that the caller's keyboard state can be put back at the
  // end.
  const std::uint8_t flags = layer.KeyboardFlags();
  if (layer.Display().AdapterKind == AdapterEga) return PaletteEditorUnavailable;
  Editor editor(layer, palette, storedPalette);
  layer.ApplyPalette(editor.Working());
  std::uint8_t key = 0;
  do {
    layer.NumLockOn();
    layer.DrawStatusBar(0, 0, PaletteMenu1Text);
    key = UpperCaseKey(layer.ReadKeyCode());
    if (key == KeyCode::Tab) {
      layer.NumLockOn();
      layer.DrawStatusBar(0, 0, PaletteMenu2Text);
      key = UpperCaseKey(layer.ReadKeyCode());
    }
    if (key == Enter || key == Esc) break;
    // Any other key leaves the menu and is carried out at once; Tab goes
    // back to the first menu, and so does F10 while editing.
    if (key != KeyCode::Tab) {
      layer.DrawStatusBar(0, 0, "");
      editor.DrawSwatches();
      // CR or Esc from editing ends the outer loop as well; F10 alone shows the menu again.
      key = editor.Edit(key);
    }
  } while (key == KeyCode::Tab || key == KeyCode::F10);
  // The first write to the caller's palette, made after editing is over because D needs the
  // original until then. The registers already show these colours.
  if (key == Enter) {
    palette = editor.Working();
  } else {
    layer.ApplyPalette(palette);
  }
  layer.SetKeyboardFlags(flags);
  layer.Library().SetWriteMode(vga::WriteMode::Copy);
  return key;
}

}  // namespace lumis
