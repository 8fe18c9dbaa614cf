#include <gtest/gtest.h>

#include <memory>

#include "TestDesktop.h"
#include "platform/tui/Window.h"

namespace lumis::tui {
namespace {

using testing::ScriptedTerminal;

// An application whose idle hook puts a command once it has run a number
// of times, as a countdown does.
class TimedDesktop : public TestDesktop {
 public:
  using TestDesktop::TestDesktop;
  void Idle() override {
    TestDesktop::Idle();
    if (++idles == putAt) PutEvent(Event::CommandOf(CmOk));
  }
  int idles = 0;
  int putAt = -1;
};

TEST(EventLoop, AnEventTheIdleHookPutsIsTakenBeforeTheInputOfTheSameRound) {
  ScriptedTerminal t;
  // Three rounds without input, then Esc, which would cancel the dialog.
  for (int i = 0; i < 3; ++i) t.Then([] {});
  t.Key(Key::Esc);
  TimedDesktop app(t);
  auto dialog = std::make_unique<Dialog>(Rect(10, 3, 40, 10), "Timed");
  app.putAt = 4;  // the round whose input is the Esc
  EXPECT_EQ(app.DesktopView().ExecView(*dialog), CmOk);
  EXPECT_EQ(app.idles, 4);
}

}  // namespace
}  // namespace lumis::tui
