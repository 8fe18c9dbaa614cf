/*
 * Draws a row of titles and runs their drop-down lists as a modal loop. HandleEvent starts it
 * through Activate, which sets the title and has the owner execute the bar; Execute then feeds
 * events to HandleKey and HandleMouse until one of them returns true or a command arrives. The
 * chosen command is queued once the loop has ended. title_, item_, open_ and running_ are shared
 * by the drawing, the help context and both handlers, and the drop-down view exists only to draw
 * the box from them.
 */
#include "platform/tui/MenuBar.h"

#include <algorithm>
#include <cctype>

#include "platform/tui/Canvas.h"
#include "platform/tui/Colours.h"
#include "platform/tui/Group.h"

namespace lumis::tui {

// The open drop-down: drawn by the bar, above everything else.
class MenuBar::DropDown : public View {
 public:
  // The bar owns this view through box_, so the reference stays valid for the view's whole life.
  DropDown(const Rect& bounds, const MenuBar& bar) : View(bounds), bar_(bar) {}
  void Draw(Canvas& canvas) override { bar_.DrawBox(canvas); }

 private:
  const MenuBar& bar_;
};

namespace {

char Upper(std::uint8_t c) { return static_cast<char>(std::toupper(c)); }

}  // namespace

MenuBar::MenuBar(const Rect& bounds, std::vector<SubMenu> menus) : View(bounds), menus_(std::move(menus)) {
  // The bar is not made selectable here: it asks for the post-process phase, and HandleEvent acts
  // on keys without testing for focus.
  SetOptions(OfPostProcess, true);
}

int MenuBar::TitleX(int index) const {
  int x = 1;
  // Each title takes a blank on either side, so after a first title of 4 shown characters the
  // second starts at 1 + 4 + 2 = 7.
  for (int i = 0; i < index; ++i) x += ShownLength(menus_[static_cast<std::size_t>(i)].Title) + 2;
  return x;
}

int MenuBar::BoxWidth() const {
  int widest = 0;
  for (const MenuItem& it : menus_[static_cast<std::size_t>(title_)].Items) {
    int w = ShownLength(it.Text);
    if (!it.KeyText.empty()) w += 2 + static_cast<int>(it.KeyText.size());
    widest = std::max(widest, w);
  }
  // The 4 cells are a border and a blank on each side. An item of 10 characters with a key text of
  // 5 needs 10 + 2 + 5, which makes the box 21 wide.
  return widest + 4;
}

Rect MenuBar::BoxBounds() const {
  const int w = BoxWidth();
  const int h = static_cast<int>(menus_[static_cast<std::size_t>(title_)].Items.size()) + 2;
  const Point o = ScreenOrigin();
  int x = o.X + TitleX(title_) - 1;
  // Shifts the box left when it would pass the right edge of the screen; the outer max keeps the
  // left edge visible even for a box wider than the screen.
  x = std::max(0, std::min(x, TextScreen::Columns - w));
  return {x, o.Y + 1, x + w, o.Y + 1 + h};
}

std::uint16_t MenuBar::HelpContext() const {
  if (!running_) return View::HelpContext();
  const SubMenu& m = menus_[static_cast<std::size_t>(title_)];
  // item_ is -1 in an opened menu without items, in which case the title's own context is used.
  if (open_ && item_ >= 0 && item_ < static_cast<int>(m.Items.size()))
    return m.Items[static_cast<std::size_t>(item_)].HelpContext;
  return m.HelpContext;
}

void MenuBar::Draw(Canvas& canvas) {
  canvas.Fill(Extent(), ' ', colour::MenuNormal);
  for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
    const bool lit = running_ && i == title_;
    const std::uint8_t a = lit ? colour::MenuSelected : colour::MenuNormal;
    const std::uint8_t h = lit ? colour::MenuSelectedHot : colour::MenuHot;
    const int x = TitleX(i);
    canvas.Put(x - 1, 0, ' ', a);
    const int end = canvas.HotText(x, 0, menus_[static_cast<std::size_t>(i)].Title, a, h);
    canvas.Put(end, 0, ' ', a);
  }
}

void MenuBar::DrawBox(Canvas& canvas) const {
  const SubMenu& m = menus_[static_cast<std::size_t>(title_)];
  const Rect b = BoxBounds();
  const int w = b.Width(), h = b.Height();
  const std::uint8_t a = colour::MenuNormal;
  canvas.Fill(Rect(0, 0, w, h), ' ', a);
  for (int x = 1; x < w - 1; ++x) {
    canvas.Put(x, 0, 0xC4, a);
    canvas.Put(x, h - 1, 0xC4, a);
  }
  for (int y = 1; y < h - 1; ++y) {
    canvas.Put(0, y, 0xB3, a);
    canvas.Put(w - 1, y, 0xB3, a);
  }
  canvas.Put(0, 0, 0xDA, a);
  canvas.Put(w - 1, 0, 0xBF, a);
  canvas.Put(0, h - 1, 0xC0, a);
  canvas.Put(w - 1, h - 1, 0xD9, a);
  for (int i = 0; i < static_cast<int>(m.Items.size()); ++i) {
    const MenuItem& it = m.Items[static_cast<std::size_t>(i)];
    const int y = i + 1;
    // A separator joins the side borders with tee characters and is never highlighted.
    if (it.IsSeparator()) {
      canvas.Put(0, y, 0xC3, a);
      for (int x = 1; x < w - 1; ++x) canvas.Put(x, y, 0xC4, a);
      canvas.Put(w - 1, y, 0xB4, a);
      continue;
    }
    const bool lit = i == item_;
    const std::uint8_t ia = lit ? colour::MenuSelected : colour::MenuNormal;
    canvas.Fill(Rect(1, y, w - 1, y + 1), ' ', ia);
    canvas.HotText(2, y, it.Text, ia, lit ? colour::MenuSelectedHot : colour::MenuHot);
    if (!it.KeyText.empty())
      canvas.Text(w - 2 - static_cast<int>(it.KeyText.size()), y, it.KeyText, ia);
  }
}

void MenuBar::ShowBox(bool show) {
  Group* app = Owner();
  if (box_ != nullptr) {
    // The old box goes first, because another title has a box of another size and place.
    box_.reset();  // leaves its group on destruction
  }
  if (show && app != nullptr) {
    const Rect b = BoxBounds();
    const Point o = app->ScreenOrigin();
    // BoxBounds gives screen cells, while the new view lies in the owner's coordinates, so the
    // owner's origin is subtracted.
    box_ = std::make_unique<DropDown>(b.Moved(-o.X, -o.Y), *this);
    app->InsertView(*box_);
  }
  DrawView();
}

void MenuBar::OpenTitle(int index) {
  title_ = index;
  open_ = true;
  // Starting one before the first item lets StepItem settle on the first entry that is not a
  // separator.
  item_ = -1;
  StepItem(1);
  ShowBox(true);
}

void MenuBar::StepItem(int delta) {
  const auto& items = menus_[static_cast<std::size_t>(title_)].Items;
  const int n = static_cast<int>(items.size());
  if (n == 0) return;
  int at = item_;
  // At most n steps, so a list made of separators alone still ends the loop.
  for (int k = 0; k < n; ++k) {
    // The remainder of a negative number is negative in C++, hence the second one: with 5 items,
    // going up from 0 gives -1, then 4.
    at = ((at + delta) % n + n) % n;
    if (!items[static_cast<std::size_t>(at)].IsSeparator()) break;
  }
  item_ = at;
  DrawView();
}

// Returns true when the menu should end. result is set only when an item was chosen and otherwise
// keeps the 0 from Execute.
bool MenuBar::HandleKey(KeyCode key, Command& result) {
  const int titles = static_cast<int>(menus_.size());
  if (IsEsc(key)) {
    // Esc works in two stages: the first closes the drop-down and leaves the titles active, the
    // next ends the menu.
    if (!open_) return true;
    open_ = false;
    ShowBox(false);
    return false;
  }
  if (key == Key::Left || key == Key::Right) {
    // Adding titles - 1 steps left without going negative: with 3 titles, Left on title 0 leads to
    // title 2.
    title_ = (title_ + (key == Key::Left ? titles - 1 : 1)) % titles;
    if (open_) {
      OpenTitle(title_);
    } else {
      DrawView();
    }
    return false;
  }
  if (key == Key::Down || key == Key::Up || IsEnter(key)) {
    if (!open_) {
      OpenTitle(title_);
    } else if (IsEnter(key)) {
      result = menus_[static_cast<std::size_t>(title_)].Items[static_cast<std::size_t>(item_)].Command;
      return true;
    } else {
      StepItem(key == Key::Down ? 1 : -1);
    }
    return false;
  }
  if (const char alt = AltKeyLetter(key); alt != 0) {
    for (int i = 0; i < titles; ++i)
      if (HotKeyOf(menus_[static_cast<std::size_t>(i)].Title) == alt) OpenTitle(i);
    return false;
  }
  if (CharOf(key) >= 0x20) {
    const char c = Upper(CharOf(key));
    // With a drop-down open, letters choose among its items; with none open, they choose a title.
    if (open_) {
      for (const MenuItem& it : menus_[static_cast<std::size_t>(title_)].Items)
        if (!it.IsSeparator() && HotKeyOf(it.Text) == c) {
          result = it.Command;
          return true;
        }
      return false;
    }
    for (int i = 0; i < titles; ++i)
      if (HotKeyOf(menus_[static_cast<std::size_t>(i)].Title) == c) OpenTitle(i);
    return false;
  }
  // Only keys with a character below 0x20 that are not Alt- letters or digits get here, such as
  // the function keys. The items of all menus are searched, not just the open one.
  for (const SubMenu& m : menus_)
    for (const MenuItem& it : m.Items)
      if (it.Accelerator != 0 && it.Accelerator == key) {
        result = it.Command;
        return true;
      }
  return false;
}

// Returns true when the menu should end, like HandleKey. The bar is tested first, then the open
// box, then everything else.
bool MenuBar::HandleMouse(const Event& ev, Command& result) {
  const Point p = MakeLocal(ev.Mouse);
  if (ContainsMouse(ev)) {
    for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
      const int x = TitleX(i);
      // The blanks beside a title belong to it, matching the cells Draw highlights.
      if (p.X >= x - 1 && p.X <= x + ShownLength(menus_[static_cast<std::size_t>(i)].Title) &&
          ev.What == EventKind::MouseDown)
        OpenTitle(i);
    }
    return false;
  }
  if (open_ && BoxBounds().Contains(ev.Mouse)) {
    // The top border gives row -1 and the bottom one the item count, so both fail the range test
    // below.
    const int row = ev.Mouse.Y - BoxBounds().A.Y - 1;
    const auto& items = menus_[static_cast<std::size_t>(title_)].Items;
    if (row >= 0 && row < static_cast<int>(items.size()) && !items[static_cast<std::size_t>(row)].IsSeparator()) {
      item_ = row;
      DrawView();
      // Any mouse event over an item highlights it, but only the release chooses it, so the button
      // can be dragged down the list.
      if (ev.What == EventKind::MouseUp) {
        result = items[static_cast<std::size_t>(row)].Command;
        return true;
      }
    }
    return false;
  }
  // A click anywhere else closes the menu.
  return ev.What == EventKind::MouseDown;
}

Command MenuBar::Execute() {
  running_ = true;
  DrawView();
  Command result = 0;
  for (;;) {
    Event ev;
    GetEvent(ev);
    if (ev.What == EventKind::KeyDown) {
      if (HandleKey(ev.Key, result)) break;
    } else if (ev.IsMouse()) {
      if (HandleMouse(ev, result)) break;
    } else if (ev.What == EventKind::Command) {
      // The status line's commands (and a closed window) end the menu; the
      // menu command itself only closes it.
      if (ev.Command != CmMenu && ev.Command != CmCancel) PutEvent(ev);
      break;
    }
  }
  // The flags are cleared before ShowBox, whose redraw would otherwise still show the title
  // highlighted.
  running_ = false;
  open_ = false;
  ShowBox(false);
  return result;
}

void MenuBar::Activate(const SubMenu* open) {
  Group* owner = Owner();
  if (owner == nullptr || menus_.empty()) return;
  title_ = 0;
  open_ = false;
  if (open != nullptr) {
    // The pointer must point into menus_, since its distance from the first element becomes the
    // index.
    title_ = static_cast<int>(open - menus_.data());
    OpenTitle(title_);
  }
  const Command c = owner->ExecView(*this);
  // Queued rather than acted on here, so the command is handled after the modal run is over; 0
  // means nothing was chosen.
  if (c != 0) PutEvent(Event::CommandOf(c));
}

void MenuBar::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.What == EventKind::MouseDown && ContainsMouse(ev)) {
    const Point p = MakeLocal(ev.Mouse);
    ClearEvent(ev);
    for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
      const int x = TitleX(i);
      if (p.X >= x - 1 && p.X <= x + ShownLength(menus_[static_cast<std::size_t>(i)].Title)) {
        Activate(&menus_[static_cast<std::size_t>(i)]);
        return;
      }
    }
    Activate(nullptr);
    return;
  }
  if (ev.What != EventKind::KeyDown) return;
  if (const char alt = AltKeyLetter(ev.Key); alt != 0) {
    for (const SubMenu& m : menus_)
      if (HotKeyOf(m.Title) == alt) {
        ClearEvent(ev);
        Activate(&m);
        return;
      }
  }
  for (const SubMenu& m : menus_)
    for (const MenuItem& it : m.Items)
      if (it.Accelerator != 0 && it.Accelerator == ev.Key) {
        // The keystroke is rewritten in place as a command, so whatever handles the event next
        // sees the command.
        ev = Event::CommandOf(it.Command);
        return;
      }
}

}  // namespace lumis::tui
