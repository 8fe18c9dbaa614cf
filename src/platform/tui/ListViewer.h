// A list of items, one per line, with a focused item that follows the
// arrows, the page keys and clicks, and an optional scroll bar kept in step.
// ListBox shows a list of texts.
#pragma once

#include <string>
#include <vector>

#include "platform/tui/View.h"

namespace lumis::tui {

class ScrollBar;

class ListViewer : public View {
 public:
  ListViewer(const Rect& bounds, ScrollBar* vScrollBar);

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

 private:
  void SyncScrollBar();
  ScrollBar* vScrollBar_;
  int range_ = 0, focused_ = 0, top_ = 0;
};

class ListBox : public ListViewer {
 public:
  ListBox(const Rect& bounds, ScrollBar* vScrollBar) : ListViewer(bounds, vScrollBar) {}

  void NewList(std::vector<std::string> items);
  const std::vector<std::string>& Items() const { return items_; }
  std::string GetText(int item, int width) const override;

 private:
  std::vector<std::string> items_;
};

}  // namespace lumis::tui
