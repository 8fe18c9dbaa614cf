#include "receiver/SampleWaitWatch.h"

#include "display/GraphicsLayer.h"

namespace lumis {

SampleWaitWatch::SampleWaitWatch(ReceiverSampling& sampling, frontend::Console& console,
                                 std::function<bool()> escape)
    : sampling_(sampling), console_(console), escape_(std::move(escape)) {
  sampling_.SetWaitHook([this](bool starved) { return OnWait(starved); });
}

SampleWaitWatch::~SampleWaitWatch() { sampling_.SetWaitHook(nullptr); }

std::uint8_t SampleWaitWatch::TakeChar() {
  if (held_.empty()) return console_.ReadChar();
  const std::uint8_t c = held_.front();
  held_.pop_front();
  return c;
}

std::uint8_t SampleWaitWatch::ReadKeyCode() {
  const std::uint8_t c = TakeChar();
  if (c != 0) return c;
  return KeyCode::Extended(TakeChar());
}

// Takes in what was typed (so that the next key can arrive) and looks for
// an Esc among it; the second character of an extended key is a scan code.
bool SampleWaitWatch::EscTyped() {
  while (console_.CharWaiting()) held_.push_back(console_.TakeChar());
  for (std::size_t i = 0; i < held_.size(); ++i) {
    if (held_[i] == 0) {
      ++i;
    } else if (held_[i] == KeyCode::Esc) {
      held_.clear();  // the Esc is used up, with what was typed before it
      return true;
    }
  }
  return false;
}

bool SampleWaitWatch::OnWait(bool starved) {
  if (!starved) {
    // Samples keep coming: only show the screen when a frame is due, so
    // that input arrives where the screen looks for it.
    console_.ShowIfDue();
    return true;
  }
  console_.Pump();
  if (console_.Closed() || EscTyped() || (escape_ && escape_())) abandoned_ = true;
  return !abandoned_;
}

}  // namespace lumis
