// A printer for tests: keeps every byte it takes, can refuse the probe or
// fail at a given byte, and can run something (press a key) when a byte
// arrives.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/host/PrinterPort.h"

namespace lumis::testing {

class RecordingPrinter : public host::PrinterPort {
 public:
  bool Ready = true;
  // The count of bytes taken (the probe's line feed included) after which
  // every byte fails; none when negative.
  long FailAfter = -1;
  // Called with the count of bytes taken so far, after each.
  std::function<void(std::size_t)> OnByte;

  std::vector<std::uint8_t> Bytes;
  int Probes = 0, Ends = 0, Cancels = 0;

  bool Probe() override {
    ++Probes;
    if (!Ready) return false;
    Bytes.push_back(0x0A);
    return true;
  }
  std::uint16_t Put(std::uint8_t byte) override {
    if (failed_ || (FailAfter >= 0 && Bytes.size() >= static_cast<std::size_t>(FailAfter))) {
      failed_ = true;
      return 101;
    }
    Bytes.push_back(byte);
    if (OnByte) OnByte(Bytes.size());
    return 0;
  }
  std::uint16_t EndJob() override {
    ++Ends;
    return failed_ ? 101 : 0;
  }
  void CancelJob() override { ++Cancels; }

 private:
  bool failed_ = false;
};

}  // namespace lumis::testing
