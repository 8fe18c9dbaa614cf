/*
 * Lays out the waiting dialog from its own width and height and keeps a pointer to the countdown,
 * through which UpdateCountdown reaches it.
 */
#include "schedule/WaitBox.h"

#include <memory>

#include "platform/tui/Button.h"
#include "platform/tui/StaticText.h"

namespace lumis {

WaitBox::WaitBox(const tui::Rect& bounds, TimeStamp target, const host::Clock& clock) : Dialog(bounds, "Waiting") {
  const int w = Width(), h = Height();
  Insert(std::make_unique<tui::StaticText>(tui::Rect(3, 2, w - 2, h - 4), WaitingText));
  // In a box 40 wide and 10 high this is columns 16 to 24 of row 5, eight cells for the seven of
  // "300 sec".
  countdown_ =
      Insert(std::make_unique<CountdownView>(tui::Rect(w / 2 - 4, h - 5, w / 2 + 4, h - 4), target, clock));
  Insert(std::make_unique<tui::Button>(tui::Rect(w / 2 - 7, h - 3, w / 2 + 6, h - 1), "Abort", tui::CmCancel,
                                       tui::BfDefault))
      ->Select();
}

}  // namespace lumis
