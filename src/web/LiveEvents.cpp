/*
 * Turns the snapshot that LivePicture::Read returns into text for clients: a status object, or the
 * changed rows packed and Base64-coded, either of which EventText can frame as a server-sent
 * event. The functions keep no state, so what is sent depends on their arguments alone.
 */
#include "web/LiveEvents.h"

#include <algorithm>

#include "imagefiles/PngFile.h"

namespace lumis::web {

nlohmann::json StatusJson(const std::optional<LiveView>& live, const nlohmann::json& coming) {
  nlohmann::json status;
  status["state"] = live ? StageName(live->Stage) : "serving";
  status["receiving"] = live.has_value();
  const bool open = !coming.empty() && coming[0].value("open", false);
  // Station and chart are null unless a reception runs and the first broadcast to come is open: a
  // picture received outside any slot is credited to nobody.
  status["station"] = live && open ? coming[0]["station"] : nlohmann::json();
  status["chart"] = live && open ? coming[0]["chart"] : nlohmann::json();
  status["rows"] = live ? live->Rows : 0;
  status["level_db"] = live && live->LevelDb ? nlohmann::json(*live->LevelDb) : nlohmann::json();
  status["tuning_hz"] = live && live->TuningHz ? nlohmann::json(*live->TuningHz) : nlohmann::json();
  status["next"] = coming.empty() ? nlohmann::json() : coming[0];
  status["schedule"] = coming;
  nlohmann::json palette = nlohmann::json::array();
  if (live) {
    for (const PaletteEntry& e : live->Colours) {
      static constexpr char Hex[] = "0123456789abcdef";
      std::string colour = "#";
      for (const std::uint8_t v : {e.Red, e.Green, e.Blue}) {
        // Colour levels are capped at 63 before widening, then written as two hex digits each,
        // giving "#rrggbb".
        const std::uint8_t wide = WidenPngLevel(std::min<std::uint8_t>(v, 63));
        colour += Hex[wide >> 4];
        colour += Hex[wide & 15];
      }
      palette.push_back(colour);
    }
  }
  status["palette"] = palette;
  status["width"] = ReceivedRows::Row{}.size();
  return status;
}

std::string EventText(const char* name, const nlohmann::json& data) {
  // dump() without an indent escapes line breaks inside strings, so the data stays on one line and
  // the blank line ends the event.
  return std::string("event: ") + name + "\ndata: " + data.dump() + "\n\n";
}

std::string Base64(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((count + 2) / 3 * 4);
  for (std::size_t i = 0; i < count; i += 3) {
    // Bytes past the end count as zero and their digits become '=': the single byte 0xFF gives
    // "/w==".
    const std::uint32_t b0 = bytes[i], b1 = i + 1 < count ? bytes[i + 1] : 0, b2 = i + 2 < count ? bytes[i + 2] : 0;
    const std::uint32_t group = b0 << 16 | b1 << 8 | b2;
    out += Digits[group >> 18 & 63];
    out += Digits[group >> 12 & 63];
    out += i + 1 < count ? Digits[group >> 6 & 63] : '=';
    out += i + 2 < count ? Digits[group & 63] : '=';
  }
  return out;
}

nlohmann::json RowsJson(const LiveView& live) {
  nlohmann::json rows = nlohmann::json::array();
  for (std::size_t n = 0; n < live.Changed.size(); ++n) {
    const ReceivedRows::Row& row = live.Changed[n];
    std::array<std::uint8_t, ReceivedRows::Row{}.size() / 2> packed{};
    for (std::size_t x = 0; x < packed.size(); ++x) {
      // Levels 3 and 10 pack to 0x3A; the masks stop a larger level spilling into its neighbour.
      packed[x] = static_cast<std::uint8_t>((row[2 * x] & 15) << 4 | (row[2 * x + 1] & 15));
    }
    rows.push_back({live.ChangedIndex[n], Base64(packed.data(), packed.size())});
  }
  return {{"restart", live.Restarted}, {"rows", rows}, {"count", live.Rows}};
}

}  // namespace lumis::web
