/*
 * Keeps the settings as one flat byte array, bytes_, and gives typed access to fields at fixed
 * offsets. Word and SetWord handle 16-bit little-endian values, and the 32-bit clock is built from
 * two of them, while path and palette work on single bytes. The constructor fills in the defaults
 * through the same setters, so a new record already has the stored layout.
 */
#include "core/SettingsRecord.h"

#include <algorithm>

#include "platform/base/ByteOrder.h"

namespace lumis {

// The order counts: the constructor picks its defaults by index 3. Each row holds nine choices in
// the order of the consecutive words from LpmChoiceAt.
const std::array<ReceiverPreset, 5> ReceiverPresets = {{
    {"FAX 120", {1, 1, 0, 0, 0, 0, 1, 2, 2}},
    {"FAX 240", {2, 1, 0, 0, 0, 0, 1, 2, 2}},
    {"CHART", {1, 2, 0, 0, 0, 1, 1, 1, 2}},
    {"MeteoSat", {2, 0, 0, 1, 1, 0, 1, 1, 1}},
    {"Polar", {1, 2, 0, 0, 0, 0, 0, 0, 0}},
}};

SettingsRecord::SettingsRecord() {
  SetTimerClockHz(1193180);
  // The receiver defaults are the MeteoSat preset.
  const auto& meteosat = ReceiverPresets[3].Choices;
  for (std::size_t i = 0; i < meteosat.size(); ++i) SetWord(LpmChoiceAt + 2 * i, meteosat[i]);
  SetStoredBlackLevel(1000);
  SetStoredWhiteLevel(5000);
  SetStoredPalette(GreyRampPalette());
}

std::uint16_t SettingsRecord::Word(std::size_t offset) const { return GetLe16(&bytes_[offset]); }

void SettingsRecord::SetWord(std::size_t offset, std::uint16_t value) { PutLe16(&bytes_[offset], value); }

std::int32_t SettingsRecord::TimerClockHz() const {
  const std::uint32_t v = static_cast<std::uint32_t>(Word(TimerClockHzAt)) |
                          static_cast<std::uint32_t>(Word(TimerClockHzAt + 2)) << 16;
  return static_cast<std::int32_t>(v);
}

// Low word first: 1193180 is 0x1234DC, stored as 0x34DC and then 0x0012.
void SettingsRecord::SetTimerClockHz(std::int32_t hz) {
  const auto v = static_cast<std::uint32_t>(hz);
  SetWord(TimerClockHzAt, static_cast<std::uint16_t>(v & 0xFFFF));
  SetWord(TimerClockHzAt + 2, static_cast<std::uint16_t>(v >> 16));
}

std::string SettingsRecord::BufferPath() const {
  // The length byte comes from the record and may exceed the field, so it is capped before the
  // text is read.
  const std::size_t length = std::min<std::size_t>(bytes_[BufferPathAt], BufferPathMax);
  const auto* text = bytes_.data() + BufferPathAt + 1;
  return std::string(reinterpret_cast<const char*>(text), length);
}

void SettingsRecord::SetBufferPath(const std::string& path) {
  const std::size_t length = std::min(path.size(), BufferPathMax);
  bytes_[BufferPathAt] = static_cast<std::uint8_t>(length);
  // A longer path is cut to BufferPathMax. Bytes after a shorter one keep their old content, which
  // BufferPath leaves out by the length.
  std::copy_n(path.begin(), length, bytes_.begin() + BufferPathAt + 1);
}

Palette SettingsRecord::StoredPalette() const {
  Palette p{};
  for (std::size_t n = 0; n < p.size(); ++n) {
    const std::size_t at = StoredPaletteAt + 3 * n;
    p[n] = {bytes_[at], bytes_[at + 1], bytes_[at + 2]};
  }
  return p;
}

void SettingsRecord::SetStoredPalette(const Palette& palette) {
  for (std::size_t n = 0; n < palette.size(); ++n) {
    const std::size_t at = StoredPaletteAt + 3 * n;
    bytes_[at] = palette[n].Red;
    bytes_[at + 1] = palette[n].Green;
    bytes_[at + 2] = palette[n].Blue;
  }
}

}  // namespace lumis
