// Wait images: for each coming entry of the schedule, the Waiting box with
// its countdown, then the scheduled reception; a received entry leaves the
// list and the next one is waited for, until none is left, the user aborts
// or a reception fails.
#pragma once

#include <string>

#include "platform/host/Clock.h"
#include "platform/tui/Application.h"
#include "receiver/OperationResult.h"
#include "schedule/ScheduleList.h"
#include "schedule/WaitBox.h"

namespace lumis {

inline constexpr const char* ScheduleEmptyText = "\r\x03Schedule is empty !!!";
inline constexpr const char* StartDetectionOffText = "\r\x03Start detection is disabled.";

// What the wait needs of the application it runs in (the shell's is one).
class WaitingDesktop {
 public:
  // The box the idle hook keeps counting down; null when none is shown.
  virtual void SetActiveWaitBox(ActiveWaitBox* box) = 0;
  // One picture received and saved as FIG.
  virtual OperationResult ScheduledReception() = 0;
  // The text of the box that reports a reception's non-zero result.
  virtual std::string ResultMessage(OperationResult result) const = 0;

 protected:
  ~WaitingDesktop() = default;
};

// Command 112. Every reading of the time comes from `clock`; without start
// tone detection the user confirms before every entry.
void WaitImages(tui::Application& app, WaitingDesktop& desktop, ScheduleList& list, const host::Clock& clock,
                bool startDetection);

}  // namespace lumis
