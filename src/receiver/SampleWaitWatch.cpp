#include "receiver/SampleWaitWatch.h"

namespace lumis {

SampleWaitWatch::SampleWaitWatch(ReceiverSampling& sampling, frontend::Machine& machine,
                                 std::function<bool()> escape)
    : sampling_(sampling), machine_(machine), escape_(std::move(escape)) {
  sampling_.SetWaitHook([this](bool starved) { return OnWait(starved); });
}

SampleWaitWatch::~SampleWaitWatch() { sampling_.SetWaitHook(nullptr); }

bool SampleWaitWatch::OnWait(bool starved) {
  if (!starved) {
    // Samples keep coming: only show the screen when a frame is due, so
    // that input arrives where the screen looks for it.
    if (machine_.Out.FrameDue()) machine_.Present();
    return true;
  }
  machine_.Pump();
  if (machine_.Closed() || (escape_ && escape_())) abandoned_ = true;
  return !abandoned_;
}

}  // namespace lumis
