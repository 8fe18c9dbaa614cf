// The modem-control lines of a serial port, as the serial source uses them.
// The Linux implementation drives the port with ioctl; tests put a fake in
// its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lumis::edges {

class SerialLines {
 public:
  virtual ~SerialLines() = default;

  // False with Error() set when the device cannot be opened.
  virtual bool Open(const std::string& device) = 0;
  virtual void Close() = 0;
  // RTS and OUT1 on, DTR off; the driver keeps OUT2 itself.
  virtual bool SetOutputs() = 0;
  // The number of DSR changes the driver has counted so far.
  virtual bool DsrChanges(std::uint32_t& count) = 0;
  // Blocks until DSR changes; false on an error or after CancelWait.
  virtual bool WaitForDsrChange() = 0;
  // Ends a WaitForDsrChange blocked on another thread.
  virtual void CancelWait() = 0;
  virtual bool DsrActive(bool& active) = 0;
  // A monotonic clock in seconds.
  virtual double Now() = 0;
  virtual void Sleep(double seconds) = 0;

  const std::string& Error() const { return error_; }

 protected:
  std::string error_;
};

std::unique_ptr<SerialLines> MakeLinuxSerialLines();

}  // namespace lumis::edges
