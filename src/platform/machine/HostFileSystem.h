// The file dialogs' disk: the host's directories, through the host's file
// layer.
#pragma once

#include "platform/tui/FileSystem.h"

namespace lumis::frontend {

class HostFileSystem : public tui::FileSystem {
 public:
  std::vector<tui::FileEntry> ReadDirectory(const std::string& directory) override;
  bool LookUp(const std::string& name, tui::FileEntry& entry) override;
  std::string CurrentDirectory() override;
  bool ChangeDirectory(const std::string& directory) override;
};

}  // namespace lumis::frontend
