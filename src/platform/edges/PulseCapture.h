// A capture stream from one of the sound server's sources, at the source's
// own rate, one channel of 32-bit floats, read on a thread of its own that
// hands each block to a callback (as SDL's audio thread does).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/dynamic/PulseLibrary.h"

namespace lumis::edges {

class PulseCapture {
 public:
  using Callback = void (*)(void* user, std::uint8_t* frames, int bytes);

  explicit PulseCapture(const dynamic::PulseLibrary& pulse) : pulse_(pulse) {}
  ~PulseCapture() { Close(); }
  PulseCapture(const PulseCapture&) = delete;
  PulseCapture& operator=(const PulseCapture&) = delete;

  // Opens `source` (the server's name for it) at `rate` and starts reading;
  // false with `error` set when the server refuses.
  bool Open(const std::string& source, int rate, Callback callback, void* user, std::string& error);
  // Stops reading and closes the stream; the callback is not called after.
  void Close();
  // The stream still delivers: false once the server or the source went.
  bool Alive() const { return alive_.load(); }

 private:
  void Read(Callback callback, void* user);

  const dynamic::PulseLibrary& pulse_;
  pa_simple* stream_ = nullptr;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> alive_{false};
  int blockFrames_ = 0;
};

}  // namespace lumis::edges
