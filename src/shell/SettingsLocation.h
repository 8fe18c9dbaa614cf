// Which settings file a run reads and writes. The program's directory comes
// first, as for a program run from its own disk; an installed program, whose
// directory the user cannot write, keeps its settings in the user's
// configuration directory.
#pragma once

#include <cstdint>
#include <string>

#include "core/SettingsRecord.h"

namespace lumis {

enum class SettingsPlace {
  ProgramDirectory,  // LUMIS.CNF next to the program
  UserConfig,        // the user's configuration directory, lumis/LUMIS.CNF
  Named,             // the file the user named (--settings)
};

struct SettingsLocation {
  std::string Name;
  SettingsPlace Place = SettingsPlace::ProgramDirectory;
};

// What the choice rests on: whether the program's LUMIS.CNF could be
// written (it is there and writable) and whether its directory could take
// a new file.
struct ProgramDirectoryAccess {
  bool FileWritable = false;
  bool DirectoryWritable = false;
};

// The program's directory when a save there can succeed; otherwise
// configHome/lumis/LUMIS.CNF. Without a configuration directory (no home at
// all) the program's directory stays. A system program directory
// (/usr/bin, /usr/local/bin and their kind) never gets settings, even where
// root could write them: packages and `make uninstall` own what is there.
SettingsLocation ChooseSettingsLocation(const std::string& programDirectory, const std::string& configHome,
                                        ProgramDirectoryAccess access);

// The program's own LUMIS.CNF in a system program directory, which an
// earlier run may have written there: read while the chosen file in the
// user's configuration directory is not there yet. Empty for any other
// choice.
std::string EarlierSettingsFile(const std::string& programDirectory, const SettingsLocation& chosen);

// The same, with the facts and the configuration directory from the host.
SettingsLocation FindSettingsLocation(const std::string& programDirectory);

// A file the user named, made absolute so that a change of the current
// directory during the run does not move it.
SettingsLocation NamedSettingsLocation(const std::string& name);

// Writes the record to its file; the user's configuration directory is
// created on the first save. Returns the DOS code of the failed step.
std::uint16_t SaveSettingsAt(const SettingsRecord& record, const SettingsLocation& location);

// The directory part (with its trailing "/") of a path, the program's or a
// settings file's; empty when the path has no directory.
std::string DirectoryOf(const std::string& path);

}  // namespace lumis
