// The mouse as the desktop sees it: presses, releases and moves on text
// cells, queued until the program takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace lumis::input {

struct MouseEvent {
  enum class Kind : std::uint8_t { Down, Up, Move };
  Kind What = Kind::Down;
  int X = 0, Y = 0;  // text cell
  bool Double = false;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

class Mouse {
 public:
  // Events beyond this many waiting are dropped (moves first would be
  // nicer, but a program that does not read them has no use for any).
  static constexpr std::size_t QueueSize = 64;

  void Push(const MouseEvent& e) {
    if (queue_.size() < QueueSize) queue_.push_back(e);
  }
  bool Waiting() const { return !queue_.empty(); }
  MouseEvent Take() {
    const MouseEvent e = queue_.front();
    queue_.pop_front();
    return e;
  }

 private:
  std::deque<MouseEvent> queue_;
};

}  // namespace lumis::input
