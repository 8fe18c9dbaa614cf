// The desktop's colours: background in the high nibble, foreground in the
// low one.
#pragma once

#include <cstdint>

namespace lumis::tui::colour {

inline constexpr std::uint8_t Desktop = 0x71;
inline constexpr std::uint8_t DesktopPattern = 0xB0;  // the character the desktop is filled with

// A hot colour keeps the background nibble of its normal partner, 7 here and 2 in the selected
// pair, so a hot letter differs only in its foreground.
inline constexpr std::uint8_t MenuNormal = 0x70, MenuHot = 0x74;
inline constexpr std::uint8_t MenuSelected = 0x20, MenuSelectedHot = 0x24;

inline constexpr std::uint8_t StatusNormal = 0x70, StatusHot = 0x74;

inline constexpr std::uint8_t DialogBack = 0x70;
inline constexpr std::uint8_t FrameActive = 0x7F, FramePassive = 0x78, FrameIcon = 0x7A;
inline constexpr std::uint8_t Text = 0x70;
inline constexpr std::uint8_t LabelNormal = 0x70, LabelHot = 0x7E, LabelFocused = 0x7F;
// Button::Draw uses this one hot colour on normal, default and focused faces, so all of them must
// share its background, 2.
inline constexpr std::uint8_t ButtonNormal = 0x20, ButtonHot = 0x2E, ButtonDefault = 0x2B;
// The shadow has the same value as DialogBack, so the uncovered part of a shadow cell blends into
// the dialog.
inline constexpr std::uint8_t ButtonFocused = 0x2F, ButtonShadow = 0x70;
inline constexpr std::uint8_t ClusterNormal = 0x30, ClusterHot = 0x3E, ClusterFocused = 0x3F;
inline constexpr std::uint8_t InputNormal = 0x1F, InputSelected = 0x2F, InputArrow = 0x1A;
inline constexpr std::uint8_t ListNormal = 0x30, ListFocused = 0x2F, ListPassiveFocus = 0x3F;
inline constexpr std::uint8_t ScrollBar = 0x31;
inline constexpr std::uint8_t InfoPane = 0x30;

}  // namespace lumis::tui::colour
