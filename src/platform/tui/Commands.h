// The framework's own command numbers. Programs number theirs from 100;
// the file dialogs' Open is 800.
#pragma once

#include <cstdint>

namespace lumis::tui {

using Command = std::uint16_t;

inline constexpr Command CmValid = 0;  // asked of a view that has just been built
inline constexpr Command CmQuit = 1;
inline constexpr Command CmMenu = 3;
inline constexpr Command CmClose = 4;
inline constexpr Command CmOk = 10;
inline constexpr Command CmCancel = 11;
inline constexpr Command CmYes = 12;
inline constexpr Command CmNo = 13;
inline constexpr Command CmDefault = 14;  // Enter in a dialog: the default button answers
inline constexpr Command CmChangeDirectory = 15;  // the change-directory dialog's Chdir
inline constexpr Command CmRevert = 16;           // and its Revert
inline constexpr Command CmFileOpen = 800;

// Broadcasts between the framework's own views.
inline constexpr Command CmReceivedFocus = 50;
inline constexpr Command CmReleasedFocus = 51;
inline constexpr Command CmScrollBarChanged = 52;
inline constexpr Command CmListItemSelected = 53;
inline constexpr Command CmRecordHistory = 54;
inline constexpr Command CmFileFocused = 55;  // info: the file list whose focused entry changed
inline constexpr Command CmDirectoryFocused = 56;  // info: the directory tree whose focused line changed

}  // namespace lumis::tui
