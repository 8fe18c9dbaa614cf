// The printer channel of a run: the hard copies' raw bytes go to a
// printer device, a pipe, a file or the system's print spooler, as the
// user chose once for the run. Nothing here waits for a pipe without a
// reader or a device that cannot be opened: such a printer is not ready.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/PrinterPort.h"
#include "platform/host/PrinterTarget.h"

namespace lumis::host {

class PrinterChannel final : public PrinterPort {
 public:
  // No printer chosen yet: never ready.
  PrinterChannel() = default;
  ~PrinterChannel() override;
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;

  // Takes the run's target and opens it, as start-up does once. A target
  // that cannot be opened now stays closed without a word; each probe
  // tries it again and says why it is not ready. The line saying why a
  // hard copy was not printed, or stopped, goes to `report` (none when
  // null).
  void Open(const PrinterTarget& target, std::FILE* report = stderr);

  bool Probe() override;
  std::uint16_t Put(std::uint8_t byte) override;
  std::uint16_t EndJob() override;
  void CancelJob() override;

  // Why the last hard copy was not ready or stopped; empty when it went
  // through.
  std::string Problem() const override { return problem_; }

 private:
  enum class Sink { None, Raw, File, Spooler };

  bool OpenSink(std::string& why);
  bool OpenPath(const std::string& path, std::string& why);
  bool OpenSpoolerJob(std::string& why);
  void Flush();
  void Fail(std::uint16_t status, const std::string& why);
  void CloseSink();
  void Say(const char* what, const std::string& why) const;

  PrinterTarget target_;
  bool chosen_ = false;
  std::FILE* report_ = nullptr;
  Sink sink_ = Sink::None;
  int fd_ = -1;
  std::string name_;       // the path written to, for messages
  std::string spooler_;    // the spooler command found for this job
  std::vector<std::uint8_t> pending_;
  std::uint16_t status_ = 0;
  std::string problem_;
};

}  // namespace lumis::host
