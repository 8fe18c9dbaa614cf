// The desktop for the schedule's tests: the shell's test desk, a clock that
// the script moves on second by second, and a stand-in for the scheduled
// reception that notes when it was started.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/host/Clock.h"
#include "schedule/ScheduleList.h"
#include "schedule/WaitImages.h"
#include "shell/ShellDesk.h"

namespace lumis::testing {

// Moves a test clock on by whole seconds, over midnight, month and year
// ends.
inline void Advance(ManualClock& clock, int seconds) {
  host::DateTime& t = clock.now;
  int s = t.Second + seconds;
  int m = t.Minute, h = t.Hour, day = t.Day, month = t.Month, year = t.Year;
  m += s / 60;
  s %= 60;
  h += m / 60;
  m %= 60;
  day += h / 24;
  h %= 24;
  while (day > host::DaysInMonth(year, month)) {
    day -= host::DaysInMonth(year, month);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  clock.Set(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(day),
            static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(s));
}

// Whether a screen shows a text, also when a box has wrapped it over lines
// (runs of blanks, frame and shade characters count as one blank).
inline bool ShowsText(const std::string& screen, const std::string& text) {
  const auto words = [](const std::string& s) {
    std::string out;
    for (const char c : s) {
      if (c > ' ' && c < 127) {
        out.push_back(c);
      } else if (!out.empty() && out.back() != ' ') {
        out.push_back(' ');
      }
    }
    return out;
  };
  return words(screen).find(words(text)) != std::string::npos;
}

inline ScheduleEntry Entry(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                           std::uint16_t minute) {
  return MakeScheduleEntry(year, month, day, hour, minute);
}

// Where the Waiting box shows its countdown: the box lies at (20, 8) on
// the application, the countdown at (16, 5) in it.
inline constexpr int CountdownRow = 13, CountdownColumn = 36, CountdownWidth = 8;

struct WaitDesk : ShellDesk, WaitingDesktop {
  struct Reception {
    host::DateTime At;  // the clock when it started
    std::string Screen;
  };

  // The script's next steps: `n` idle rounds, before each of which the
  // clock goes on by a second.
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) terminal.Then([this] { Advance(clock, 1); });
  }
  // The countdown's text as the screen shows it now.
  std::string Countdown() { return RowText(app->Screen(), CountdownRow, CountdownColumn, CountdownWidth); }
  // A step that notes the countdown.
  void NoteCountdown() {
    terminal.Then([this] { countdowns.push_back(Countdown()); });
  }
  // Runs the wait on the desktop over the script given so far.
  void Wait(bool startDetection = true) {
    Make();
    WaitImages(*app, *this, state.Schedule, app->SystemClock(), startDetection);
  }
  std::vector<std::uint32_t> Entries() const {
    std::vector<std::uint32_t> packed;
    for (const ScheduleEntry& e : state.Schedule) packed.push_back(e.Packed);
    return packed;
  }

  void SetActiveWaitBox(ActiveWaitBox* box) override { app->SetActiveWaitBox(box); }
  std::string ResultMessage(OperationResult result) const override { return app->ResultMessage(result); }
  OperationResult ScheduledReception() override {
    receptions.push_back({clock.now, Screen()});
    if (during) during();
    const std::size_t n = receptions.size() - 1;
    return n < results.size() ? results[n] : OperationResult{0};
  }

  std::vector<Reception> receptions;
  std::vector<OperationResult> results;  // of the receptions in turn; 0 after them
  std::function<void()> during;          // what happens while a reception runs
  std::vector<std::string> countdowns;
};

}  // namespace lumis::testing
