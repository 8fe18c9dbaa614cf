// The "Waiting" box shown until the next scheduled reception: a line of
// text, the countdown and an Abort button.
#pragma once

#include "platform/host/Clock.h"
#include "platform/tui/Window.h"
#include "schedule/CountdownView.h"
#include "schedule/TimeStamp.h"

namespace lumis {

// A box whose countdown the application's idle hook keeps current while it
// is shown.
class ActiveWaitBox {
 public:
  virtual ~ActiveWaitBox() = default;
  virtual void UpdateCountdown() = 0;
};

inline constexpr const char* WaitingText = "\x03Waiting for the next image ...";

class WaitBox : public tui::Dialog, public ActiveWaitBox {
 public:
  // The controls are placed by the box's size; Abort (CmCancel, the
  // default button) has the focus.
  WaitBox(const tui::Rect& bounds, TimeStamp target, const host::Clock& clock);

  void UpdateCountdown() override { countdown_->Update(); }

 private:
  CountdownView* countdown_;
};

}  // namespace lumis
