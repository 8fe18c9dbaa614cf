// A view made of views: z-order, focus and tab order (the order of
// insertion), event routing, modal execution and the joined data record.
#pragma once

#include <memory>
#include <vector>

#include "platform/tui/View.h"

namespace lumis::tui {

enum class Phase : std::uint8_t { Focused, PreProcess, PostProcess };

class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;

  // Inserts on top of the others, owned by the group. A selectable view
  // becomes the current one.
  template <class V>
  V* Insert(std::unique_ptr<V> view) {
    V* p = view.release();
    InsertChild(*p, true);
    return p;
  }
  // Inserts a view the caller keeps; it leaves the group when destroyed.
  void InsertView(View& view) { InsertChild(view, false); }
  // Takes a view out; returns it when the group owned it.
  std::unique_ptr<View> Remove(View& view);
  // Takes a view out and destroys it when the group owned it.
  void Destroy(View& view) { Remove(view).reset(); }

  const std::vector<View*>& Children() const { return children_; }
  View* Current() const { return current_; }
  void SetCurrent(View* view);
  // Moves the focus over the selectable views, forward for steps > 0,
  // backward for steps < 0, wrapping round.
  void FocusNext(int steps);

  // Runs a view modally in this group (inserting it for the run when it is
  // in no group) and returns the command that ended it.
  Command ExecView(View& view);
  Command Execute() override;
  void EndModal(Command command) override;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& ev) override;
  bool Valid(Command command) override;
  std::uint16_t HelpContext() const override;
  Phase CurrentPhase() const { return phase_; }

  // The data record: the records of the children, in insertion order.
  std::size_t DataSize() const override;
  void GetData(std::span<std::uint8_t> data) const override;
  void SetData(std::span<const std::uint8_t> data) override;

  // Sends a broadcast to every child; returns who answered it (null when
  // nobody cleared it).
  void* Broadcast(Command command, void* info);

 protected:
  // The group's own background, drawn before its children.
  virtual void DrawBackground(Canvas&) {}
  void SelectionChanged(bool selected) override;

 private:
  void InsertChild(View& view, bool owned);
  bool Holds(const View* view) const;
  void Deliver(View& child, Event& ev);

  std::vector<View*> children_;  // back to front
  View* current_ = nullptr;
  Command endState_ = 0;
  Phase phase_ = Phase::Focused;
};

}  // namespace lumis::tui
