// The history button beside an input line: a click, or Down while the line
// is focused, opens the list of earlier texts for the button's history
// number; choosing one puts it into the line. An accepted dialog adds the
// line's text to the list.
#pragma once

#include "platform/tui/View.h"

namespace lumis::tui {

class InputLine;

class History : public View {
 public:
  History(const Rect& bounds, InputLine* link, std::uint8_t historyId);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& ev) override;

 private:
  void Open();
  InputLine* link_;
  std::uint8_t id_;
};

}  // namespace lumis::tui
