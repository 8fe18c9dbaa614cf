// A list of items in one or more columns (filled top to bottom, then left
// to right), with a focused item that follows the arrows, the page keys and
// clicks, and optional scroll bars kept in step: the vertical one counts
// items, the horizontal one columns. ListBox shows a list of texts.
#pragma once

#include <string>
#include <vector>

#include "platform/tui/View.h"

namespace lumis::tui {

class ScrollBar;

class ListViewer : public View {
 public:
  ListViewer(const Rect& bounds, int columns, ScrollBar* hScrollBar, ScrollBar* vScrollBar);

  int Range() const { return range_; }
  void SetRange(int range);
  int FocusedItem() const { return focused_; }
  void FocusItem(int item);
  int TopItem() const { return top_; }

  // The text of one item, as wide as it may be shown.
  virtual std::string GetText(int item, int width) const = 0;
  // Space and double clicks choose the focused item.
  virtual void SelectItem(int item);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& ev) override;

 protected:
  // Called whenever FocusItem has placed the focus (also on the same item).
  virtual void ItemFocused(int /*item*/) {}

 private:
  int Rows() const { return Height() > 0 ? Height() : 1; }
  int Page() const { return Rows() * columns_; }
  int ColumnWidth() const { return Width() / columns_; }
  void SyncScrollBars();

  int columns_;
  ScrollBar* hScrollBar_;
  ScrollBar* vScrollBar_;
  int range_ = 0, focused_ = 0, top_ = 0;
};

class ListBox : public ListViewer {
 public:
  using ListViewer::ListViewer;

  void NewList(std::vector<std::string> items);
  const std::vector<std::string>& Items() const { return items_; }
  std::string GetText(int item, int width) const override;

 private:
  std::vector<std::string> items_;
};

}  // namespace lumis::tui
