// The settings file: one raw SettingsRecord, LUMIS.CNF in the program's
// directory (SettingsLocation.h says where else it may be).
#pragma once

#include <cstdint>
#include <string>

#include "core/SettingsRecord.h"
#include "platform/host/DosFile.h"

namespace lumis {

inline constexpr const char* SettingsFileBaseName = "LUMIS.CNF";

// The settings file's name: the program's directory followed by LUMIS.CNF.
std::string SettingsFileName(const std::string& programDirectory);

// Reads the file over the record: a short file replaces only its leading
// bytes (and gives DosShortRead), a long one only the first 164. Nothing is
// checked. Returns the last failed step's DOS code, 0 when all went well.
// The desktop opens its own file for reading and writing; a file named on
// the command line is only read.
std::uint16_t LoadSettings(SettingsRecord& record, const std::string& fileName,
                           host::OpenMode mode = host::OpenMode::ReadWrite);

// Writes the 164 bytes, replacing the earlier file only once they are all
// on the disk. Returns the DOS code as above.
std::uint16_t SaveSettings(const SettingsRecord& record, const std::string& fileName);

}  // namespace lumis
