// The line of the Waiting box that counts down to the scheduled time: blank
// while more than 300 seconds are left, then "300 sec", "299 sec", ...;
// below 10 seconds it closes its box with CmOk, so that the reception
// starts a little before the minute (or at once when that has passed).
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/Clock.h"
#include "platform/tui/View.h"
#include "schedule/TimeStamp.h"

namespace lumis {

inline constexpr std::int32_t CountdownShownFrom = 300;  // seconds
inline constexpr std::int32_t CountdownClosesBelow = 10;

class CountdownView : public tui::View {
 public:
  CountdownView(const tui::Rect& bounds, TimeStamp target, const host::Clock& clock)
      : View(bounds), target_(target), clock_(clock) {}

  // Called on every idle cycle while the box is shown; the clock is read
  // each time, the text worked out again whenever its second has changed.
  void Update();

  // The text for a number of seconds left: empty above 300, otherwise the
  // number right-aligned in three places (wider when it needs more) and
  // " sec".
  static std::string Format(std::int32_t remaining);

  void Draw(tui::Canvas& canvas) override;

 private:
  TimeStamp target_;
  const host::Clock& clock_;
  std::string text_;
  bool read_ = false;
  host::DateTime last_;
};

}  // namespace lumis
