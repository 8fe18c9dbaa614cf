// Edges from the original receiver interface on a serial port: DSR carries
// the squared audio. A thread sleeps until DSR changes, stamps each change
// with the monotonic clock and hands the accepted ones to the sink.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/edges/EdgeSource.h"
#include "platform/edges/EdgeStamper.h"
#include "platform/edges/SerialLines.h"

namespace lumis::edges {

class SerialSource final : public EdgeSource {
 public:
  // The devices of COM1 and COM2.
  SerialSource(std::unique_ptr<SerialLines> lines, std::string com1, std::string com2);
  ~SerialSource() override;

  std::uint32_t ProbeChanges(std::uint8_t port) override;
  bool Start(std::uint8_t port, EdgeMode mode, EdgeSink& sink) override;
  bool Pull() override;
  void Stop() override;
  double InputSeconds() const override { return lines_->Now() - made_; }

  // The window in which a probe counts DSR changes.
  static constexpr double ProbeSeconds = 0.2;

 private:
  const std::string& Device(std::uint8_t port) const { return port == 2 ? com2_ : com1_; }
  void Run();

  std::unique_ptr<SerialLines> lines_;
  std::string com1_, com2_;
  EdgeStamper stamper_;
  double start_ = 0.0;
  double made_ = 0.0;
  std::thread thread_;
  std::atomic<bool> failed_{false};
};

}  // namespace lumis::edges
