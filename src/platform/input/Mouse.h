// The mouse as the desktop sees it: presses, releases and moves of its
// button on text cells, in the order they came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace lumis::input {

struct MouseEvent {
  enum class Kind : std::uint8_t { Down, Up, Move };
  Kind What = Kind::Down;
  int X = 0, Y = 0;     // text cell
  bool Double = false;  // a press that makes a double click
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

class Mouse {
 public:
  // Events beyond this many, not yet taken, are dropped.
  static constexpr std::size_t QueueSize = 32;

  // A move replaces a move still waiting, so that a slow reader sees where
  // the mouse is now.
  void Push(const MouseEvent& event);
  bool EventWaiting() const { return !queue_.empty(); }
  // The next event; nothing waiting reads as a move to the last cell.
  MouseEvent TakeEvent();

 private:
  std::deque<MouseEvent> queue_;
  MouseEvent last_{MouseEvent::Kind::Move, 0, 0, false};
};

}  // namespace lumis::input
