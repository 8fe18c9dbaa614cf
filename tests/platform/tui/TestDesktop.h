// A small application for the framework's tests: a menu with two titles, a
// status line with a desktop range and a dialog range, hints for a few
// contexts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/tui/Application.h"
#include "platform/tui/MenuBar.h"
#include "platform/tui/StatusLine.h"
#include "support/ScriptedTerminal.h"

namespace lumis::tui {

// Distinct values of the tests' own, so a recorded command names the item or key it came from.
inline constexpr Command CmFirst = 100, CmSecond = 101, CmThird = 102, CmFourth = 103;

class HintedStatusLine : public StatusLine {
 public:
  using StatusLine::StatusLine;
  // Contexts without a text, such as 1 and 12, give an empty hint, and the status line then shows
  // keys alone.
  std::string Hint(std::uint16_t ctx) const override {
    switch (ctx) {
      case 2: return "Pick a menu";
      case 10: return "First item";
      case 11: return "Second item";
      case 20: return "Option one";
      case 21: return "Option two";
      default: return {};
    }
  }
};

class TestDesktop : public Application {
 public:
  // The screen is built here and not in the base constructor, because a virtual call made during
  // Application's construction would not reach the overrides below.
  explicit TestDesktop(Terminal& t) : Application(t) {
    InitScreen();
    SetHelpContext(1);
  }
  // The base class goes first and may use up the event. What is still a command afterwards is
  // recorded in order of arrival and cleared, so that nothing handles it again.
  void HandleEvent(Event& ev) override {
    Application::HandleEvent(ev);
    if (ev.What == EventKind::Command) {
      commands.push_back(ev.Command);
      ClearEvent(ev);
    }
  }
  void OutOfMemory() override { ++outOfMemory; }

  std::vector<Command> commands;
  int outOfMemory = 0;

 protected:
  std::unique_ptr<MenuBar> InitMenuBar(const Rect& r) override {
    std::vector<SubMenu> menus;
    // The 2 is the title's help context; each item ends with its accelerator key, 0 for none, and
    // its own context.
    menus.push_back({"~F~irst", 2,
                     {{"~O~ne", "", CmFirst, 0, 10},
                      MenuItem::Separator(),
                      {"~T~wo", "F3", CmSecond, Key::F3, 11}}});
    menus.push_back({"~S~econd", 2, {{"T~h~ree", "", CmThird, 0, 12}}});
    return std::make_unique<MenuBar>(r, std::move(menus));
  }
  std::unique_ptr<StatusLine> InitStatusLine(const Rect& r) override {
    std::vector<StatusDef> defs;
    // Both ends of a range count: contexts 1 and 2 show these three keys, while 0 or 3 matches no
    // range.
    defs.push_back({1, 2, {{"~Alt-X~ Exit", Key::AltX, CmQuit}, {"~F4~ Fourth", Key::F4, CmFourth},
                           {"~F10~ Menu", Key::F10, CmMenu}}});
    defs.push_back({10, 12, {{"~Alt-X~ Exit", Key::AltX, CmQuit}}});
    defs.push_back({20, 29, {{"~Esc~ Cancel", Key::Esc, CmCancel}}});
    return std::make_unique<HintedStatusLine>(r, std::move(defs));
  }
};

inline std::string StatusText(Application& app) { return testing::RowText(app.Screen(), 24); }

}  // namespace lumis::tui
