#include "shell/SettingsLocation.h"

#include <filesystem>
#include <system_error>

#include "platform/host/ConfigHome.h"
#include "platform/host/DosFile.h"
#include "shell/SettingsFile.h"
#include "signal/ReceiverParams.h"

namespace lumis {

SettingsLocation ChooseSettingsLocation(const std::string& programDirectory, const std::string& configHome,
                                        ProgramDirectoryAccess access) {
  if (access.FileWritable || access.DirectoryWritable || configHome.empty()) {
    return {SettingsFileName(programDirectory), SettingsPlace::ProgramDirectory};
  }
  return {configHome + "/lumis/" + SettingsFileBaseName, SettingsPlace::UserConfig};
}

SettingsLocation FindSettingsLocation(const std::string& programDirectory) {
  const std::string file = SettingsFileName(programDirectory);
  const ProgramDirectoryAccess access{host::DosFileExists(file) && host::MayWrite(file),
                                      host::MayWrite(programDirectory)};
  return ChooseSettingsLocation(programDirectory, host::UserConfigHome(), access);
}

SettingsLocation NamedSettingsLocation(const std::string& name) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return {error ? name : absolute.string(), SettingsPlace::Named};
}

std::uint16_t SaveSettingsAt(const SettingsRecord& record, const SettingsLocation& location) {
  if (location.Place == SettingsPlace::UserConfig) {
    if (const std::uint16_t made = host::MakeDirectories(DirectoryOf(location.Name)); made != host::DosOk) return made;
  }
  return SaveSettings(record, location.Name);
}

}  // namespace lumis
