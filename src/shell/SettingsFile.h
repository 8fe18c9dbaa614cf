// The settings file: one raw SettingsRecord, LUMIS.CNF in the program's
// directory (SettingsLocation.h says where else it may be).
#pragma once

#include <cstdint>
#include <string>

#include "core/SettingsRecord.h"

namespace lumis {

inline constexpr const char* SettingsFileBaseName = "LUMIS.CNF";

// The settings file's name: the program's directory followed by LUMIS.CNF.
std::string SettingsFileName(const std::string& programDirectory);

// Reads the file over the record: a short file replaces only its leading
// bytes, a long one only the first 164. Nothing is checked. Returns the last
// failed step's DOS code, 0 when all went well.
std::uint16_t LoadSettings(SettingsRecord& record, const std::string& fileName);

// Writes the 164 bytes, replacing the earlier file only once they are all
// on the disk. Returns the DOS code as above.
std::uint16_t SaveSettings(const SettingsRecord& record, const std::string& fileName);

}  // namespace lumis
