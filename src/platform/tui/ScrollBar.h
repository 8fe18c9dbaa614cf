// A scroll bar, vertical when one column wide, else horizontal. Clicks on
// its arrows and page areas change its value; its owner hears of each
// change by the CmScrollBarChanged broadcast.
#pragma once

#include "platform/tui/View.h"

namespace lumis::tui {

class ScrollBar : public View {
 public:
  explicit ScrollBar(const Rect& bounds) : View(bounds) {}

  int Value() const { return value_; }
  int Max() const { return max_; }
  void SetParams(int value, int min, int max, int pageStep, int arrowStep);
  void SetValue(int value) { SetParams(value, min_, max_, pageStep_, arrowStep_); }
  bool Vertical() const { return Width() == 1; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& ev) override;

 private:
  int Length() const { return Vertical() ? Height() : Width(); }
  int IndicatorAt() const;

  int value_ = 0, min_ = 0, max_ = 0, pageStep_ = 1, arrowStep_ = 1;
};

}  // namespace lumis::tui
