// The File menu's Delete file and Change dir.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tui/Application.h"
#include "platform/tui/FileSystem.h"

namespace lumis {

// The file dialog on "*.*"; the chosen file is deleted without a question.
// A file that cannot be opened for reading is left alone without a word; a
// deletion that fails says why in a message box.
void DeleteFileCommand(tui::Application& app, tui::FileSystem& files);

// The change-directory dialog; the file dialogs then list the directory
// chosen, and pictures are saved there.
void ChangeDirCommand(tui::Application& app, tui::FileSystem& files);

// The message for a deletion that failed with a DOS code.
std::string DeleteFailureText(std::uint16_t code);

}  // namespace lumis
