// The ring through which samples go from the edge handler to the
// foreground: 1024 words, one producer and one consumer, no lock. There is
// no overflow check: a producer more than 1024 samples ahead overwrites
// unread samples while RingCount keeps counting, so line timing stays
// aligned and only the overwritten values are lost.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace lumis {

class SampleRing {
 public:
  static constexpr std::uint16_t Words = 1024;
  // The write and read offsets are byte offsets into the ring of words.
  static constexpr std::uint16_t OffsetMask = 0x7FF;

  // Only while neither side runs.
  void Reset() {
    for (auto& w : words_) w.store(0, std::memory_order_relaxed);
    write_ = 0;
    read_ = 0;
    stored_.store(0, std::memory_order_relaxed);
    taken_.store(0, std::memory_order_relaxed);
  }

  // Producer side.
  void Store(std::uint16_t sample) {
    words_[write_ / 2].store(sample, std::memory_order_relaxed);
    write_ = static_cast<std::uint16_t>((write_ + 2) & OffsetMask);
    stored_.store(stored_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }

  // RingCount, the samples written and not yet taken: each side counts its
  // own in a word only it writes, so neither waits on a locked update.
  // 16-bit, wrapping like the word it was.
  std::uint16_t Count() const {
    return static_cast<std::uint16_t>(stored_.load(std::memory_order_acquire) -
                                      taken_.load(std::memory_order_acquire));
  }
  bool Empty() const { return Count() == 0; }

  // Consumer side; only when not Empty().
  std::uint16_t Take() {
    const std::uint16_t sample = words_[read_ / 2].load(std::memory_order_relaxed);
    read_ = static_cast<std::uint16_t>((read_ + 2) & OffsetMask);
    taken_.store(taken_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    return sample;
  }

  // Where the next sample is written and read.
  std::uint16_t WriteOffset() const { return write_; }
  std::uint16_t ReadOffset() const { return read_; }

 private:
  std::uint16_t write_ = 0;  // touched by the producer only
  std::uint16_t read_ = 0;   // touched by the consumer only
  // Atomic words, so a producer overwriting the word the consumer is taking
  // is a lost value and not a torn one.
  std::array<std::atomic<std::uint16_t>, Words> words_{};
  std::atomic<std::uint16_t> stored_{0};  // written by the producer only
  std::atomic<std::uint16_t> taken_{0};   // written by the consumer only
};

}  // namespace lumis
