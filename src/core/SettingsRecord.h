// The 164-byte record of every user setting, kept as its file bytes so that
// it travels between memory and the settings file unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/Palette.h"

namespace lumis {

// The byte array is the only state: getters decode it on each call and setters write into it at
// once, so a change made through Bytes or a slice shows in the next getter. The offsets are the
// file format, and moving one makes existing files read differently. Choices are not range-checked
// here, so a record filled from outside can return any 16-bit value.
class SettingsRecord {
 public:
  static constexpr std::size_t Size = 164;

  // Field offsets in the record (and the file).
  static constexpr std::size_t SerialPortChoiceAt = 0;
  static constexpr std::size_t PrinterChoiceAt = 2;
  // Takes two words, which is why the next field starts at 8 and not at 6.
  static constexpr std::size_t TimerClockHzAt = 4;
  // From here to PhasingChoiceAt the nine words must stay adjacent and in the order of
  // ReceiverPreset::Choices, because presets are copied in by index.
  static constexpr std::size_t LpmChoiceAt = 8;
  static constexpr std::size_t CompressionChoiceAt = 10;
  static constexpr std::size_t DutyCycleChoiceAt = 12;
  static constexpr std::size_t XAxisChoiceAt = 14;
  static constexpr std::size_t YAxisChoiceAt = 16;
  static constexpr std::size_t PaletteChoiceAt = 18;
  static constexpr std::size_t StartToneChoiceAt = 20;
  static constexpr std::size_t StopToneChoiceAt = 22;
  static constexpr std::size_t PhasingChoiceAt = 24;
  static constexpr std::size_t BufferPathAt = 26;
  static constexpr std::size_t BufferPathBytes = 80;
  // One of the 80 bytes holds the length, which leaves 79 for text without a terminator.
  static constexpr std::size_t BufferPathMax = 79;
  static constexpr std::size_t SavingFormatChoiceAt = 106;
  static constexpr std::size_t PrinterFormatChoiceAt = 108;
  static constexpr std::size_t StoredBlackLevelAt = 110;
  static constexpr std::size_t StoredWhiteLevelAt = 112;
  // A word of its own: setting the black or white level does not update it, and a new record holds
  // 0 here.
  static constexpr std::size_t StoredLevelRangeAt = 114;
  static constexpr std::size_t StoredPaletteAt = 116;
  // The palette is 16 entries of 3 bytes, so 116 + 48 = 164 closes the record with no spare bytes.
  static_assert(StoredPaletteAt + 16 * 3 == Size);
  static_assert(BufferPathAt + BufferPathBytes == SavingFormatChoiceAt);

  // The dialogs' data records: (offset, length) slices of the record.
  static constexpr std::size_t HardwareSliceAt = 0, HardwareSliceBytes = 8;
  static constexpr std::size_t ReceiverSliceAt = 8, ReceiverSliceBytes = 18;
  // Covers the path's 80 bytes and the two format words, 26 + 84 = 110. The levels and the palette
  // after it belong to no slice.
  static constexpr std::size_t PreferencesSliceAt = 26, PreferencesSliceBytes = 84;
  static_assert(ReceiverSliceAt + ReceiverSliceBytes == BufferPathAt);
  static_assert(PreferencesSliceAt + PreferencesSliceBytes == StoredBlackLevelAt);

  SettingsRecord();  // the built-in defaults

  // A view, not a copy: writes through it change the record, and it must not outlive the record.
  std::span<std::uint8_t, Size> Bytes() { return bytes_; }
  std::span<const std::uint8_t, Size> Bytes() const { return bytes_; }
  std::span<std::uint8_t> HardwareSlice() { return Slice(HardwareSliceAt, HardwareSliceBytes); }
  std::span<std::uint8_t> ReceiverSlice() { return Slice(ReceiverSliceAt, ReceiverSliceBytes); }
  std::span<std::uint8_t> PreferencesSlice() { return Slice(PreferencesSliceAt, PreferencesSliceBytes); }

  std::uint16_t SerialPortChoice() const { return Word(SerialPortChoiceAt); }
  std::uint16_t PrinterChoice() const { return Word(PrinterChoiceAt); }
  std::int32_t TimerClockHz() const;
  std::uint16_t LpmChoice() const { return Word(LpmChoiceAt); }
  std::uint16_t CompressionChoice() const { return Word(CompressionChoiceAt); }
  std::uint16_t DutyCycleChoice() const { return Word(DutyCycleChoiceAt); }
  std::uint16_t XAxisChoice() const { return Word(XAxisChoiceAt); }
  std::uint16_t YAxisChoice() const { return Word(YAxisChoiceAt); }
  std::uint16_t PaletteChoice() const { return Word(PaletteChoiceAt); }
  std::uint16_t StartToneChoice() const { return Word(StartToneChoiceAt); }
  std::uint16_t StopToneChoice() const { return Word(StopToneChoiceAt); }
  std::uint16_t PhasingChoice() const { return Word(PhasingChoiceAt); }
  // The text of BufferPath; a length byte above 79 is read as 79.
  std::string BufferPath() const;
  std::uint16_t SavingFormatChoice() const { return Word(SavingFormatChoiceAt); }
  std::uint16_t PrinterFormatChoice() const { return Word(PrinterFormatChoiceAt); }
  std::uint16_t StoredBlackLevel() const { return Word(StoredBlackLevelAt); }
  std::uint16_t StoredWhiteLevel() const { return Word(StoredWhiteLevelAt); }
  std::uint16_t StoredLevelRange() const { return Word(StoredLevelRangeAt); }
  Palette StoredPalette() const;

  void SetSerialPortChoice(std::uint16_t v) { SetWord(SerialPortChoiceAt, v); }
  void SetPrinterChoice(std::uint16_t v) { SetWord(PrinterChoiceAt, v); }
  void SetTimerClockHz(std::int32_t hz);
  void SetLpmChoice(std::uint16_t v) { SetWord(LpmChoiceAt, v); }
  void SetCompressionChoice(std::uint16_t v) { SetWord(CompressionChoiceAt, v); }
  void SetXAxisChoice(std::uint16_t v) { SetWord(XAxisChoiceAt, v); }
  void SetYAxisChoice(std::uint16_t v) { SetWord(YAxisChoiceAt, v); }
  void SetStartToneChoice(std::uint16_t v) { SetWord(StartToneChoiceAt, v); }
  void SetStopToneChoice(std::uint16_t v) { SetWord(StopToneChoiceAt, v); }
  void SetPhasingChoice(std::uint16_t v) { SetWord(PhasingChoiceAt, v); }
  // Writes the length byte and the text (at most 79 characters); the bytes
  // after the text keep what they held.
  void SetBufferPath(const std::string& path);
  void SetSavingFormatChoice(std::uint16_t v) { SetWord(SavingFormatChoiceAt, v); }
  void SetStoredBlackLevel(std::uint16_t v) { SetWord(StoredBlackLevelAt, v); }
  void SetStoredWhiteLevel(std::uint16_t v) { SetWord(StoredWhiteLevelAt, v); }
  void SetStoredLevelRange(std::uint16_t v) { SetWord(StoredLevelRangeAt, v); }
  void SetStoredPalette(const Palette& palette);

  // The offset is not checked. Both bytes must lie inside the record, so 162 is the highest usable
  // value.
  std::uint16_t Word(std::size_t offset) const;
  void SetWord(std::size_t offset, std::uint16_t value);

  // Compares all 164 bytes, including those behind the path text. A record whose path was
  // shortened can therefore differ from one that held only the short path, though both return the
  // same text.
  friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;

 private:
  // Does no bounds check of its own: at + n must stay within Size, as it does for the three slices
  // above.
  std::span<std::uint8_t> Slice(std::size_t at, std::size_t n) { return std::span(bytes_).subspan(at, n); }
  std::array<std::uint8_t, Size> bytes_{};
};

// The receiver dialog's five presets: the nine words of the receiver slice
// (LpmChoice .. PhasingChoice).
struct ReceiverPreset {
  // Not owned: the text must live as long as the preset, which the string literals in the table
  // do.
  const char* Name;
  std::array<std::uint16_t, 9> Choices;
};
// The order counts, since the SettingsRecord constructor takes its defaults from index 3.
extern const std::array<ReceiverPreset, 5> ReceiverPresets;

}  // namespace lumis
