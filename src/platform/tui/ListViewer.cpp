#include "platform/tui/ListViewer.h"

#include <algorithm>

#include "platform/tui/Colours.h"
#include "platform/tui/Group.h"
#include "platform/tui/ScrollBar.h"

namespace lumis::tui {

ListViewer::ListViewer(const Rect& bounds, ScrollBar* vScrollBar) : View(bounds), vScrollBar_(vScrollBar) {
  SetOptions(OfSelectable, true);
  SyncScrollBar();
}

void ListViewer::SetRange(int range) {
  range_ = std::max(0, range);
  focused_ = std::clamp(focused_, 0, std::max(0, range_ - 1));
  FocusItem(focused_);
}

void ListViewer::FocusItem(int item) {
  focused_ = std::clamp(item, 0, std::max(0, range_ - 1));
  if (focused_ < top_) top_ = focused_;
  if (focused_ >= top_ + Height()) top_ = focused_ - Height() + 1;
  top_ = std::clamp(top_, 0, std::max(0, range_ - Height()));
  SyncScrollBar();
  DrawView();
}

void ListViewer::SyncScrollBar() {
  if (vScrollBar_ != nullptr)
    vScrollBar_->SetParams(focused_, 0, std::max(0, range_ - 1), std::max(1, Height() - 1), 1);
}

void ListViewer::SelectItem(int) {
  if (Owner() != nullptr) Owner()->Broadcast(CmListItemSelected, this);
}

void ListViewer::Draw(Canvas& canvas) {
  for (int row = 0; row < Height(); ++row) {
    const int item = top_ + row;
    std::uint8_t a = colour::ListNormal;
    if (item == focused_ && range_ > 0) a = Focused() ? colour::ListFocused : colour::ListPassiveFocus;
    canvas.Fill(Rect(0, row, Width(), row + 1), ' ', a);
    if (item < range_) canvas.Text(1, row, GetText(item, Width() - 1), a);
  }
}

void ListViewer::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.What == EventKind::MouseDown) {
    const int item = top_ + MakeLocal(ev.Mouse).Y;
    if (item < range_) {
      FocusItem(item);
      if (ev.Double) SelectItem(item);
    }
    ClearEvent(ev);
  } else if (ev.What == EventKind::KeyDown && Focused()) {
    int to = -1;
    switch (ev.Key) {
      case Key::Up: to = focused_ - 1; break;
      case Key::Down: to = focused_ + 1; break;
      case Key::PgUp: to = focused_ - (Height() - 1); break;
      case Key::PgDn: to = focused_ + (Height() - 1); break;
      case Key::Home: to = top_; break;
      case Key::End: to = top_ + Height() - 1; break;
      case Key::CtrlPgUp: to = 0; break;
      case Key::CtrlPgDn: to = range_ - 1; break;
      case Key::Space:
        if (range_ > 0) SelectItem(focused_);
        ClearEvent(ev);
        return;
      default: return;
    }
    FocusItem(to);
    ClearEvent(ev);
  } else if (ev.IsBroadcast(CmScrollBarChanged) && ev.Info == vScrollBar_ && vScrollBar_ != nullptr) {
    if (vScrollBar_->Value() != focused_) FocusItem(vScrollBar_->Value());
  }
}

void ListBox::NewList(std::vector<std::string> items) {
  items_ = std::move(items);
  SetRange(static_cast<int>(items_.size()));
}

std::string ListBox::GetText(int item, int width) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  return items_[static_cast<std::size_t>(item)].substr(0, static_cast<std::size_t>(std::max(0, width)));
}

}  // namespace lumis::tui
