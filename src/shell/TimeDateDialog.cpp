/*
 * Builds the modal time and date form and turns its contents into a record. The two input fields
 * write little-endian words into one ten-byte buffer, and Record decodes that buffer by fixed
 * offsets, so the layout of the fields and the offsets must change together.
 */
#include "shell/TimeDateDialog.h"

#include <array>
#include <memory>

#include "platform/base/ByteOrder.h"
#include "platform/tui/Button.h"
#include "platform/tui/StaticText.h"
#include "shell/TimeDateFields.h"

namespace lumis {

TimeDateDialog::TimeDateDialog(const tui::Rect& bounds, std::string title, std::uint16_t baseHelp)
    : Dialog(bounds, std::move(title)) {
  // Inserted ahead of the date to match the record: hour and minute take bytes 0 to 3, day, month
  // and year bytes 4 to 9.
  auto* time = Insert(std::make_unique<TimeField>(tui::Rect(4, 3, 14, 4)));
  time->SetHelpContext(baseHelp);
  Insert(std::make_unique<tui::Label>(tui::Rect(4, 2, 14, 3), "~T~ime", time));
  auto* date = Insert(std::make_unique<DateField>(tui::Rect(15, 3, 25, 4)));
  date->SetHelpContext(static_cast<std::uint16_t>(baseHelp + 1));
  Insert(std::make_unique<tui::Label>(tui::Rect(15, 2, 25, 3), "~D~ate (UK)", date));
  Insert(std::make_unique<tui::Button>(tui::Rect(4, 5, 14, 7), "O~k~", tui::CmOk, tui::BfDefault))
      ->SetHelpContext(static_cast<std::uint16_t>(baseHelp + 2));
  Insert(std::make_unique<tui::Button>(tui::Rect(15, 5, 25, 7), "Cancel", tui::CmCancel, tui::BfNormal))
      ->SetHelpContext(static_cast<std::uint16_t>(baseHelp + 3));
  // Selected last, once every view is in, so typing starts at the time.
  time->Select();
}

TimeDateRecord TimeDateDialog::Record() const {
  std::array<std::uint8_t, RecordBytes> data{};
  GetData(data);
  return {GetLe16(&data[0]), GetLe16(&data[2]), GetLe16(&data[4]), GetLe16(&data[6]), GetLe16(&data[8])};
}

std::optional<TimeDateRecord> AskTimeDate(tui::Application& app, const tui::Rect& bounds, const std::string& title,
                                          std::uint16_t baseHelp) {
  // A null dialog ends the call before ExecView can dereference it.
  auto dialog = app.ValidView(std::make_unique<TimeDateDialog>(bounds, title, baseHelp));
  if (dialog == nullptr || app.DesktopView().ExecView(*dialog) != tui::CmOk) return std::nullopt;
  return dialog->Record();
}

}  // namespace lumis
