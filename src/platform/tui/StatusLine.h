// The status line on the bottom line: the keys of the first definition whose
// help-context range holds the current context, then that context's hint.
// Its keys and clicks on them issue their commands from any modal view.
#pragma once

#include <string>
#include <vector>

#include "platform/tui/Commands.h"
#include "platform/tui/Keys.h"
#include "platform/tui/View.h"

namespace lumis::tui {

struct StatusItem {
  std::string Text;  // with the key between tildes
  KeyCode Key = 0;
  tui::Command Command = 0;
};

struct StatusDef {
  std::uint16_t Min = 0, Max = 0;
  std::vector<StatusItem> Items;
};

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

  // The hint of a help context (none by default).
  virtual std::string Hint(std::uint16_t) const { return {}; }

  // The context of the view running modally, and the keys it shows.
  std::uint16_t CurrentContext();
  const std::vector<StatusItem>* CurrentItems();
  // Redraws when the context has changed.
  void Update();

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& ev) override;

 private:
  int ItemAt(int x);
  std::vector<StatusDef> defs_;
  std::uint16_t shown_ = 0xFFFF;
};

}  // namespace lumis::tui
