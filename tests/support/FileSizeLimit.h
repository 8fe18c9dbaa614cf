// A full disk for a test: files cannot grow beyond `bytes`, and a write
// past that fails with EFBIG (SIGXFSZ ignored) as one on a full disk fails
// with ENOSPC. The limit and the signal's handling come back afterwards.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace lumis::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t previous_ = SIG_DFL;
};

}  // namespace lumis::testing
