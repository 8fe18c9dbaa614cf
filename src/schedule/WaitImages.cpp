#include "schedule/WaitImages.h"

#include <memory>

#include "platform/tui/MessageBox.h"

namespace lumis {

namespace {

// The box and its place on the screen, over the application itself.
const tui::Rect WaitBoxBounds(20, 8, 60, 18);

// Waits for one entry; true when the countdown ran out, false when the
// user aborted (or the box could not be built).
bool CountDown(tui::Application& app, WaitingDesktop& desktop, const ScheduleEntry& entry,
               const host::Clock& clock) {
  auto box = app.ValidView(
      std::make_unique<WaitBox>(WaitBoxBounds, TimeStampOf(UnpackDateTime(entry.Packed)), clock));
  if (box == nullptr) return false;
  desktop.SetActiveWaitBox(box.get());
  const tui::Command ended = app.ExecView(*box);
  desktop.SetActiveWaitBox(nullptr);
  return ended != tui::CmCancel;
}

}  // namespace

void WaitImages(tui::Application& app, WaitingDesktop& desktop, ScheduleList& list, const host::Clock& clock,
                bool startDetection) {
  std::optional<ScheduleEntry> next = NextScheduleEntry(list, clock.Now());
  if (!next) {
    tui::MessageBox(app, ScheduleEmptyText, tui::MfWarning | tui::MfOkButton);
    return;
  }
  while (next) {
    if (!startDetection &&
        tui::MessageBox(app, StartDetectionOffText, tui::MfConfirmation | tui::MfOkCancel) != tui::CmOk)
      return;
    if (!CountDown(app, desktop, *next, clock)) return;
    const OperationResult result = desktop.ScheduledReception();
    app.Redraw();
    if (result != 0) {
      // The messages of the receiving commands, a picture too small to save
      // included. The entry stays; it lies in the past now and is passed
      // over next time.
      tui::MessageBox(app, desktop.ResultMessage(result), tui::MfError | tui::MfOkButton);
      return;
    }
    if (std::size_t at = 0; list.Search(*next, at)) list.RemoveAt(at);
    next = NextScheduleEntry(list, clock.Now());
  }
}

}  // namespace lumis
