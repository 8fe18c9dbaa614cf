/*
 * Gives a group its frame, dragging, closing and Tab order, and adds to dialogs the keys and
 * commands that end them. Events go to the base class first, so the views inside can use up a key
 * or click before the window acts on it. The frame does not close its window itself: it posts a
 * CmClose naming it, which the window then answers in its own HandleEvent.
 */
#include "platform/tui/Window.h"

#include "platform/tui/Colours.h"

namespace lumis::tui {

Window* Frame::OwnerWindow() const { return dynamic_cast<Window*>(Owner()); }

void Frame::Draw(Canvas& canvas) {
  Window* w = OwnerWindow();
  const bool active = w == nullptr || w->HasState(SfModal) || w->Focused();
  const std::uint8_t a = active ? colour::FrameActive : colour::FramePassive;
  const int wd = Width(), ht = Height();
  // Double lines while the window is active, single ones behind.
  const std::uint8_t h = active ? 0xCD : 0xC4, v = active ? 0xBA : 0xB3;
  const std::uint8_t tl = active ? 0xC9 : 0xDA, tr = active ? 0xBB : 0xBF;
  const std::uint8_t bl = active ? 0xC8 : 0xC0, br = active ? 0xBC : 0xD9;
  for (int x = 1; x < wd - 1; ++x) {
    canvas.Put(x, 0, h, a);
    canvas.Put(x, ht - 1, h, a);
  }
  for (int y = 1; y < ht - 1; ++y) {
    canvas.Put(0, y, v, a);
    canvas.Put(wd - 1, y, v, a);
  }
  canvas.Put(0, 0, tl, a);
  canvas.Put(wd - 1, 0, tr, a);
  canvas.Put(0, ht - 1, bl, a);
  canvas.Put(wd - 1, ht - 1, br, a);
  if (w == nullptr) return;
  const std::string& title = w->Title();
  if (!title.empty()) {
    // Keeping ten columns free makes the title start at column 5 or later, to the right of the
    // close icon in columns 2 to 4. The icon must be drawn after the title, as the blank before a
    // long title falls on its last bracket.
    const int room = wd - 10;
    const std::string shown = room > 0 ? title.substr(0, static_cast<std::size_t>(room)) : std::string();
    const int x = (wd - static_cast<int>(shown.size())) / 2;
    canvas.Put(x - 1, 0, ' ', a);
    canvas.Text(x, 0, shown, a);
    canvas.Put(x + static_cast<int>(shown.size()), 0, ' ', a);
  }
  if (active && (w->Flags() & WfClose) != 0) {
    canvas.Put(2, 0, '[', a);
    canvas.Put(3, 0, 0xFE, colour::FrameIcon);
    canvas.Put(4, 0, ']', a);
  }
}

void Frame::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  Window* w = OwnerWindow();
  if (w == nullptr || ev.What != EventKind::MouseDown) return;
  const Point p = MakeLocal(ev.Mouse);
  if (p.Y != 0) return;
  if ((w->Flags() & WfClose) != 0 && p.X >= 2 && p.X <= 4) {
    ClearEvent(ev);
    Event close = Event::CommandOf(CmClose);
    // Names the window meant, because a window leaves alone a CmClose that carries another one's
    // address.
    close.Info = w;
    PutEvent(close);
  } else if ((w->Flags() & WfMove) != 0) {
    Drag(ev);
    ClearEvent(ev);
  }
}

void Frame::Drag(Event& ev) {
  Window* w = OwnerWindow();
  // The distance from the window's corner to the mouse is held for the whole drag, so the window
  // does not jump to the pointer. With a grip of (5, 0) and an owner at (0, 1), a mouse at (30,
  // 10) puts the window at (25, 9) in its owner.
  const Point grip = ev.Mouse - w->ScreenOrigin();
  const Rect limits = w->Owner() != nullptr ? w->Owner()->Extent() : Rect(0, 0, 80, 25);
  Event m;
  while (NextMouse(m)) {
    const Point owner = w->Owner() != nullptr ? w->Owner()->ScreenOrigin() : Point{};
    Point to = m.Mouse - owner - grip;
    // The top line stays within the owner, so the window can be taken again.
    to.X = std::clamp(to.X, limits.A.X - w->Width() + 2, limits.B.X - 2);
    // Across, at least two columns stay in reach: a window 40 wide in an owner 80 wide may start
    // anywhere from -38 to 78.
    to.Y = std::clamp(to.Y, limits.A.Y, limits.B.Y - 1);
    w->MoveTo(to);
  }
}

Window::Window(const Rect& bounds, std::string title) : Group(bounds), title_(std::move(title)) {
  SetOptions(OfSelectable, true);
  Insert(std::make_unique<Frame>(Extent()));
}

void Window::SetFlags(std::uint8_t flags) {
  flags_ = flags;
  DrawView();
}

void Window::DrawBackground(Canvas& canvas) { canvas.Fill(Extent(), ' ', colour::DialogBack); }

void Window::HandleEvent(Event& ev) {
  Group::HandleEvent(ev);
  if (ev.What == EventKind::KeyDown) {
    if (ev.Key == Key::Tab) {
      FocusNext(1);
      ClearEvent(ev);
    } else if (ev.Key == Key::ShiftTab) {
      FocusNext(-1);
      ClearEvent(ev);
    }
  } else if (ev.What == EventKind::Command && ev.Command == CmClose && (ev.Info == nullptr || ev.Info == this)) {
    if ((flags_ & WfClose) != 0 && HasState(SfModal)) {
      EndModal(CmCancel);
    }
    // Used up even when the window is not modal or has no WfClose; then nothing else happens.
    ClearEvent(ev);
  }
}

Dialog::Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title)) {
  SetFlags(WfMove | WfClose);
}

void Dialog::HandleEvent(Event& ev) {
  Window::HandleEvent(ev);
  if (ev.What == EventKind::KeyDown) {
    if (IsEsc(ev.Key)) {
      // Falls through to the command test below, so Esc ends a modal dialog in the same call. When
      // the dialog is not modal, the command is left in the event for the caller.
      ev = Event::CommandOf(CmCancel);
    } else if (IsEnter(ev.Key)) {
      // Enter is used up whether or not a button answers the broadcast.
      ClearEvent(ev);
      Broadcast(CmDefault, nullptr);
      return;
    }
  }
  if (ev.What == EventKind::Command && HasState(SfModal)) {
    switch (ev.Command) {
      case CmOk:
      case CmCancel:
      case CmYes:
      case CmNo:
        EndModal(ev.Command);
        ClearEvent(ev);
        break;
      default:
        break;
    }
  }
}

// Cancelling skips the checks of the views inside, so a field with bad contents cannot keep the
// user in the dialog.
bool Dialog::Valid(Command command) { return command == CmCancel || Group::Valid(command); }

Command Dialog::Execute() {
  const Command result = Group::Execute();
  // Only CmCancel is left out; an end by CmNo records the histories as well.
  if (result != CmCancel) Broadcast(CmRecordHistory, nullptr);
  return result;
}

}  // namespace lumis::tui
