// The edge handler's resampling: from the timer readings of accepted edges
// to a steady stream of samples, one per SamplePeriod timer counts, each the
// interval that had just ended when its time slot closed. No division here;
// it runs on the producer's side of the ring.
//
// The fraction of the period is kept in 1/65536 counts: the settings' period
// (fraction in 1/256) gives exactly the slots it names, and a slant
// correction can set the period finer than 1/256 count (4 millionths of it
// at 240 lines a minute) while the edges come.
//
// An input with a discriminator delivers phase advances instead of edges;
// then each slot receives the tone's mean frequency over the slot (the
// turns in it over its length), in hertz as the edge timing reads them, so
// that the foreground takes it as it takes a converted interval. A slot
// the tone had faded in for more than half its length carries FadedFlag
// over its frequency.
//
// Edges can be taken so too (Integrate): each slot then receives the mean
// interval over it, its length over the periods (and parts of periods) in
// it. That is what the phasing lines are measured on: a pulse's centre
// found from it does not depend on where the tone's periods fall against
// the slots, as it does from the last interval of each slot.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/edges/EdgeSource.h"
#include "signal/ReceiverParams.h"
#include "signal/SampleRing.h"

namespace lumis {

// Set over a discriminator's sample (which stays below it) whose slot the
// tone had faded in: what was measured there is the noise's.
inline constexpr std::uint16_t FadedFlag = 0x8000;

class EdgeResampler final : public edges::EdgeSink {
 public:
  explicit EdgeResampler(SampleRing& ring) : ring_(ring) {}

  // Only while no edges arrive. The counter was just loaded with 65535, so
  // the first interval runs from the start.
  void Reset(SamplePeriodParts period) {
    Retune(period.Integer, static_cast<std::uint16_t>(period.Fraction << 8));
    lastTimerCount_ = 0xFFFF;
    timeAccumulator_ = 0;
    fractionAccumulator_ = 0;
    periodNow_ = period.Integer;
    slotTurns_ = 0.0;
    slotFaded_ = 0;
    integrating_ = false;
    shift_.store(0, std::memory_order_relaxed);
    integrate_.store(false, std::memory_order_relaxed);
  }

  // Edges give each slot the mean interval over it (true) or the interval
  // that had just ended when it closed (false, as always), from the next
  // edge on; any thread.
  void Integrate(bool on) { integrate_.store(on, std::memory_order_relaxed); }

  // The slots from the next edge on end `counts` timer counts earlier
  // (less than a period): a line start found between two slots becomes a
  // slot's start. Any thread.
  void ShiftSlots(std::uint16_t counts) { shift_.fetch_add(counts, std::memory_order_relaxed); }

  // A new period, integer part and 1/65536 counts, from the next slot on;
  // any thread.
  void Retune(std::uint16_t integer, std::uint16_t fineFraction) {
    period_.store(static_cast<std::uint32_t>(integer) << 16 | fineFraction, std::memory_order_relaxed);
  }

  void OnEdge(std::uint16_t t) override { EdgeInterrupt(t); }
  void OnAdvance(std::uint16_t t, float turns, bool faded) override;

  void EdgeInterrupt(std::uint16_t t) {
    // The counter counts down; the wrap is intended.
    const auto interval = static_cast<std::uint16_t>(lastTimerCount_ - t);
    lastTimerCount_ = t;
    if (integrate_.load(std::memory_order_relaxed)) {
      IntegrateEdge(interval);
      return;
    }
    integrating_ = false;
    timeAccumulator_ = static_cast<std::uint16_t>(timeAccumulator_ + interval + TakeShift());  // 16-bit, may wrap
    const std::uint32_t period = period_.load(std::memory_order_relaxed);
    while (timeAccumulator_ >= periodNow_) {
      timeAccumulator_ = static_cast<std::uint16_t>(timeAccumulator_ - periodNow_);
      ring_.Store(interval);
      NextPeriod(period);
    }
  }

  // The length of the slot under way, in timer counts.
  std::uint16_t PeriodNow() const { return periodNow_; }

 private:
  std::uint16_t lastTimerCount_ = 0xFFFF;
  std::uint16_t timeAccumulator_ = 0;
  std::uint16_t periodNow_ = 0;
  std::uint16_t fractionAccumulator_ = 0;  // in 1/65536 counts

  void StoreHz(double hz, bool faded);
  void IntegrateEdge(std::uint16_t interval);
  // Spreads `turns` evenly over the `interval` counts that just ended
  // (`faded`: counted among slotFaded_ too); each slot that closes takes
  // store(turns in it, its length in counts, its counts faded).
  template <class Store>
  void Spread(std::uint16_t interval, double turns, bool faded, Store&& store);
  std::uint16_t TakeShift() {
    return shift_.load(std::memory_order_relaxed) == 0 ? 0 : shift_.exchange(0, std::memory_order_relaxed);
  }
  // The next slot's length, the fraction carried.
  void NextPeriod(std::uint32_t period) {
    const std::uint32_t fraction = fractionAccumulator_ + (period & 0xFFFFu);
    fractionAccumulator_ = static_cast<std::uint16_t>(fraction & 0xFFFFu);
    const auto integer = static_cast<std::uint16_t>(period >> 16);
    periodNow_ = fraction >= 0x10000u ? static_cast<std::uint16_t>(integer + 1) : integer;
  }

  SampleRing& ring_;
  double slotTurns_ = 0.0;  // the tone's turns in the slot so far
  std::uint32_t slotFaded_ = 0;  // and its counts in which the tone had faded
  bool integrating_ = false;  // the last edge was integrated
  std::atomic<bool> integrate_{false};
  std::atomic<std::uint16_t> shift_{0};
  std::atomic<std::uint32_t> period_{0};  // integer part << 16 | fraction in 1/65536 counts
};

}  // namespace lumis
