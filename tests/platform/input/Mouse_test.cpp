/*
 * Checks the mouse event queue: events come out in the order they went in, a run of moves is
 * reduced to its last position, and a full queue keeps what it has.
 */
#include "platform/input/Mouse.h"

#include <gtest/gtest.h>

namespace lumis::input {
namespace {

using Kind = MouseEvent::Kind;

TEST(Mouse, EventsComeInOrderAndMovesCollapse) {
  Mouse mouse;
  mouse.Push({Kind::Move, 1, 1, false});
  mouse.Push({Kind::Move, 2, 1, false});
  mouse.Push({Kind::Down, 2, 1, true});
  mouse.Push({Kind::Move, 3, 1, false});
  mouse.Push({Kind::Move, 4, 2, false});
  mouse.Push({Kind::Up, 4, 2, false});
  // The move to 1,1 was replaced by the one to 2,1. The press that follows ends the run, so later
  // moves can't merge across it.
  EXPECT_EQ(mouse.TakeEvent(), (MouseEvent{Kind::Move, 2, 1, false}));
  EXPECT_EQ(mouse.TakeEvent(), (MouseEvent{Kind::Down, 2, 1, true}));
  EXPECT_EQ(mouse.TakeEvent(), (MouseEvent{Kind::Move, 4, 2, false}));
  EXPECT_EQ(mouse.TakeEvent(), (MouseEvent{Kind::Up, 4, 2, false}));
  EXPECT_FALSE(mouse.EventWaiting());
  // Nothing waiting: the mouse stays where it was last seen.
  EXPECT_EQ(mouse.TakeEvent(), (MouseEvent{Kind::Move, 4, 2, false}));
}

TEST(Mouse, AFullQueueDropsNewEvents) {
  Mouse mouse;
  // X serves as a serial number, which shows below that the oldest events survived.
  for (std::size_t i = 0; i < Mouse::QueueSize + 5; ++i) mouse.Push({Kind::Down, static_cast<int>(i), 0, false});
  std::size_t n = 0;
  while (mouse.EventWaiting()) {
    EXPECT_EQ(mouse.TakeEvent().X, static_cast<int>(n));
    ++n;
  }
  EXPECT_EQ(n, Mouse::QueueSize);
}

}  // namespace
}  // namespace lumis::input
