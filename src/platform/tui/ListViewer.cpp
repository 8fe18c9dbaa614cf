/*
 * Keeps the focused item and the first visible item of a list, draws the visible page column by
 * column, and moves the focus by mouse, keys or scroll bars. Every such move goes through
 * FocusItem, which clamps the item, scrolls, updates the bars, redraws and then calls ItemFocused.
 * Bar changes arrive as broadcasts, which HandleEvent compares with the focus so that a bar
 * already in step causes no further move. ListBox supplies the texts from its own vector.
 */
#include "platform/tui/ListViewer.h"

#include <algorithm>

#include "platform/tui/Colours.h"
#include "platform/tui/Group.h"
#include "platform/tui/ScrollBar.h"

namespace lumis::tui {

ListViewer::ListViewer(const Rect& bounds, int columns, ScrollBar* hScrollBar, ScrollBar* vScrollBar)
    : View(bounds), columns_(std::max(1, columns)), hScrollBar_(hScrollBar), vScrollBar_(vScrollBar) {
  SetOptions(OfSelectable, true);
  SyncScrollBars();
}

void ListViewer::SetRange(int range) {
  range_ = std::max(0, range);
  // Focusing again brings the old focus and scroll position inside the new range; an empty list
  // ends with focused_ at 0.
  FocusItem(focused_);
}

void ListViewer::FocusItem(int item) {
  focused_ = std::clamp(item, 0, std::max(0, range_ - 1));
  if (columns_ == 1) {
    // One column scrolls by lines.
    if (focused_ < top_) top_ = focused_;
    if (focused_ >= top_ + Rows()) top_ = focused_ - Rows() + 1;
    top_ = std::clamp(top_, 0, std::max(0, range_ - Rows()));
  } else {
    // Several columns scroll by whole columns.
    const int column = focused_ / Rows();
    if (focused_ < top_) top_ = column * Rows();
    // Makes the focused column the last visible one: with 5 rows and 2 columns, item 12 is in
    // column 2, so the top becomes 5 and items 5 to 14 show.
    if (focused_ >= top_ + Page()) top_ = (column - columns_ + 1) * Rows();
    top_ = std::max(0, top_);
  }
  SyncScrollBars();
  DrawView();
  ItemFocused(focused_);
}

void ListViewer::SyncScrollBars() {
  if (vScrollBar_ != nullptr) vScrollBar_->SetParams(focused_, 0, std::max(0, range_ - 1), std::max(1, Page() - 1), 1);
  if (hScrollBar_ != nullptr)
    hScrollBar_->SetParams(focused_ / Rows(), 0, std::max(0, (range_ - 1) / Rows()), columns_, 1);
}

void ListViewer::SelectItem(int) {
  if (Owner() != nullptr) Owner()->Broadcast(CmListItemSelected, this);
}

void ListViewer::Draw(Canvas& canvas) {
  const int w = ColumnWidth();
  for (int c = 0; c < columns_; ++c) {
    for (int row = 0; row < Height(); ++row) {
      const int item = top_ + c * Rows() + row;
      std::uint8_t a = colour::ListNormal;
      // focused_ is 0 in an empty list too, so the range is checked before a cell is highlighted.
      if (item == focused_ && range_ > 0) a = Focused() ? colour::ListFocused : colour::ListPassiveFocus;
      const int x = c * w;
      // The last column has no separator and takes the remainder of the division: 40 cells in 3
      // columns give cells of 12, 12 and 14.
      const int cellWidth = c + 1 < columns_ ? w - 1 : Width() - x;
      canvas.Fill(Rect(x, row, x + cellWidth, row + 1), ' ', a);
      if (item < range_) canvas.Text(x + 1, row, GetText(item, cellWidth - 1), a);
      if (c + 1 < columns_) canvas.Put(x + w - 1, row, 0xB3, colour::ListNormal);
    }
  }
}

void ListViewer::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.What == EventKind::MouseDown) {
    const Point p = MakeLocal(ev.Mouse);
    const int column = std::min(columns_ - 1, p.X / std::max(1, ColumnWidth()));
    const int item = top_ + column * Rows() + p.Y;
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
      case Key::Left:
        if (columns_ == 1) return;
        to = focused_ - Rows();
        break;
      case Key::Right:
        if (columns_ == 1) return;
        to = focused_ + Rows();
        break;
      case Key::PgUp: to = focused_ - (columns_ == 1 ? Rows() - 1 : Page()); break;
      case Key::PgDn: to = focused_ + (columns_ == 1 ? Rows() - 1 : Page()); break;
      case Key::Home: to = top_; break;
      case Key::End: to = top_ + Page() - 1; break;
      case Key::CtrlPgUp: to = 0; break;
      case Key::CtrlPgDn: to = range_ - 1; break;
      case Key::Space:
        if (range_ > 0) SelectItem(focused_);
        ClearEvent(ev);
        return;
      default: return;
    }
    // The target may lie outside the list, such as -1 from Up on item 0; FocusItem clamps it.
    FocusItem(to);
    ClearEvent(ev);
  } else if (ev.IsBroadcast(CmScrollBarChanged) && ev.Info != nullptr) {
    if (ev.Info == vScrollBar_ && vScrollBar_->Value() != focused_) {
      FocusItem(vScrollBar_->Value());
    } else if (ev.Info == hScrollBar_ && hScrollBar_->Value() != focused_ / Rows()) {
      // Changes the column but keeps the row: with 5 rows, item 7 and a bar value of 3 lead to
      // item 17.
      FocusItem(hScrollBar_->Value() * Rows() + focused_ % Rows());
    }
  }
}

void ListBox::NewList(std::vector<std::string> items) {
  items_ = std::move(items);
  // The texts must be in place first, since SetRange refocuses and redraws.
  SetRange(static_cast<int>(items_.size()));
}

std::string ListBox::GetText(int item, int width) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  return items_[static_cast<std::size_t>(item)].substr(0, static_cast<std::size_t>(std::max(0, width)));
}

}  // namespace lumis::tui
