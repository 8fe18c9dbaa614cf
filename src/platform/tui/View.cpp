/*
 * Gives views their shared behaviour: place, state bits, focus and the reading of events. Most
 * questions are answered by climbing the chain of owners, which ends at the root or, for focus and
 * modal ends, at the nearest modal view. Drawing is never done here on a change; DrawView only
 * tells the root that the screen is out of date.
 */
#include "platform/tui/View.h"

#include "platform/tui/Group.h"
#include "platform/tui/ViewRoot.h"

namespace lumis::tui {

View::View(const Rect& bounds) : bounds_(bounds) {}

View::~View() {
  if (owner_ != nullptr) {
    owner_->Remove(*this).release();  // the caller is destroying it already
  }
}

void View::SetBounds(const Rect& r) {
  bounds_ = r;
  DrawView();
}

void View::MoveTo(Point origin) {
  SetBounds(bounds_.Moved(origin.X - bounds_.A.X, origin.Y - bounds_.A.Y));
}

Point View::ScreenOrigin() const {
  Point p = bounds_.A;
  for (const Group* g = owner_; g != nullptr; g = g->Owner()) p = p + g->Bounds().A;
  return p;
}

Rect View::ScreenBounds() const {
  const Point o = ScreenOrigin();
  return {o, Point{o.X + Width(), o.Y + Height()}};
}

void View::SetState(std::uint16_t bits, bool on) {
  const std::uint16_t before = state_;
  state_ = on ? (state_ | bits) : static_cast<std::uint16_t>(state_ & ~bits);
  if (state_ == before) return;
  // The new state is already stored, so Selectable() answers false for this view while the owner
  // looks for another one to make current.
  if ((bits & SfVisible) != 0 && owner_ != nullptr && !on && owner_->Current() == this) owner_->FocusNext(1);
  StateChanged(bits);
  DrawView();
}

void View::SetOptions(std::uint16_t bits, bool on) {
  options_ = on ? (options_ | bits) : static_cast<std::uint16_t>(options_ & ~bits);
}

bool View::Selected() const { return owner_ != nullptr && owner_->Current() == this; }

bool View::Focused() const {
  const View* v = this;
  // The climb stops at a modal view, which therefore counts as focused whatever its owner's
  // current view is.
  while (v->owner_ != nullptr && !v->HasState(SfModal)) {
    if (v->owner_->Current() != v) return false;
    v = v->owner_;
  }
  return true;
}

void View::Select() {
  if (owner_ != nullptr && Selectable()) owner_->SetCurrent(this);
}

void View::SetCursor(int x, int y) {
  cursor_ = {x, y};
  DrawView();
}

void View::Draw(Canvas& canvas) { canvas.Fill(Extent(), ' ', 0x07); }

void View::DrawView() {
  if (ViewRoot* root = Root()) root->Invalidate();
}

void View::HandleEvent(Event& ev) {
  if (ev.What == EventKind::MouseDown && (options_ & OfSelectable) != 0 && !Selected()) Select();
}

void View::GetEvent(Event& ev) {
  if (owner_ != nullptr) {
    owner_->GetEvent(ev);
  } else {
    ev.What = EventKind::Nothing;
  }
}

void View::PutEvent(const Event& ev) {
  if (owner_ != nullptr) owner_->PutEvent(ev);
}

bool View::NextMouse(Event& ev) {
  for (;;) {
    // Keys and other events that are neither mouse moves, a release nor a command are dropped
    // while the button is held. A command is put back, so that it is still carried out after the
    // drag.
    GetEvent(ev);
    if (ev.What == EventKind::MouseUp) return false;
    if (ev.What == EventKind::MouseMove) return true;
    // A window that closes meanwhile ends the drag.
    if (ev.What == EventKind::Command) {
      PutEvent(ev);
      return false;
    }
  }
}

void View::EndModal(Command command) {
  // Passes the end on to the nearest modal view. The test against this keeps a modal view that
  // uses this base version from calling itself without end.
  if (View* top = TopView(); top != nullptr && top != this) top->EndModal(command);
}

ViewRoot* View::Root() {
  View* v = this;
  while (v->owner_ != nullptr) v = v->owner_;
  // Null while the view is in no tree with a root, so DrawView does nothing for views still being
  // put together.
  return dynamic_cast<ViewRoot*>(v);
}

View* View::TopView() {
  for (View* v = this; v != nullptr; v = v->owner_)
    if (v->HasState(SfModal)) return v;
  return nullptr;
}

}  // namespace lumis::tui
