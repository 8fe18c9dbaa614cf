/*
 * Keeps a value within its range, shows it as an indicator between two arrows, and turns clicks
 * into steps. New values go through SetParams, which clamps and stores them and asks for a repaint
 * before it tells the owner, so a listener that reads the bar back finds the new value.
 */
#include "platform/tui/ScrollBar.h"

#include <algorithm>

#include "platform/tui/Colours.h"
#include "platform/tui/Group.h"

namespace lumis::tui {

void ScrollBar::SetParams(int value, int min, int max, int pageStep, int arrowStep) {
  max = std::max(max, min);
  value = std::clamp(value, min, max);
  const bool changed = value != value_;
  value_ = value;
  min_ = min;
  max_ = max;
  pageStep_ = pageStep;
  arrowStep_ = arrowStep;
  DrawView();
  if (changed && Owner() != nullptr) Owner()->Broadcast(CmScrollBarChanged, this);
}

int ScrollBar::IndicatorAt() const {
  const int track = Length() - 2;
  if (track <= 1 || max_ == min_) return 1;
  // Multiplies before dividing, so that small steps are not lost: length 12, range 0 to 100 and
  // value 50 give 1 + 50 * 9 / 100 = 5. The division rounds down, so the indicator touches the
  // last track cell only at the maximum.
  return 1 + static_cast<int>(static_cast<long>(value_ - min_) * (track - 1) / (max_ - min_));
}

void ScrollBar::Draw(Canvas& canvas) {
  const int n = Length();
  const int ind = IndicatorAt();
  for (int i = 0; i < n; ++i) {
    std::uint8_t ch = 0xB1;
    if (i == 0) {
      ch = Vertical() ? 0x1E : 0x11;
    } else if (i == n - 1) {
      ch = Vertical() ? 0x1F : 0x10;
    } else if (i == ind) {
      ch = 0xFE;
    }
    if (Vertical()) {
      canvas.Put(0, i, ch, colour::ScrollBar);
    } else {
      canvas.Put(i, 0, ch, colour::ScrollBar);
    }
  }
}

void ScrollBar::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.What != EventKind::MouseDown) return;
  const Point p = MakeLocal(ev.Mouse);
  const int at = Vertical() ? p.Y : p.X;
  const int ind = IndicatorAt();
  if (at == 0) {
    SetValue(value_ - arrowStep_);
  } else if (at == Length() - 1) {
    SetValue(value_ + arrowStep_);
  } else if (at < ind) {
    SetValue(value_ - pageStep_);
  } else if (at > ind) {
    SetValue(value_ + pageStep_);
  }
  // A click on the indicator itself changes nothing but is used up too.
  ClearEvent(ev);
}

}  // namespace lumis::tui
