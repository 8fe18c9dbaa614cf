/*
 * Edits one line of text in a view that scrolls sideways. cur_ is the insertion point, first_ the
 * first character shown, and selStart_ to selEnd_ a selection with an exclusive end, all as
 * offsets into text_. HandleEvent changes the text or cur_, drops the selection and calls Adjust
 * before redrawing; Adjust has to follow a change of cur_ to keep the cursor in view.
 */
#include "platform/tui/InputLine.h"

#include <algorithm>

#include "platform/tui/Colours.h"

namespace lumis::tui {

InputLine::InputLine(const Rect& bounds, std::size_t maxLength) : View(bounds), maxLength_(maxLength) {
  SetOptions(OfSelectable, true);
  ShowCursor();
  SetCursor(1, 0);
}

// Does not redraw; SetData and the history button call DrawView afterwards.
void InputLine::SetText(const std::string& text) {
  text_ = text.substr(0, maxLength_);
  SelectAll();
}

void InputLine::SelectAll() {
  selStart_ = 0;
  selEnd_ = text_.size();
  cur_ = text_.size();
  first_ = 0;
  Adjust();
}

void InputLine::SelectionChanged(bool selected) {
  if (selected) SelectAll();
}

void InputLine::Adjust() {
  const std::size_t room = Width() > 2 ? static_cast<std::size_t>(Width() - 2) : 1;
  if (cur_ < first_) first_ = cur_;
  // Scrolls just far enough: with a width of 10 the room is 8, so cur_ 12 moves first_ from 0 to 5
  // and the cursor to column 8.
  if (cur_ >= first_ + room) first_ = cur_ - room + 1;
  SetCursor(static_cast<int>(cur_ - first_) + 1, 0);
}

void InputLine::Draw(Canvas& canvas) {
  canvas.Fill(Extent(), ' ', colour::InputNormal);
  const std::size_t room = Width() > 2 ? static_cast<std::size_t>(Width() - 2) : 0;
  for (std::size_t i = 0; i < room && first_ + i < text_.size(); ++i) {
    const std::size_t at = first_ + i;
    const bool sel = Focused() && at >= selStart_ && at < selEnd_;
    canvas.Put(static_cast<int>(i) + 1, 0, static_cast<std::uint8_t>(text_[at]),
               sel ? colour::InputSelected : colour::InputNormal);
  }
  // The outer columns hold no text, so the arrows for hidden text cover nothing.
  if (first_ > 0) canvas.Put(0, 0, 0x11, colour::InputArrow);
  if (text_.size() > first_ + room) canvas.Put(Width() - 1, 0, 0x10, colour::InputArrow);
}

void InputLine::DeleteSelection() {
  if (!HasSelection()) return;
  text_.erase(selStart_, selEnd_ - selStart_);
  cur_ = selStart_;
  selStart_ = selEnd_ = 0;
}

void InputLine::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.What == EventKind::MouseDown && Focused()) {
    const int x = MakeLocal(ev.Mouse).X - 1;
    if (ev.Double) {
      SelectAll();
    } else {
      // Column 1 shows first_, hence the 1 taken off X. Clamping at 0 before the cast keeps a
      // click on the left arrow from becoming a huge offset, and a click past the text lands at
      // its end.
      cur_ = std::min(text_.size(), first_ + static_cast<std::size_t>(std::max(0, x)));
      selStart_ = selEnd_ = 0;
      Adjust();
    }
    DrawView();
    ClearEvent(ev);
    return;
  }
  if (ev.What != EventKind::KeyDown || !Focused()) return;
  if (!AcceptChar(ev.Char())) {
    // Clearing the refused key also keeps it from the views that would come after this one.
    ClearEvent(ev);
    return;
  }
  const bool hadSelection = HasSelection();
  bool handled = true;
  switch (ev.Key) {
    case Key::Left: if (cur_ > 0) --cur_; break;
    case Key::Right: if (cur_ < text_.size()) ++cur_; break;
    case Key::Home: cur_ = 0; break;
    case Key::End: cur_ = text_.size(); break;
    case Key::Ins: overwrite_ = !overwrite_; break;
    case Key::Del:
      if (hadSelection) {
        DeleteSelection();
      } else if (cur_ < text_.size()) {
        text_.erase(cur_, 1);
      }
      break;
    default:
      if (ev.Char() == 0x08) {  // Backspace
        if (hadSelection) {
          DeleteSelection();
        } else if (cur_ > 0) {
          text_.erase(--cur_, 1);
        }
      } else if (ev.Char() == 0x19) {  // Ctrl-Y clears the line
        text_.clear();
        cur_ = 0;
      } else if (ev.Char() >= 0x20) {
        // A typed character replaces the selection. Overwriting needs a character under the
        // cursor; at the end of the text it falls back to inserting, and a full field drops the
        // character.
        DeleteSelection();
        if (overwrite_ && cur_ < text_.size()) {
          text_[cur_++] = static_cast<char>(ev.Char());
        } else if (text_.size() < maxLength_) {
          text_.insert(cur_++, 1, static_cast<char>(ev.Char()));
        }
      } else {
        handled = false;
      }
  }
  // Unused keys stay uncleared for other views; Down, whose character is 0, reaches the history
  // button this way.
  if (!handled) return;
  selStart_ = selEnd_ = 0;
  Adjust();
  DrawView();
  ClearEvent(ev);
}

void InputLine::GetData(std::span<std::uint8_t> data) const {
  if (data.empty()) return;
  const std::size_t n = std::min(text_.size(), data.size() - 1);
  data[0] = static_cast<std::uint8_t>(n);
  std::copy_n(text_.begin(), n, data.begin() + 1);
}

void InputLine::SetData(std::span<const std::uint8_t> data) {
  if (data.empty()) return;
  // The stored length is limited by both the record and the field: a length byte of 30 in a
  // 21-byte record loads at most 20 characters.
  const std::size_t n = std::min({static_cast<std::size_t>(data[0]), data.size() - 1, maxLength_});
  SetText(std::string(data.begin() + 1, data.begin() + 1 + static_cast<std::ptrdiff_t>(n)));
  DrawView();
}

}  // namespace lumis::tui
