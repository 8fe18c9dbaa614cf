/*
 * Turns a reception's result into a record, the record into JSON text and the text into a file
 * beside the picture. RecordOf fills only what the result itself tells; the broadcast, the times,
 * the dial and the version are left for the caller to set before WriteRecord.
 */
#include "station/PictureRecord.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>


namespace lumis::station {

namespace {

// Keeps the key in the object with null for a missing value, so that every record has the same
// keys.
template <typename T>
nlohmann::json OrNull(const std::optional<T>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

std::string EndText(PictureEnd end, const std::string& stationEnding) {
  switch (end) {
    case PictureEnd::StopTone: return "stop tone";
    case PictureEnd::LostSignal: return "lost signal";
    case PictureEnd::InputEnded: return "end of input";
    case PictureEnd::SurfaceFull: return "picture full";
    // Only a stopped picture takes the station's own reason, such as "slot closed"; the other ends
    // keep their text even when the station had asked for an end.
    case PictureEnd::Stopped: break;
  }
  return stationEnding.empty() ? "stopped" : stationEnding;
}

}  // namespace

PictureRecord RecordOf(const BatchResult& result, const std::string& stationEnding) {
  PictureRecord record;
  record.File = std::filesystem::path(result.SavedName).filename().string();
  record.Width = static_cast<int>(result.Columns);
  record.Rows = result.Lines;
  record.End = EndText(result.End, stationEnding);
  record.SlantPpm = result.CorrectedPpm;
  record.Lpm = static_cast<int>(std::lround(result.Lpm));
  record.Ioc = result.Ioc;
  record.StartTone = result.StartToneHeard;
  // Tenths are as far as either is measured.
  const auto tenths = [](double value) { return std::round(value * 10.0) / 10.0; };
  // Left empty when not measured, which becomes null in the JSON and is not mistaken for a tuning
  // of 0 Hz. A measured 12.34 is kept as 12.3.
  if (result.TuningMeasured) record.TuningHz = tenths(result.TuningHz);
  record.SnrDb = tenths(result.SnrDb);
  record.Quality = result.Quality;
  return record;
}

std::string RecordText(const PictureRecord& r) {
  // ordered_json keeps the keys in the order written, which reads better.
  nlohmann::ordered_json json;
  json["file"] = r.File;
  json["station"] = OrNull(r.Station);
  json["chart"] = OrNull(r.Chart);
  json["carrier_khz"] = OrNull(r.CarrierKhz);
  json["dial_hz"] = OrNull(r.DialHz);
  json["start_utc"] = r.StartUtc ? nlohmann::json(IsoText(*r.StartUtc)) : nlohmann::json(nullptr);
  json["end_utc"] = r.EndUtc ? nlohmann::json(IsoText(*r.EndUtc)) : nlohmann::json(nullptr);
  json["lpm"] = r.Lpm;
  json["ioc"] = r.Ioc;
  json["width"] = r.Width;
  json["rows"] = r.Rows;
  json["end"] = r.End;
  json["start"] = r.StartTone ? "start tone" : "no start tone";
  json["slant_ppm"] = r.SlantPpm;
  json["tuning_hz"] = OrNull(r.TuningHz);
  json["snr_db"] = OrNull(r.SnrDb);
  json["quality"] = OrNull(r.Quality);
  json["program"] = "lumis " + r.Version;
  return json.dump(2) + "\n";
}

std::string RecordNameOf(const std::string& picture) {
  const std::size_t slash = picture.rfind('/');
  const std::size_t dot = picture.rfind('.');
  // A dot counts only after the last slash: "a.b/chart" has no extension and becomes
  // "a.b/chart.json", while "a.b/chart.png" loses its ".png" first.
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (extension ? picture.substr(0, dot) : picture) + ".json";
}

std::uint16_t WriteRecord(const std::string& name, const PictureRecord& record, host::Existing existing) {
  const std::string text = RecordText(record);
  host::AtomicFile file;
  if (const std::uint16_t code = file.Create(name, existing); code != 0) return code;
  // On a failed write the unfinished file is dropped and the write's own code goes back to the
  // caller; the name is taken only through Commit.
  if (const std::uint16_t code = file.Write(text.data(), text.size()); code != 0) {
    file.Discard();
    return code;
  }
  return file.Commit(host::Durability::Flushed);
}

}  // namespace lumis::station
