#include "platform/host/StopSignals.h"

#include <signal.h>

#include <atomic>

namespace lumis::host {

namespace {

// A handler can reach only what is static; the number of the signal that
// came, 0 while none has.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void Note(int signal) { received.store(signal); }

}  // namespace

struct StopSignals::Saved {
  struct sigaction Int {}, Term {}, Hup {};
};

StopSignals::StopSignals() : saved_(std::make_unique<Saved>()) {
  received.store(0);
  struct sigaction note {};
  note.sa_handler = Note;
  sigemptyset(&note.sa_mask);
  note.sa_flags = 0;  // no SA_RESTART: a blocked read returns, with EINTR
  sigaction(SIGINT, &note, &saved_->Int);
  sigaction(SIGTERM, &note, &saved_->Term);
  sigaction(SIGHUP, &note, &saved_->Hup);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &saved_->Int, nullptr);
  sigaction(SIGTERM, &saved_->Term, nullptr);
  sigaction(SIGHUP, &saved_->Hup, nullptr);
}

bool StopSignals::Requested() const { return received.load() != 0; }

const char* StopSignals::Name() const {
  switch (received.load()) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "";
  }
}

}  // namespace lumis::host
