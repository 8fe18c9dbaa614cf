#include "platform/host/HangupSignal.h"

#include <signal.h>

#include <atomic>

namespace lumis::host {

namespace {

std::atomic<bool> hungUp{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void Note(int) { hungUp.store(true); }

}  // namespace

struct HangupSignal::Saved {
  struct sigaction Hup {};
};

HangupSignal::HangupSignal() : saved_(std::make_unique<Saved>()) {
  hungUp.store(false);
  struct sigaction note {};
  note.sa_handler = Note;
  sigemptyset(&note.sa_mask);
  note.sa_flags = SA_RESTART;  // a read goes on; the flag is looked at between samples
  sigaction(SIGHUP, &note, &saved_->Hup);
}

HangupSignal::~HangupSignal() { sigaction(SIGHUP, &saved_->Hup, nullptr); }

bool HangupSignal::Take() { return hungUp.exchange(false); }

}  // namespace lumis::host
