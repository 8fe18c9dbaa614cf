#include "receiver/HfFaxSettings.h"

#include <algorithm>
#include <array>

#include "signal/ReceiverParams.h"

namespace lumis {

namespace {

// The receiver choices of the base, in the receiver slice's order: 120
// lines a minute, 5:12, whole periods, left to right, top down, the stored
// palette, start tone on, stop tone 450 Hz, white phasing.
constexpr std::array<std::uint16_t, 9> HfFaxChoices = {1, 2, 0, 0, 0, 0, 1, 1, 2};
// Black and white of HF radiofax.
constexpr std::uint16_t HfFaxBlackHz = 1500, HfFaxWhiteHz = 2300;

// The stored black and white levels: two words from StoredBlackLevelAt.
constexpr std::size_t LevelBytes = 4;

}  // namespace

SettingsRecord HfFaxSettings() {
  SettingsRecord settings;
  for (std::size_t k = 0; k < HfFaxChoices.size(); ++k)
    settings.SetWord(SettingsRecord::LpmChoiceAt + 2 * k, HfFaxChoices[k]);
  // The settings hold levels as the program measures frequencies.
  settings.SetStoredBlackLevel(LevelOfTrueHz(HfFaxBlackHz));
  settings.SetStoredWhiteLevel(LevelOfTrueHz(HfFaxWhiteHz));
  return settings;
}

void CopyReceiverSettings(const SettingsRecord& from, SettingsRecord& to) {
  const auto source = from.Bytes();
  const auto target = to.Bytes();
  std::copy_n(source.begin() + SettingsRecord::ReceiverSliceAt, SettingsRecord::ReceiverSliceBytes,
              target.begin() + SettingsRecord::ReceiverSliceAt);
  std::copy_n(source.begin() + SettingsRecord::StoredBlackLevelAt, LevelBytes,
              target.begin() + SettingsRecord::StoredBlackLevelAt);
}

bool SameReceiverSettings(const SettingsRecord& a, const SettingsRecord& b) {
  const auto x = a.Bytes();
  const auto y = b.Bytes();
  return std::equal(x.begin() + SettingsRecord::ReceiverSliceAt,
                    x.begin() + SettingsRecord::ReceiverSliceAt + SettingsRecord::ReceiverSliceBytes,
                    y.begin() + SettingsRecord::ReceiverSliceAt) &&
         std::equal(x.begin() + SettingsRecord::StoredBlackLevelAt,
                    x.begin() + SettingsRecord::StoredBlackLevelAt + LevelBytes,
                    y.begin() + SettingsRecord::StoredBlackLevelAt);
}

}  // namespace lumis
