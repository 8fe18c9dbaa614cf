/*
 * Decides which settings file a run uses and saves the record there. FindSettingsLocation collects
 * the facts from the host and ChooseSettingsLocation decides from its arguments alone, so the rule
 * can be tried without touching a disk. The chosen place travels with the name, because
 * SaveSettingsAt needs it to know whether directories may have to be created.
 */
#include "shell/SettingsLocation.h"

#include <filesystem>
#include <system_error>

#include "platform/host/ConfigHome.h"
#include "platform/host/DosFile.h"
#include "shell/SettingsFile.h"
#include "signal/ReceiverParams.h"

namespace lumis {

namespace {

// Trailing slashes are dropped because the program's directory carries one: "/usr/bin/" must equal
// "/usr/bin". A lone "/" is kept. The comparison is by whole text, so a subdirectory such as
// "/usr/bin/x" does not count.
bool SystemProgramDirectory(std::string directory) {
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  for (const char* system : {"/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/games", "/usr/local/bin",
                             "/usr/local/sbin", "/usr/local/games"})
    if (directory == system) return true;
  return false;
}

}  // namespace

SettingsLocation ChooseSettingsLocation(const std::string& programDirectory, const std::string& configHome,
                                        ProgramDirectoryAccess access) {
  const bool system = SystemProgramDirectory(programDirectory);
  // An empty configHome decides first, even for a system directory, since there is nowhere else to
  // go. With "/cfg" and an unwritable "/opt/x/" the result is "/cfg/lumis/LUMIS.CNF".
  if (configHome.empty() || (!system && (access.FileWritable || access.DirectoryWritable))) {
    return {SettingsFileName(programDirectory), SettingsPlace::ProgramDirectory};
  }
  return {configHome + "/lumis/" + SettingsFileBaseName, SettingsPlace::UserConfig};
}

// Only the name is built; whether the file exists is not checked here.
std::string EarlierSettingsFile(const std::string& programDirectory, const SettingsLocation& chosen) {
  if (chosen.Place != SettingsPlace::UserConfig || !SystemProgramDirectory(programDirectory)) return {};
  return SettingsFileName(programDirectory);
}

SettingsLocation FindSettingsLocation(const std::string& programDirectory) {
  const std::string file = SettingsFileName(programDirectory);
  const ProgramDirectoryAccess access{host::DosFileExists(file) && host::MayWrite(file),
                                      host::MayWrite(programDirectory)};
  return ChooseSettingsLocation(programDirectory, host::UserConfigHome(), access);
}

SettingsLocation NamedSettingsLocation(const std::string& name) {
  std::error_code error;
  // With the error code a failure does not throw, and the name is then kept as given.
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return {error ? name : absolute.string(), SettingsPlace::Named};
}

std::uint16_t SaveSettingsAt(const SettingsRecord& record, const SettingsLocation& location) {
  if (location.Place == SettingsPlace::UserConfig) {
    // For "/cfg/lumis/LUMIS.CNF" this makes "/cfg/lumis/"; a failure returns before anything is
    // written.
    if (const std::uint16_t made = host::MakeDirectories(DirectoryOf(location.Name)); made != host::DosOk) return made;
  }
  return SaveSettings(record, location.Name);
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  // The slash itself is kept, so "/a.cnf" gives "/" and "a.cnf" gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace lumis
