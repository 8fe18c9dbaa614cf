/*
 * Mouse events wait in a bounded queue, where a run of moves shrinks to its latest.
 */
#include "platform/input/Mouse.h"

namespace lumis::input {

void Mouse::Push(const MouseEvent& event) {
  if (event.What == MouseEvent::Kind::Move && !queue_.empty() && queue_.back().What == MouseEvent::Kind::Move) {
    queue_.back() = event;
    return;
  }
  if (queue_.size() < QueueSize) queue_.push_back(event);
}

// With nothing waiting, the result is a Move at the cell last taken.
MouseEvent Mouse::TakeEvent() {
  if (queue_.empty()) return {MouseEvent::Kind::Move, last_.X, last_.Y, false};
  last_ = queue_.front();
  queue_.pop_front();
  return last_;
}

}  // namespace lumis::input
