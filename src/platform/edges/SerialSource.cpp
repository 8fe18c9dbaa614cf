/*
 * Times DSR changes on a thread of its own and hands them to the sink through stamper_. Start
 * prepares the port and launches Run; the consumer's Pull only sleeps and watches failed_, which
 * Run sets on leaving its loop. A probe needs the same lines_, so it gives 0 until that thread is
 * joined.
 */
#include "platform/edges/SerialSource.h"

namespace lumis::edges {

SerialSource::SerialSource(std::unique_ptr<SerialLines> lines, std::string com1, std::string com2)
    : lines_(std::move(lines)), com1_(std::move(com1)), com2_(std::move(com2)), made_(lines_->Now()) {}

SerialSource::~SerialSource() { Stop(); }

std::uint32_t SerialSource::ProbeChanges(std::uint8_t port) {
  if (thread_.joinable()) return 0;
  error_.clear();
  std::uint32_t before = 0, after = 0;
  if (!lines_->Open(Device(port))) {
    error_ = lines_->Error();
    return 0;
  }
  const bool counted = lines_->SetOutputs() && lines_->DsrChanges(before) &&
                       (lines_->Sleep(ProbeSeconds), lines_->DsrChanges(after));
  if (!counted) error_ = lines_->Error();
  lines_->Close();
  // Unsigned subtraction survives a wrap of the count: from 4294967290 to 4 is 10 changes.
  return counted ? after - before : 0;
}

bool SerialSource::Start(std::uint8_t port, EdgeMode mode, EdgeSink& sink) {
  Stop();
  error_.clear();
  if (!lines_->Open(Device(port)) || !lines_->SetOutputs()) {
    error_ = lines_->Error();
    lines_->Close();
    return false;
  }
  failed_.store(false);
  stamper_.Begin(mode, sink);
  start_ = lines_->Now();
  thread_ = std::thread([this] { Run(); });
  return true;
}

void SerialSource::Run() {
  for (;;) {
    if (!lines_->WaitForDsrChange()) break;
    // The time is taken first, so that querying the line does not delay the stamp.
    const double at = lines_->Now();
    bool active = false;
    if (!lines_->DsrActive(active)) break;
    stamper_.Change(at - start_, active);
  }
  failed_.store(true);
}

bool SerialSource::Pull() {
  // The thread delivers; the consumer only waits a moment.
  if (failed_.load()) {
    error_ = lines_->Error();
    return false;
  }
  lines_->Sleep(0.001);
  return true;
}

void SerialSource::Stop() {
  if (!thread_.joinable()) return;
  lines_->CancelWait();
  // Run uses stamper_ and lines_ until it is joined, so both are ended only afterwards.
  thread_.join();
  stamper_.End();
  lines_->Close();
}

}  // namespace lumis::edges
