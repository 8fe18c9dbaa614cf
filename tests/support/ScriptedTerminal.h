// A terminal for tests: input from a list of keystrokes, clicks and steps
// (functions run when the program reaches them, each followed by a round
// without input, so that the idle hook runs); once the list is used up it
// answers Close, as a closed window would.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "platform/tui/Terminal.h"

namespace lumis::testing {

class ScriptedTerminal : public tui::Terminal {
 public:
  using Step = std::function<void()>;

  ScriptedTerminal& Key(tui::KeyCode k) {
    tui::TerminalInput in;
    in.Key = k;
    script_.emplace_back(in);
    return *this;
  }
  ScriptedTerminal& Keys(std::initializer_list<tui::KeyCode> keys) {
    for (tui::KeyCode k : keys) Key(k);
    return *this;
  }
  // Printable characters as their keystrokes (the scan code is not looked at
  // for them).
  ScriptedTerminal& Type(const std::string& text) {
    for (char c : text) Key(static_cast<tui::KeyCode>(static_cast<std::uint8_t>(c)));
    return *this;
  }
  ScriptedTerminal& Click(int x, int y, bool twice = false) {
    tui::TerminalInput down;
    down.What = tui::TerminalInput::Kind::MouseDown;
    down.Mouse = {x, y};
    down.Double = twice;
    tui::TerminalInput up = down;
    up.What = tui::TerminalInput::Kind::MouseUp;
    script_.emplace_back(down);
    script_.emplace_back(up);
    return *this;
  }
  ScriptedTerminal& Then(Step step) {
    script_.emplace_back(std::move(step));
    return *this;
  }

  void Present(const tui::TextScreen& screen) override {
    last_ = screen;
    ++presented_;
  }
  bool Poll(tui::TerminalInput& input) override {
    if (!script_.empty()) {
      auto item = std::move(script_.front());
      script_.pop_front();
      if (auto* step = std::get_if<Step>(&item)) {
        (*step)();
        return false;
      }
      input = std::get<tui::TerminalInput>(item);
      return true;
    }
    input = tui::TerminalInput{};
    input.What = tui::TerminalInput::Kind::Close;
    return true;
  }
  void WaitForInput() override {}

  const tui::TextScreen& LastPresented() const { return last_; }
  int Presented() const { return presented_; }

 private:
  std::deque<std::variant<tui::TerminalInput, Step>> script_;
  tui::TextScreen last_;
  int presented_ = 0;
};

// The characters of a screen row from x, n cells long (CP437 bytes).
inline std::string RowText(const tui::TextScreen& s, int y, int x = 0, int n = tui::TextScreen::Columns) {
  return s.RowBytes(y).substr(static_cast<std::size_t>(x), static_cast<std::size_t>(n));
}

}  // namespace lumis::testing
