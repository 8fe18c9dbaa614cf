/*
 * Keeps an ordered list of child views, paints it back to front and routes events into it. Keys
 * and commands pass through the pre-process children, the current child and the post-process
 * children, mouse events go to the topmost child hit, and broadcasts go down the whole list.
 * Execute pumps events through HandleEvent until EndModal sets endState_ and Valid agrees.
 * ExecView wraps such a run with insertion, focus and the modal state, and undoes them in reverse
 * order.
 */
#include "platform/tui/Group.h"

#include <algorithm>
#include <cstring>

#include "platform/tui/ViewRoot.h"

namespace lumis::tui {

Group::Group(const Rect& bounds) : View(bounds) {}

Group::~Group() {
  // The members are emptied before any child is deleted, so code run by a child's destructor finds
  // no children here. Views the caller keeps are only detached.
  const std::vector<View*> children = children_;
  children_.clear();
  current_ = nullptr;
  for (View* v : children) {
    v->owner_ = nullptr;
    if (v->ownedByOwner_) delete v;
  }
}

void Group::InsertChild(View& view, bool owned) {
  // A view has one owner at a time. Remove returns an owning pointer for an owned view, and
  // release() keeps that pointer from destroying the view being inserted.
  if (view.owner_ != nullptr) view.owner_->Remove(view).release();
  view.owner_ = this;
  view.ownedByOwner_ = owned;
  if ((view.Options() & (OfCentreX | OfCentreY)) != 0) {
    Rect b = view.Bounds();
    // The shift is relative to the present position: in a group 80 wide, a view 20 wide at X 5
    // moves by (80 - 20) / 2 - 5 = 25, to X 30.
    const int dx = (view.Options() & OfCentreX) ? (Width() - b.Width()) / 2 - b.A.X : 0;
    const int dy = (view.Options() & OfCentreY) ? (Height() - b.Height()) / 2 - b.A.Y : 0;
    view.bounds_ = b.Moved(dx, dy);
  }
  children_.push_back(&view);
  if (view.Selectable()) SetCurrent(&view);
  DrawView();
}

std::unique_ptr<View> Group::Remove(View& view) {
  auto it = std::find(children_.begin(), children_.end(), &view);
  if (it == children_.end()) return nullptr;
  // Clearing current_ here keeps the SetCurrent below from notifying the removed view a second
  // time, and it starts the search for a successor, topmost first.
  if (current_ == &view) {
    view.SelectionChanged(false);
    current_ = nullptr;
  }
  children_.erase(it);
  view.owner_ = nullptr;
  const bool owned = view.ownedByOwner_;
  view.ownedByOwner_ = false;
  if (current_ == nullptr) {
    for (auto r = children_.rbegin(); r != children_.rend(); ++r)
      if ((*r)->Selectable()) {
        SetCurrent(*r);
        break;
      }
  }
  DrawView();
  // For an owned view this pointer is now the only owner, so a caller that drops it destroys the
  // view.
  return owned ? std::unique_ptr<View>(&view) : nullptr;
}

bool Group::Holds(const View* view) const {
  return std::find(children_.begin(), children_.end(), view) != children_.end();
}

// Null clears the focus, and a view outside the group is ignored. current_ changes before the
// callbacks, so both see the new state, the old view being told first.
void Group::SetCurrent(View* view) {
  if (view == current_ || (view != nullptr && !Holds(view))) return;
  View* old = current_;
  current_ = view;
  if (old != nullptr) old->SelectionChanged(false);
  if (view != nullptr) view->SelectionChanged(true);
  DrawView();
}

void Group::SelectionChanged(bool selected) {
  if (current_ != nullptr) current_->SelectionChanged(selected);
}

void Group::FocusNext(int steps) {
  std::vector<View*> order;
  for (View* v : children_)
    if (v->Selectable()) order.push_back(v);
  if (order.empty()) return;
  const int n = static_cast<int>(order.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (order[static_cast<std::size_t>(i)] == current_) at = i;
  // With nothing current, the start is chosen so that one step lands on an end: of three views, +1
  // goes from 2 to 0 and -1 goes from 0 to 2.
  if (at < 0) at = steps > 0 ? n - 1 : 0;
  // The remainder of a negative number is negative, hence the added n: (0 - 1) % 3 is -1, and -1 +
  // 3 gives 2.
  at = ((at + steps) % n + n) % n;
  SetCurrent(order[static_cast<std::size_t>(at)]);
}

Command Group::ExecView(View& view) {
  const bool insertedHere = view.Owner() == nullptr;
  if (insertedHere) InsertView(view);
  View* savedCurrent = current_;
  if (view.Owner() == this) SetCurrent(&view);
  ViewRoot* root = Root();
  view.SetState(SfModal, true);
  if (root != nullptr) root->PushModal(view);
  const Command result = view.Execute();
  if (root != nullptr) root->PopModal(view);
  view.SetState(SfModal, false);
  if (insertedHere) Remove(view).release();
  // Remove has passed the focus to the topmost selectable view, so the earlier one is put back
  // last, provided it is still in the group.
  if (savedCurrent != nullptr && Holds(savedCurrent)) SetCurrent(savedCurrent);
  return result;
}

Command Group::Execute() {
  // A command that Valid refuses starts the loop again with endState_ cleared, so the view stays
  // open.
  do {
    endState_ = 0;
    while (endState_ == 0) {
      Event ev;
      GetEvent(ev);
      HandleEvent(ev);
    }
  } while (!Valid(endState_));
  return endState_;
}

void Group::EndModal(Command command) {
  if (HasState(SfModal)) {
    // Execute sees this only once the event in hand has been handled, so code after an EndModal
    // call still runs.
    endState_ = command;
  } else {
    View::EndModal(command);
  }
}

void Group::Draw(Canvas& canvas) {
  DrawBackground(canvas);
  for (View* v : children_) {
    if (!v->Visible()) continue;
    const Rect r = v->ScreenBounds();
    Canvas inner = canvas.Inner(r.A, r);
    v->Draw(inner);
  }
}

void Group::Deliver(View& child, Event& ev) {
  // An event cleared by one child goes no further, and a child that an earlier handler took out of
  // the group gets nothing.
  if (ev.What == EventKind::Nothing || !Holds(&child)) return;
  if (child.HasState(SfDisabled) && ev.What != EventKind::Broadcast) return;
  child.HandleEvent(ev);
}

void Group::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.What == EventKind::Nothing) return;
  const std::vector<View*> children = children_;  // handlers may change the group
  if (ev.What == EventKind::KeyDown || ev.What == EventKind::Command) {
    // Children can read the pass through CurrentPhase; RadioButtons uses it to take plain hot
    // letters without having the focus.
    phase_ = Phase::PreProcess;
    for (View* v : children)
      if ((v->Options() & OfPreProcess) != 0) Deliver(*v, ev);
    phase_ = Phase::Focused;
    if (current_ != nullptr) Deliver(*current_, ev);
    phase_ = Phase::PostProcess;
    for (View* v : children)
      if ((v->Options() & OfPostProcess) != 0) Deliver(*v, ev);
    phase_ = Phase::Focused;
  } else if (ev.IsMouse()) {
    // Runs front to back, so that of overlapping views the one on top gets the event. The search
    // ends there even if that view leaves the event uncleared.
    for (auto r = children.rbegin(); r != children.rend(); ++r)
      if ((*r)->Visible() && (*r)->ContainsMouse(ev)) {
        Deliver(**r, ev);
        break;
      }
  } else if (ev.What == EventKind::Broadcast) {
    for (View* v : children) Deliver(*v, ev);
  }
}

bool Group::Valid(Command command) {
  const std::vector<View*> children = children_;
  for (View* v : children)
    if (!v->Valid(command)) return false;
  return true;
}

std::uint16_t Group::HelpContext() const {
  if (current_ != nullptr) {
    if (const std::uint16_t ctx = current_->HelpContext(); ctx != 0) return ctx;
  }
  return View::HelpContext();
}

std::size_t Group::DataSize() const {
  std::size_t n = 0;
  for (const View* v : children_) n += v->DataSize();
  return n;
}

void Group::GetData(std::span<std::uint8_t> data) const {
  std::size_t at = 0;
  for (const View* v : children_) {
    const std::size_t n = v->DataSize();
    // Records lie end to end: children of 21 and 2 bytes start at 0 and 21. A short buffer stops
    // the copy before the first child that does not fit.
    if (at + n > data.size()) return;
    v->GetData(data.subspan(at, n));
    at += n;
  }
}

void Group::SetData(std::span<const std::uint8_t> data) {
  std::size_t at = 0;
  for (View* v : children_) {
    const std::size_t n = v->DataSize();
    if (at + n > data.size()) return;
    v->SetData(data.subspan(at, n));
    at += n;
  }
}

void* Group::Broadcast(Command command, void* info) {
  Event ev = Event::BroadcastOf(command, info);
  HandleEvent(ev);
  return ev.What == EventKind::Nothing ? ev.Info : nullptr;
}

}  // namespace lumis::tui
