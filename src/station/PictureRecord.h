// The record beside each picture a station keeps: a JSON file of the
// picture's name with ".json" for its extension, saying what the picture
// is, how it came in and how good it is, for a gallery or a script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host/AtomicFile.h"
#include "receiver/BatchReception.h"
#include "station/UtcTime.h"

namespace lumis::station {

struct PictureRecord {
  std::string File;  // the picture's name, without its folder
  // The broadcast's, for a picture of a scheduled slot.
  std::optional<std::string> Station, Chart;
  std::optional<double> CarrierKhz;
  std::optional<double> DialHz;  // what the radio was tuned to
  // Unknown for a recording that does not say when it began.
  std::optional<UtcSeconds> StartUtc, EndUtc;
  int Lpm = 120, Ioc = 576;
  int Width = 0, Rows = 0;
  std::string End;    // "stop tone", "lost signal", "end of input", "picture full", "stopped", "slot closed"
  bool StartTone = true;
  double SlantPpm = 0;
  std::optional<double> TuningHz, SnrDb;
  std::optional<int> Quality;  // 0..100
  std::string Version;  // the program's
};

// What a picture's result tells of it: its file (the name without the
// folder), rows, end ("slot closed" when the station ended it), start,
// width, slant, line rate, IOC and measurements.
PictureRecord RecordOf(const BatchResult& result, const std::string& stationEnding);

// The record as a JSON object, one key a line.
std::string RecordText(const PictureRecord& record);

// "NAME.png" -> "NAME.json" (the extension replaced, the folder kept).
std::string RecordNameOf(const std::string& picture);

// Writes the record under its name, whole or not at all, replacing an
// earlier file only when asked (beside a picture that replaced its own):
// 0, or the DOS code of the failure.
std::uint16_t WriteRecord(const std::string& name, const PictureRecord& record,
                          host::Existing existing = host::Existing::Keep);

}  // namespace lumis::station
