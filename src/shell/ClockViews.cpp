/*
 * Shows the time and the date as two views that share their drawing and a record of what was last
 * shown. Each Update reads the clock, compares one field with that record and goes through Show
 * only when it differs.
 */
#include "shell/ClockViews.h"

#include <cstdio>
#include <cstdlib>

#include "platform/tui/Colours.h"

namespace lumis {

void ClockView::Draw(tui::Canvas& canvas) {
  canvas.Fill(Extent(), ' ', tui::colour::StatusNormal);
  canvas.Text(0, 0, text_, tui::colour::StatusNormal);
}

void ClockView::Show(const std::string& text) {
  // The cut leaves both formats whole: "20:30:00" has 8 characters and "21 Dec 1993" has 11.
  text_ = text.substr(0, MaxText);
  DrawView();
}

std::string TimeView::Format(std::uint16_t hour, std::uint16_t minute, std::uint16_t second) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", hour, minute, second);
  return buf;
}

void TimeView::Update() {
  const host::DateTime now = clock_.Now();
  // The absolute difference also catches the wrap from 59 to 0, which counts as 59. Against 0xFFFF
  // the difference is far above the step of 1, so the view draws.
  if (std::abs(static_cast<int>(now.Second) - static_cast<int>(lastShown_[5])) < refreshStep_) return;
  lastShown_[3] = now.Hour;
  lastShown_[4] = now.Minute;
  lastShown_[5] = now.Second;
  Show(Format(now.Hour, now.Minute, now.Second));
}

std::string DateView::Format(std::uint16_t day, std::uint16_t month, std::uint16_t year) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2u %s %4u", day, host::MonthAbbreviation(month), year);
  return buf;
}

void DateView::Update() {
  const host::DateTime now = clock_.Now();
  if (std::abs(static_cast<int>(now.Day) - static_cast<int>(lastShown_[2])) < 1) return;
  lastShown_[0] = now.Year;
  lastShown_[1] = now.Month;
  lastShown_[2] = now.Day;
  Show(Format(now.Day, now.Month, now.Year));
}

}  // namespace lumis
