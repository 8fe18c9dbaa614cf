#include "platform/headless/HeadlessFrontend.h"

#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"

namespace lumis::frontend {

bool HeadlessFrontend::AddScript(std::string_view script, std::string* error) {
  const auto steps = ParseKeyScript(script, error);
  if (!steps) return false;
  AddSteps(*steps);
  return true;
}

void HeadlessFrontend::AddSteps(const std::vector<ScriptStep>& steps) {
  steps_.insert(steps_.end(), steps.begin(), steps.end());
}

void HeadlessFrontend::PresentText(const tui::TextScreen& screen) {
  if (keep_) texts_.push_back(screen);
  if (shots_) {
    lastText_ = screen;
    lastWasText_ = true;
  }
}

void HeadlessFrontend::PresentFrame(const vga::Frame& frame) {
  if (keep_) frames_.push_back(frame);
  if (shots_) {
    lastFrame_ = frame;
    lastWasText_ = false;
  }
}

void HeadlessFrontend::PumpInput(input::Keyboard& keyboard) {
  delivered_ = false;
  const bool asleep = asleep_;
  asleep_ = false;
  if (closed_) return;
  // One key per pump, and only when the program has taken the last one out
  // of the keyboard buffer (or the raw hook takes keys): a person types
  // slower than the program reads. The scan code of an extended key whose
  // 0 was read does not count: the desktop reads whole keystrokes and
  // never takes it.
  while (!steps_.empty()) {
    if (idle_ > 0) {
      --idle_;
      return;
    }
    ScriptStep& step = steps_.front();
    switch (step.What) {
      case ScriptStep::Kind::Idle:
        idle_ = step.Count;
        steps_.pop_front();
        continue;
      case ScriptStep::Kind::Close:
        closed_ = true;
        steps_.pop_front();
        return;
      case ScriptStep::Kind::Shot:
        // The screen is settled once the program waits for a key (or, in
        // a capture, at any turn of its line loop).
        if (!keyboard.Hooked() && !asleep) return;
        if (shots_) shots_(step.Name);
        steps_.pop_front();
        continue;
      case ScriptStep::Kind::Key:
        if (keyboard.Hooked() || !keyboard.KeyWaiting()) {
          keyboard.Press(step.Key);
          steps_.pop_front();
          delivered_ = true;
        }
        return;
      case ScriptStep::Kind::Click: return;  // the mouse's turn
    }
  }
}

void HeadlessFrontend::PumpMouse(input::Mouse& mouse) {
  if (closed_ || delivered_ || idle_ > 0 || steps_.empty() || steps_.front().What != ScriptStep::Kind::Click) return;
  if (mouse.Waiting()) return;
  const ScriptStep& step = steps_.front();
  mouse.Push({input::MouseEvent::Kind::Down, step.X, step.Y, false});
  mouse.Push({input::MouseEvent::Kind::Up, step.X, step.Y, false});
  steps_.pop_front();
}

void HeadlessFrontend::SetTitle(const std::string& title) {
  if (keep_ && title != title_) titles_.push_back(title);
  title_ = title;
}

std::uint32_t HeadlessFrontend::Pause(std::uint32_t ms) {
  pausedMs_ += ms;
  return ms;
}

void HeadlessFrontend::SleepUntilInput() {
  // Nobody types after the script: the wait would never end, so the run
  // ends as if the window were closed. Idle pumps pass while asleep.
  idle_ = 0;
  asleep_ = true;
  if (steps_.empty()) closed_ = true;
}

}  // namespace lumis::frontend
