// One IQ input read once for several receivers: a thread reads the input and
// hands every block to each channel, which reads it as an input of its own
// on its own thread. A channel that falls behind holds the reading back
// (a recording is read no faster than the slowest channel takes it); a
// channel that is closed is left out.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/edges/IqReader.h"

namespace lumis::sdr {

class IqFanOut {
 public:
  explicit IqFanOut(std::unique_ptr<edges::IqInput> input);
  // Stops the reading and waits for its thread.
  ~IqFanOut();
  IqFanOut(const IqFanOut&) = delete;
  IqFanOut& operator=(const IqFanOut&) = delete;

  // Opens the input; false with `error` set.
  bool Open(std::string& error);
  long long Rate() const;
  // Another reader of every sample from the start; made before Start. The
  // channel may outlive the fan-out (it then ends).
  std::unique_ptr<edges::IqInput> Channel();
  // Starts reading.
  void Start();

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace lumis::sdr
