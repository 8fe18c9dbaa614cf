// Set hardware: the serial port, the printer and the timer's clock.
#include <memory>

#include "platform/tui/StaticText.h"
#include "shell/ClockField.h"
#include "shell/Commands.h"
#include "shell/DialogControls.h"
#include "shell/SettingsDialogs.h"

namespace lumis {

namespace {

std::unique_ptr<ActionDialog> MakeHardwareDialog() {
  auto d = std::make_unique<ActionDialog>(tui::Rect(15, 2, 65, 16), "Set hardware");
  auto* port = AddCluster(*d, tui::Rect(3, 3, 47, 4), {"COM1", "COM2"}, tui::Rect(2, 2, 19, 3), "~S~erial Port", 1060);
  AddCluster(*d, tui::Rect(3, 6, 47, 7), {"EPSON 9", "EPSON 24"}, tui::Rect(2, 5, 19, 6), "~P~rinter", 1062);
  auto* clock = d->Insert(std::make_unique<ClockField>(tui::Rect(3, 9, 47, 10)));
  clock->SetHelpContext(1064);
  d->Insert(std::make_unique<tui::Label>(tui::Rect(2, 8, 19, 9), "Internal ~C~lock", clock));
  AddOkCancel(*d, tui::Rect(13, 11, 21, 13), tui::Rect(23, 11, 35, 13));
  port->Select();
  return d;
}

}  // namespace

void EditHardware(tui::Application& app, SettingsRecord& settings, std::function<void()> chooseInput) {
  auto d = MakeHardwareDialog();
  // Right of Cancel, where nothing stood: the other controls keep their
  // places and their order.
  if (chooseInput) d->AddAction(tui::Rect(37, 11, 48, 13), " ~I~nput...", CmChooseInput, HcInputButton, std::move(chooseInput));
  EditSlice(app, std::move(d), settings.HardwareSlice());
}

}  // namespace lumis
