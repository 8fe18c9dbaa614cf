// A headless frontend that gives the program one key at a time, only when
// it waits for one, and runs a test's checks in between: so a check sees
// the screen and the program's state as they are after the keys before it.
// Once the keys are used up the window closes. Without keys of its own it
// plays a plain key script as the headless frontend does.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "platform/headless/HeadlessFrontend.h"
#include "platform/headless/KeyScript.h"

namespace lumis::testing {

class SteppedFrontend : public frontend::HeadlessFrontend {
 public:
  // Key names and quoted text as in a key script.
  SteppedFrontend& Keys(std::string_view script) {
    std::string error;
    const auto steps = frontend::ParseKeyScript(script, &error);
    if (!steps) throw std::invalid_argument(error);
    for (const frontend::ScriptStep& s : *steps) {
      if (s.What != frontend::ScriptStep::Kind::Key) throw std::invalid_argument("only keys");
      items_.emplace_back(s.Key);
    }
    stepped_ = true;
    return *this;
  }
  SteppedFrontend& Then(std::function<void()> check) {
    items_.emplace_back(std::move(check));
    stepped_ = true;
    return *this;
  }

  // A screen that goes on reading input long after the window closed is
  // caught in a loop that never ends: the test fails instead of hanging.
  SteppedFrontend& FailWhenPumpedAfterClose(int pumps) {
    pumpsAfterClose_ = pumps;
    return *this;
  }

  void PumpInput(input::Keyboard& keyboard) override {
    if (Closed() && pumpsAfterClose_ >= 0 && pumpsAfterClose_-- == 0)
      throw std::runtime_error("input still read long after the window closed");
    if (!stepped_) return HeadlessFrontend::PumpInput(keyboard);
    if (Closed() || !wanted_ || keyboard.CharWaiting() || items_.empty()) return;
    keyboard.Press(std::get<input::HostKey>(items_.front()));
    items_.pop_front();
    wanted_ = false;
  }
  void SleepUntilInput() override {
    if (!stepped_) return HeadlessFrontend::SleepUntilInput();
    while (!items_.empty() && std::holds_alternative<std::function<void()>>(items_.front())) {
      auto check = std::move(std::get<std::function<void()>>(items_.front()));
      items_.pop_front();
      check();
    }
    if (items_.empty()) {
      Close();
    } else {
      wanted_ = true;
    }
  }

 private:
  std::deque<std::variant<input::HostKey, std::function<void()>>> items_;
  bool stepped_ = false;
  bool wanted_ = false;
  int pumpsAfterClose_ = -1;  // no limit
};

}  // namespace lumis::testing
