/*
 * Shows a set of items of which one is chosen, and stores its index as a 16-bit value. Arrows,
 * Space, clicks and hot letters lead through MoveCursorTo to SetValue, which updates value_, the
 * stored choice, and sel_, the item with the focus. ItemAt gives the column layout that drawing,
 * hit tests and the cursor share.
 */
#include "platform/tui/RadioButtons.h"

#include <algorithm>
#include <cctype>

#include "platform/base/ByteOrder.h"
#include "platform/tui/Colours.h"
#include "platform/tui/Group.h"

namespace lumis::tui {

RadioButtons::RadioButtons(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
  SetOptions(OfSelectable | OfPostProcess, true);
  ShowCursor();
  SetCursor(2, 0);
}

void RadioButtons::SetValue(std::uint16_t value) {
  value_ = value;
  // A value past the last item is kept for GetData but marks no item, and sel_ stays where it was.
  if (value < items_.size()) sel_ = value;
  SetCursor(ItemAt(sel_).X + 2, ItemAt(sel_).Y);
}

std::uint16_t RadioButtons::HelpContext() const {
  // 16-bit context arithmetic, as the contexts are stored.
  return static_cast<std::uint16_t>(View::HelpContext() + sel_);
}

int RadioButtons::ColumnWidth() const {
  std::size_t widest = 0;
  for (const std::string& s : items_) widest = std::max(widest, static_cast<std::size_t>(ShownLength(s)));
  // The extra 6 are the five cells of the button before the text and one blank after it.
  return static_cast<int>(widest) + 6;
}

Point RadioButtons::ItemAt(int i) const {
  const int rows = std::max(1, Height());
  // Columns fill from top to bottom: with 3 rows and a column width of 13, item 4 is at (13, 1).
  return {(i / rows) * ColumnWidth(), i % rows};
}

int RadioButtons::ItemUnder(Point p) const {
  for (int i = 0; i < Count(); ++i) {
    const Point at = ItemAt(i);
    if (p.Y == at.Y && p.X >= at.X && p.X < at.X + ColumnWidth()) return i;
  }
  return -1;
}

void RadioButtons::Draw(Canvas& canvas) {
  canvas.Fill(Extent(), ' ', colour::ClusterNormal);
  for (int i = 0; i < Count(); ++i) {
    const Point at = ItemAt(i);
    const std::uint8_t a = (Focused() && i == sel_) ? colour::ClusterFocused : colour::ClusterNormal;
    canvas.Text(at.X, at.Y, " ( ) ", a);
    if (i == value_) canvas.Put(at.X + 2, at.Y, 0x07, a);
    canvas.HotText(at.X + 5, at.Y, items_[static_cast<std::size_t>(i)], a, colour::ClusterHot);
  }
}

void RadioButtons::MoveCursorTo(int item) {
  if (item < 0 || item >= Count()) return;
  SetValue(static_cast<std::uint16_t>(item));
}

void RadioButtons::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.What == EventKind::MouseDown) {
    // A click beside the items gives -1, which MoveCursorTo ignores, but the event is still used
    // up.
    MoveCursorTo(ItemUnder(MakeLocal(ev.Mouse)));
    ClearEvent(ev);
    return;
  }
  if (ev.What != EventKind::KeyDown || Count() == 0) return;
  const int rows = std::max(1, Height());
  if (Focused()) {
    int to = -1;
    switch (ev.Key) {
      case Key::Up: to = (sel_ + Count() - 1) % Count(); break;
      case Key::Down: to = (sel_ + 1) % Count(); break;
      // Moves one column left, or one item back when there is none: with 3 rows, item 4 goes to 1,
      // item 1 to 0, and item 0 wraps to the last.
      case Key::Left: to = sel_ - rows >= 0 ? sel_ - rows : (sel_ + Count() - 1) % Count(); break;
      case Key::Right: to = sel_ + rows < Count() ? sel_ + rows : (sel_ + 1) % Count(); break;
      case Key::Space: to = sel_; break;
      default: break;
    }
    if (to >= 0) {
      MoveCursorTo(to);
      ClearEvent(ev);
      return;
    }
  }
  const char alt = AltKeyLetter(ev.Key);
  // Without the focus, a plain letter counts only in the last pass, after the focused view had its
  // chance to take it as typing. Alt- letters count in any pass.
  const bool plainPhase = Focused() || (Owner() != nullptr && Owner()->CurrentPhase() == Phase::PostProcess);
  for (int i = 0; i < Count(); ++i) {
    const char hot = HotKeyOf(items_[static_cast<std::size_t>(i)]);
    // AltKeyLetter also returns 0 for other keys, so without this test such a key would choose an
    // item that has no hot key.
    if (hot == 0) continue;
    const bool plain = plainPhase && ev.Char() != 0 && static_cast<char>(std::toupper(ev.Char())) == hot;
    if (alt == hot || plain) {
      Select();
      MoveCursorTo(i);
      ClearEvent(ev);
      return;
    }
  }
}

void RadioButtons::GetData(std::span<std::uint8_t> data) const {
  if (data.size() < 2) return;
  PutLe16(data.data(), value_);
}

void RadioButtons::SetData(std::span<const std::uint8_t> data) {
  // A record too short for the 16-bit value leaves the choice unchanged.
  if (data.size() < 2) return;
  SetValue(GetLe16(data.data()));
  DrawView();
}

}  // namespace lumis::tui
