// Set receiver: the nine reception choices and the presets of the common
// services.
#include <array>
#include <memory>

#include "platform/base/ByteOrder.h"
#include "shell/Commands.h"
#include "shell/DialogControls.h"
#include "shell/SettingsDialogs.h"

namespace lumis {

// The clusters go in one after another in the order of the receiver slice's nine words, the order
// HandleEvent writes a preset in, so a cluster moved here would no longer match its word. The last
// argument leaves one number per choice: Line per Minute starts at 1070 with three choices, so
// Compression starts at 1073.
ReceiverDialog::ReceiverDialog() : Dialog(tui::Rect(4, 2, 74, 21), "Set receiver") {
  using tui::Rect;
  AddCluster(*this, Rect(3, 3, 19, 6), {"60", "120", "240"}, Rect(2, 2, 19, 3), "~L~ine per Minute", 1070);
  AddCluster(*this, Rect(21, 3, 37, 6), {"1:1", "3:4", "5:12"}, Rect(20, 2, 36, 3), "~C~ompression", 1073);
  AddCluster(*this, Rect(39, 3, 55, 6), {"unknown", "50%"}, Rect(38, 2, 54, 3), "~D~uty cycle", 1076);
  AddCluster(*this, Rect(3, 8, 19, 10), {"Left-right", "Right-left"}, Rect(2, 7, 19, 8), "~X~ axes", 1078);
  AddCluster(*this, Rect(21, 8, 37, 10), {"Up-down", "Down-up"}, Rect(20, 7, 36, 8), "~Y~ axes", 1080);
  AddCluster(*this, Rect(39, 8, 55, 10), {"Color", "b/w"}, Rect(38, 7, 54, 8), "P~a~lette", 1082);
  AddCluster(*this, Rect(3, 12, 19, 15), {"Disabled", "300 Hz"}, Rect(2, 11, 19, 12), "~S~tart tone", 1084);
  AddCluster(*this, Rect(21, 12, 37, 15), {"Disabled", "450 Hz", "200 Hz"}, Rect(20, 11, 36, 12), "St~o~p tone",
             1086);
  AddCluster(*this, Rect(39, 12, 55, 15), {"None", "Black", "White"}, Rect(38, 11, 54, 12), "P~h~asing", 1089);
  static constexpr const char* Titles[5] = {"FAX ~1~20", "FAX ~2~40", "CHAR~T~", "~M~eteoSat", "~P~olar"};
  // The index ties button, command and help context together: i = 2 gives CHART at rows 8 to 10,
  // command CmPresetFax120 + 2 and context 1094.
  for (int i = 0; i < 5; ++i) {
    const auto n = static_cast<std::size_t>(i);
    presets_[n] = Insert(std::make_unique<tui::Button>(Rect(56, 2 + 3 * i, 68, 4 + 3 * i), Titles[n],
                                                       static_cast<Command>(CmPresetFax120 + i), tui::BfNormal));
    presets_[n]->SetHelpContext(static_cast<std::uint16_t>(1092 + i));
  }
  AddOkCancel(*this, Rect(20, 16, 32, 18), Rect(40, 16, 52, 18));
  // Nine clusters stand before the presets, so ten steps on from Cancel reach the first preset;
  // another cluster would change the count.
  FocusNext(10);  // from the last control round to FAX 120
}

// The base class sees the event first, and only a preset command it leaves is handled here. The
// preset commands must be consecutive and in the order of ReceiverPresets, as the difference
// indexes both that table and presets_.
void ReceiverDialog::HandleEvent(tui::Event& ev) {
  Dialog::HandleEvent(ev);
  if (ev.What != tui::EventKind::Command || ev.Command < CmPresetFax120 || ev.Command > CmPresetPolar) return;
  const std::size_t preset = ev.Command - CmPresetFax120;
  std::array<std::uint8_t, SettingsRecord::ReceiverSliceBytes> record{};
  const auto& choices = ReceiverPresets[preset].Choices;
  // One little-endian word per cluster: choice 3 (X axes) fills bytes 6 and 7.
  for (std::size_t i = 0; i < choices.size(); ++i) PutLe16(&record[2 * i], choices[i]);
  SetData(record);
  presets_[preset]->Select();
  ClearEvent(ev);
}

// Nothing is left to adjust after the dialog, unlike the path in EditPreferences, so EditSlice's
// result is not used.
void EditReceiver(tui::Application& app, SettingsRecord& settings) {
  EditSlice(app, std::make_unique<ReceiverDialog>(), settings.ReceiverSlice());
}

}  // namespace lumis
