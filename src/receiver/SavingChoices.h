// What the desktop adds to the settings record for saving: each capture
// that the stop tone ended saved by itself (under its time-stamp name, in
// the saving format), and PNG as the saving format of captures and of the
// viewer.
#pragma once

namespace lumis {

struct SavingChoices {
  bool AutoSave = false;
  bool Png = false;
};

}  // namespace lumis
