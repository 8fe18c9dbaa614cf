// The HF radiofax settings: what a receiver on a sound card or a recording
// starts from (the batch commands always, the desktop on its first run).
#pragma once

#include "core/SettingsRecord.h"

namespace lumis {

// An HF radiofax chart as stations send it and `lumis generate` sends it by
// default (120 lines a minute, black 1500 and white 2300 Hz, each line from
// the left, rows from the top, start tone 300 Hz, stop tone 450 Hz, a white
// phasing pulse on black lines, compression 5:12 so that a chart keeps its
// proportions at 640 columns). Everything else as the program's own
// defaults.
SettingsRecord HfFaxSettings();

// The receiver's choices (bytes 8..25) and the stored black and white
// levels of `from` put into `to`; nothing else changes.
void CopyReceiverSettings(const SettingsRecord& from, SettingsRecord& to);

// Whether the receiver's choices and the stored levels of the two agree.
bool SameReceiverSettings(const SettingsRecord& a, const SettingsRecord& b);

}  // namespace lumis
