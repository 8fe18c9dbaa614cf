/*
 * Shows the keys and hint that fit the modal view's help context, and turns those keys and clicks
 * on them into commands. The context is asked for afresh on each use; only the one last drawn is
 * remembered, so that Update can tell when a repaint is needed.
 */
#include "platform/tui/StatusLine.h"

#include "platform/tui/Colours.h"
#include "platform/tui/ViewRoot.h"

namespace lumis::tui {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs) : View(bounds), defs_(std::move(defs)) {}

std::uint16_t StatusLine::CurrentContext() {
  ViewRoot* root = Root();
  View* top = root != nullptr ? root->ModalView() : nullptr;
  return top != nullptr ? top->HelpContext() : 0;
}

const std::vector<StatusItem>* StatusLine::CurrentItems() {
  const std::uint16_t ctx = CurrentContext();
  // The order of the definitions matters: where ranges overlap the first one wins, so narrow
  // ranges must stand before wide ones.
  for (const StatusDef& d : defs_)
    if (ctx >= d.Min && ctx <= d.Max) return &d.Items;
  return nullptr;
}

void StatusLine::Update() {
  if (CurrentContext() != shown_) DrawView();
}

void StatusLine::Draw(Canvas& canvas) {
  const std::uint16_t ctx = CurrentContext();
  shown_ = ctx;
  canvas.Fill(Extent(), ' ', colour::StatusNormal);
  int x = 1;
  if (const auto* items = CurrentItems()) {
    for (const StatusItem& it : *items) {
      x = canvas.HotText(x, 0, it.Text, colour::StatusNormal, colour::StatusHot) + 2;
    }
  }
  const std::string hint = Hint(ctx);
  if (!hint.empty()) {
    canvas.Put(x - 1, 0, 0xB3, colour::StatusNormal);
    canvas.Text(x + 1, 0, hint, colour::StatusNormal);
  }
}

int StatusLine::ItemAt(int px) {
  const auto* items = CurrentItems();
  if (items == nullptr) return -1;
  int x = 1;
  for (std::size_t i = 0; i < items->size(); ++i) {
    const int end = x + ShownLength((*items)[i].Text);
    // Steps through the items as Draw does, with one blank of each gap on either side. An item of
    // 4 characters at column 1 takes columns 0 to 5, and the next one starts taking clicks at 6.
    if (px >= x - 1 && px <= end) return static_cast<int>(i);
    x = end + 2;
  }
  return -1;
}

void StatusLine::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  const auto* items = CurrentItems();
  if (items == nullptr) return;
  if (ev.What == EventKind::KeyDown) {
    for (const StatusItem& it : *items)
      if (it.Key == ev.Key || (IsEnter(it.Key) && IsEnter(ev.Key)) || (IsEsc(it.Key) && IsEsc(ev.Key))) {
        // The event is overwritten rather than cleared, so the caller carries on with the command
        // in place of the key.
        ev = Event::CommandOf(it.Command);
        return;
      }
  } else if (ev.What == EventKind::MouseDown) {
    const int i = ItemAt(MakeLocal(ev.Mouse).X);
    if (i >= 0) {
      ev = Event::CommandOf((*items)[static_cast<std::size_t>(i)].Command);
    } else {
      ClearEvent(ev);
    }
  }
}

}  // namespace lumis::tui
