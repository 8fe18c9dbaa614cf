// One event of the desktop: a keystroke, a mouse action on a text cell, a
// command, or a broadcast to every view of a group.
#pragma once

#include <cstdint>

#include "platform/tui/Commands.h"
#include "platform/tui/Geometry.h"
#include "platform/tui/Keys.h"

namespace lumis::tui {

enum class EventKind : std::uint8_t { Nothing, KeyDown, MouseDown, MouseUp, MouseMove, Command, Broadcast };

struct Event {
  EventKind What = EventKind::Nothing;
  KeyCode Key = 0;
  Point Mouse;  // screen cell
  bool Double = false;
  tui::Command Command = 0;
  void* Info = nullptr;  // a broadcast's argument; after clearing, who answered

  bool IsMouse() const {
    return What == EventKind::MouseDown || What == EventKind::MouseUp || What == EventKind::MouseMove;
  }
  bool IsCommand(tui::Command c) const { return What == EventKind::Command && Command == c; }
  bool IsBroadcast(tui::Command c) const { return What == EventKind::Broadcast && Command == c; }
  std::uint8_t Char() const { return CharOf(Key); }

  static Event KeyPress(KeyCode k) { return Event{EventKind::KeyDown, k, {}, false, 0, nullptr}; }
  static Event CommandOf(tui::Command c) { return Event{EventKind::Command, 0, {}, false, c, nullptr}; }
  static Event BroadcastOf(tui::Command c, void* info) {
    return Event{EventKind::Broadcast, 0, {}, false, c, info};
  }
};

}  // namespace lumis::tui
