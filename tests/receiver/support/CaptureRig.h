// What the capture and calibration tests receive from, and the headless
// machine they receive into.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "display/support/DisplayRig.h"
#include "platform/edges/RecordingSource.h"
#include "platform/edges/RecordingWriter.h"
#include "signal/ReceiverParams.h"
#include "signal/ReceiverSampling.h"
#include "transmitter/FaxGenerator.h"

namespace lumis::testing {

// The receiver set as for an HF chart: it waits for the 300 Hz start tone
// and the phasing signal, and ends on the 450 Hz stop tone.
inline void AwaitStartPhasingAndStop(ReceiverParams& p) {
  p.StartToneOn = 1;
  p.StartToneHz = 300;
  p.PhasingOn = 1;
  p.StopToneOn = 1;
  p.StopToneHz = 450;
}

// One edge per pull, `interval(n)` timer counts after the one before; an
// interval of 0 brings no edge, a signal that has stopped. As with a live
// source, the ring is empty whenever the consumer has caught up (as long
// as intervals stay under a sample period, each edge ends at most one
// sample slot).
class IntervalSource final : public edges::EdgeSource {
 public:
  using Interval = std::function<std::uint16_t(std::uint64_t edge)>;
  explicit IntervalSource(Interval interval) : interval_(std::move(interval)) {}

  std::uint32_t ProbeChanges(std::uint8_t) override { return 1000; }
  bool Start(std::uint8_t, edges::EdgeMode, edges::EdgeSink& sink) override {
    sink_ = &sink;
    counter_ = 0xFFFF;
    edge_ = 0;
    return true;
  }
  bool Pull() override {
    if (sink_ == nullptr) return false;
    if (const std::uint16_t i = interval_(edge_++); i != 0) {
      counter_ = static_cast<std::uint16_t>(counter_ - i);  // the down-counter wraps
      counts_ += i;
      sink_->OnEdge(counter_);
    }
    return true;
  }
  void Stop() override { sink_ = nullptr; }
  // The time of the edges so far; a stopped signal does not move it.
  double InputSeconds() const override { return static_cast<double>(counts_) / edges::TimerHz; }

 private:
  Interval interval_;
  std::uint64_t counts_ = 0;
  edges::EdgeSink* sink_ = nullptr;
  std::uint16_t counter_ = 0xFFFF;
  std::uint64_t edge_ = 0;
};

// Another source until it ends, then silence for ever: a live signal
// that stops.
class StallsAtEnd final : public edges::EdgeSource {
 public:
  explicit StallsAtEnd(std::unique_ptr<edges::EdgeSource> inner) : inner_(std::move(inner)) {}
  std::uint32_t ProbeChanges(std::uint8_t port) override { return inner_->ProbeChanges(port); }
  bool Start(std::uint8_t port, edges::EdgeMode mode, edges::EdgeSink& sink) override {
    return inner_->Start(port, mode, sink);
  }
  bool Pull() override {
    inner_->Pull();
    return true;
  }
  void Stop() override { inner_->Stop(); }
  double InputSeconds() const override { return inner_->InputSeconds(); }

 private:
  std::unique_ptr<edges::EdgeSource> inner_;
};

// A steady tone whose edges come one per pull, 233 counts apart: about
// 5107 Hz, two edges per sample slot at 240 lines per minute.
inline std::unique_ptr<edges::EdgeSource> SteadyEdges(std::uint16_t interval = 233) {
  return std::make_unique<IntervalSource>([interval](std::uint64_t) { return interval; });
}

// The test transmitter's recording of `picture`, written to `file` and
// read back as fast as it can be read. Null when it cannot be written.
inline std::unique_ptr<edges::EdgeSource> GeneratedRecording(const FaxSignal& signal, const GreyPicture& picture,
                                                            const std::string& file) {
  edges::RecordingWriter writer;
  if (!writer.Open(file, signal.SampleRate)) return nullptr;
  if (!GenerateFax(signal, picture, [&](const float* s, std::size_t n) { return writer.Write(s, n); })) return nullptr;
  if (!writer.Close()) return nullptr;
  auto source = std::make_unique<edges::RecordingSource>(file, edges::Pacing::Fast);
  if (!source->Open()) return nullptr;
  return source;
}

// A headless VGA machine in graphics mode, its settings those of a
// capture at 240 lines per minute with no tone detection and no phasing,
// top-down and left to right, on levels 1500 and 2300 Hz (what the test
// transmitter sends).
struct CaptureRig : DisplayRig {
  explicit CaptureRig(const std::string& keys = "", const std::string& adapter = "vga") : DisplayRig(adapter, keys) {
    layer.EnterGraphics();
    ReceiverParams& p = params;
    p.LinesPerMinute = 240;
    p.StartToneOn = 0;
    p.StartToneHz = 10000;
    p.StopToneOn = 0;
    p.StopToneHz = 10000;
    p.PhasingOn = 0;
    p.BottomUp = 0;
    p.RightToLeft = 0;
    p.BlackLevel = 1500;
    p.WhiteLevel = 2300;
    p.LevelRange = 800;
  }

  ReceiverParams& Params() { return params; }
  ReceiverSampling& Sampling() { return sampling; }
  void Receive(std::unique_ptr<edges::EdgeSource> source) { sampling.SetSource(std::move(source)); }

  // Surface rows 0..9 show `text` as the key bar draws it (on another
  // machine, to compare with).
  bool BarShows(const std::string& text) const {
    DisplayRig other;
    other.layer.EnterGraphics();
    other.layer.DrawStatusBar(0, 0, text);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 640; ++x)
        if (Pixel(x, y) != other.Pixel(x, y)) return false;
    return true;
  }
  bool BarBlank() const {
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 640; ++x)
        if (Pixel(x, y) != 0) return false;
    return true;
  }

  ReceiverParams params;
  ReceiverSampling sampling;
};

}  // namespace lumis::testing
