// The time and the date at the right end of the status line. Both start
// with every last-shown value at 0xFFFF, so the first update always draws.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/host/Clock.h"
#include "platform/tui/View.h"

namespace lumis {

class ClockView : public tui::View {
 public:
  static constexpr std::size_t MaxText = 12;

  ClockView(const tui::Rect& bounds, const host::Clock& clock) : View(bounds), clock_(clock) {}

  // Reads the clock and redraws when the shown value is out of date.
  virtual void Update() = 0;
  // Forgets what was shown, so that the next update draws (after the clock
  // was set: a new month on the same day number would not show otherwise).
  void Forget() { lastShown_.fill(0xFFFF); }
  const std::string& Text() const { return text_; }
  void Draw(tui::Canvas& canvas) override;

 protected:
  void Show(const std::string& text);

  const host::Clock& clock_;
  std::uint8_t refreshStep_ = 1;
  // Year, month, day, hour, minute, second.
  std::array<std::uint16_t, 6> lastShown_{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  std::string text_;
};

class TimeView : public ClockView {
 public:
  using ClockView::ClockView;
  // "hh:mm:ss".
  static std::string Format(std::uint16_t hour, std::uint16_t minute, std::uint16_t second);
  void Update() override;
};

class DateView : public ClockView {
 public:
  using ClockView::ClockView;
  // " 5 Mar 1994": the day in two places, the month's abbreviation, the
  // year in four.
  static std::string Format(std::uint16_t day, std::uint16_t month, std::uint16_t year);
  void Update() override;
};

}  // namespace lumis
