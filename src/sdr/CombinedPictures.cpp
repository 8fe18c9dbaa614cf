/*
 * Holds each copy's latest picture until every copy has one, then merges them into a picture file
 * and a JSON record. Receiver threads enter through Add, which calls Merge under the lock; Merge
 * reads the saved files back, gives each row its signal from that copy's log, and leaves the
 * lining up to CombineCopies. Names, logs and waiting pictures share one index, the copy's number.
 */
#include "sdr/CombinedPictures.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "display/PictureTransfer.h"
#include "imagefiles/PictureFile.h"
#include "platform/host/AtomicFile.h"
#include "platform/host/DosFile.h"
#include "sdr/DiversityCombiner.h"

namespace lumis::sdr {

namespace {

// Copies of one broadcast begin within this of each other; pictures
// further apart are different broadcasts.
constexpr double SameBroadcastSeconds = 60.0;

// A saved picture's rows and palette; false when it cannot be read.
bool Load(PictureFormat format, const std::string& name, std::vector<DiversityRow>& rows, Palette& palette) {
  host::DosFile file;
  if (OpenPictureFile(file, name) != host::DosOk) return false;
  // The rows are appended as they are read, so after a failure some of them may already be in
  // place.
  const FileResult read = ReadPicture(
      format, file, [&](std::uint16_t, std::uint16_t, const Palette& p) { palette = p; },
      [&](const RowBuffer& row) {
        // Only the first 640 pixels of the row buffer are kept, the width the combiner works on.
        DiversityRow r{};
        std::copy_n(row.begin(), r.size(), r.begin());
        rows.push_back(r);
        return true;
      });
  ClosePictureFile(file);
  return read == ResultOk;
}

// The record beside the merged picture: NAME.json, saying what it was
// merged from.
std::string RecordText(const std::string& picture, const DiversityPicture& merged, const std::vector<std::string>& names,
                       const std::vector<std::unique_ptr<CopyPicture>>& copies) {
  // Rounds to one decimal for the record: 12.34 becomes 123.4, then 123, then 12.3.
  const auto tenth = [](double v) { return std::round(v * 10.0) / 10.0; };
  nlohmann::ordered_json json;
  json["file"] = std::filesystem::path(picture).filename().string();
  json["rows"] = merged.Rows.size();
  json["snr_db"] = tenth(merged.SnrDb);
  nlohmann::ordered_json from = nlohmann::ordered_json::array();
  for (std::size_t c = 0; c < names.size(); ++c) {
    nlohmann::ordered_json copy;
    copy["carrier"] = names[c];
    copy["file"] = copies[c]->File;
    copy["rows_taken"] = merged.RowsFrom[c];
    copy["snr_db"] = tenth(merged.CopySnrDb[c]);
    copy["row_offset"] = merged.Offsets[c];
    from.push_back(copy);
  }
  json["copies"] = from;
  return json.dump(2) + "\n";
}

std::string Decibels(double db) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f dB", db);
  return text;
}

}  // namespace

CombinedPictures::CombinedPictures(std::vector<std::string> names, std::vector<std::shared_ptr<SignalLog>> logs,
                                   PictureFormat format, std::string directory)
    : names_(std::move(names)), logs_(std::move(logs)), format_(format), directory_(std::move(directory)) {
  // Counted from the member, since the parameter has been moved from by now. An empty slot means
  // that copy has no picture waiting.
  waiting_.resize(names_.size());
}

bool CombinedPictures::Add(std::size_t copy, const CopyPicture& picture, std::string& error) {
  // Held through the merge as well, so another copy's Add waits until the files are written and
  // the slots are cleared.
  const std::lock_guard hold(lock_);
  // Waiting pictures of another broadcast will have no partner now.
  for (auto& w : waiting_)
    if (w && std::fabs(w->StartSeconds - picture.StartSeconds) > SameBroadcastSeconds) w.reset();
  // A newer picture from the same copy replaces the one still waiting. With one waiting from 100
  // s, a picture from 170 s has already dropped it (70 s apart), while one from 130 s joins it.
  waiting_[copy] = std::make_unique<CopyPicture>(picture);
  for (const auto& w : waiting_)
    if (!w) return true;
  const bool merged = Merge(error);
  // Cleared even when the merge failed, so the same pictures are not tried again.
  for (auto& w : waiting_) w.reset();
  return merged;
}

bool CombinedPictures::Merge(std::string& error) {
  std::vector<DiversityCopy> copies(waiting_.size());
  Palette palette;
  // The first copy's row time is the unit for every start row, so it must be above zero.
  const double rowSeconds = waiting_[0]->RowSeconds;
  for (std::size_t c = 0; c < waiting_.size(); ++c) {
    const CopyPicture& p = *waiting_[c];
    // All copies read into the same palette, so a later copy's replaces an earlier one's in the
    // merged file.
    if (!Load(format_, p.File, copies[c].Rows, palette)) {
      error = "cannot read '" + p.File + "' back to combine it";
      return false;
    }
    // Rows after the first copy's start: with 0.5 s rows, a copy that began 2 s later starts at
    // row 4, and one that began earlier gets a negative row.
    copies[c].StartRow = (p.StartSeconds - waiting_[0]->StartSeconds) / rowSeconds;
    for (std::size_t k = 0; k < copies[c].Rows.size(); ++k) {
      // One value is logged for each row, as the combiner indexes both lists alike. For a start at
      // 100 s and 0.5 s rows, row 4 covers 102 to 102.5 s.
      const double from = p.StartSeconds + static_cast<double>(k) * p.RowSeconds;
      copies[c].RowSnrDb.push_back(logs_[c]->SnrDb(from, from + p.RowSeconds));
    }
  }
  const DiversityPicture merged = CombineCopies(copies);
  // Named as the first copy's picture, beside the copies' folders, never
  // replacing a file.
  const std::filesystem::path first(waiting_[0]->File);
  const std::string stem = (std::filesystem::path(directory_) / first.stem()).string();
  const std::string extension = first.extension().string();
  host::AtomicFile file;
  PictureLayout layout;
  layout.Width = 640;
  // The merged picture spans the rows of all copies, so it can be taller than each: two of 480
  // rows, 3 rows apart, give 483.
  layout.Lines = static_cast<std::uint16_t>(merged.Rows.size());
  layout.VideoMode = 0x12;
  // The row callback is given no index, so the position is kept here between its calls.
  std::size_t row = 0;
  const SavedPicture saved = SavePictureFile(file, {}, stem, extension, [&](host::DosFile& out) {
    return WritePicture(format_, out, layout, palette, [] {}, [&](RowBuffer& buffer) {
      std::copy(merged.Rows[row].begin(), merged.Rows[row].end(), buffer.begin());
      ++row;
    });
  });
  if (saved.Result != ResultOk) {
    error = "cannot write the combined picture '" + saved.Name + "': " + FileResultText(saved.Result);
    return false;
  }
  // Built from the name the picture was really saved under, so that the two files stay a pair.
  const std::string record = (std::filesystem::path(saved.Name).replace_extension(".json")).string();
  // Reads the waiting pictures' file names, so it has to come before Add clears them.
  const std::string text = RecordText(saved.Name, merged, names_, waiting_);
  host::AtomicFile json;
  std::uint16_t code = json.Create(record, host::Existing::Keep);
  // Each step runs only if the one before succeeded, so the code reported is that of the first
  // failure. The picture is already saved by then, though the merge returns false.
  if (code == host::DosOk) code = json.Write(text.data(), text.size());
  if (code == host::DosOk) code = json.Commit(host::Durability::Flushed);
  if (code != host::DosOk) {
    error = "cannot write the record '" + record + "': " + FileResultText(code);
    return false;
  }
  std::string line = "combined " + saved.Name + ": " + std::to_string(merged.Rows.size()) + " rows";
  for (std::size_t c = 0; c < names_.size(); ++c)
    line += ", " + std::to_string(merged.RowsFrom[c]) + " from " + names_[c] + " (" + Decibels(merged.CopySnrDb[c]) + ")";
  line += "; the rows taken " + Decibels(merged.SnrDb) + "\n";
  std::fputs(line.c_str(), stdout);
  // Flushed so that the line shows at once even when the output is buffered.
  std::fflush(stdout);
  return true;
}

}  // namespace lumis::sdr
