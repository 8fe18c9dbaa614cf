// An environment variable set for as long as the object lives (for the
// programs a test starts), then put back as it was.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace lumis::testing {

class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = ::getenv(name_.c_str())) old_ = old;
    ::setenv(name_.c_str(), value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// What makes SDL find no sound card: an audio driver that does not exist.
inline constexpr const char* NoSoundCardDriver = "lumis-no-such-driver";
// What makes the program find no sound server: one on a socket that is not
// there (PULSE_SERVER).
inline constexpr const char* NoSoundServer = "unix:/nonexistent/lumis-no-sound-server";

}  // namespace lumis::testing
