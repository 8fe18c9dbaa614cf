/*
 * Turns clock readings into a countdown text and, near the end, into the command that closes the
 * box. Update works the text out only when the clock's second has changed, and Draw paints what
 * Update stored.
 */
#include "schedule/CountdownView.h"

#include <cstdio>

#include "platform/tui/Colours.h"

namespace lumis {

namespace {

bool SameSecond(const host::DateTime& a, const host::DateTime& b) {
  return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour && a.Minute == b.Minute &&
         a.Second == b.Second;
}

}  // namespace

std::string CountdownView::Format(std::int32_t remaining) {
  if (remaining > CountdownShownFrom) return {};
  char text[24];
  std::snprintf(text, sizeof text, "%3d sec", static_cast<int>(remaining));
  return text;
}

void CountdownView::Update() {
  const host::DateTime now = clock_.Now();
  if (read_ && SameSecond(now, last_)) return;
  read_ = true;
  last_ = now;
  const std::int32_t remaining = SecondsBetween(TimeStampOf(now), target_);
  // Above 300 seconds the text stays empty, like the initial `text_`, so nothing is redrawn. With
  // 9 left it becomes "  9 sec", and the OK follows below.
  if (std::string text = Format(remaining); text != text_) {
    text_ = std::move(text);
    DrawView();
  }
  // The box takes the OK before the next idle cycle.
  if (remaining < CountdownClosesBelow) PutEvent(tui::Event::CommandOf(tui::CmOk));
}

void CountdownView::Draw(tui::Canvas& canvas) {
  canvas.Fill(Extent(), ' ', tui::colour::Text);
  canvas.Text(0, 0, text_, tui::colour::Text);
}

}  // namespace lumis
