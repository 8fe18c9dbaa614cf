#include "platform/edges/ToneMeter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumis::edges {

namespace {

constexpr double BlockSeconds = 0.025;
// A block counts as keyed only where the keying swings the measured
// frequency by at least this much (its fundamental's amplitude; a keyed
// 800 Hz shift gives some 500 Hz, less behind the squarer's smoothing):
// a steady tone swings by nothing, and a share of nothing is noise.
constexpr double LeastKeyingHz = 50.0;
// Floats of the keying basis a frame: the window, then a cosine and a sine
// for each rate.
constexpr std::size_t KeyedStride = 1 + 2 * KeyedToneHz.size();

}  // namespace

double ToneEnergies::ShareSince(const ToneEnergies& earlier, std::size_t tone) const {
  const double total = Total - earlier.Total;
  // Silence (or nothing new) holds no tone.
  if (!(total > 1e-9)) return 0.0;
  return std::clamp((Tone[tone] - earlier.Tone[tone]) / total, 0.0, 1.0);
}

double ToneEnergies::KeyedShareSince(const ToneEnergies& earlier, std::size_t rate) const {
  const double blocks = KeyedBlocks - earlier.KeyedBlocks;
  if (!(blocks > 0) || rate >= Keyed.size()) return 0.0;
  return std::clamp((Keyed[rate] - earlier.Keyed[rate]) / blocks, 0.0, 1.0);
}

ToneMeter::ToneMeter(double sampleRate, const ToneSet& tones)
    : rate_(sampleRate),
      block_(std::max<std::size_t>(16, static_cast<std::size_t>(std::lround(BlockSeconds * sampleRate)))),
      basis_(block_ * Lanes),
      keyedBasis_(KeyedStride * block_) {
  for (std::size_t n = 0; n < block_; ++n) {
    const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) / block_);
    for (std::size_t t = 0; t < PlainToneCount; ++t) {
      const double w = 2.0 * std::numbers::pi * tones[t] / sampleRate * static_cast<double>(n);
      basis_[n * Lanes + 2 * t] = static_cast<float>(window * std::cos(w));
      basis_[n * Lanes + 2 * t + 1] = static_cast<float>(window * std::sin(w));
    }
    keyedBasis_[KeyedStride * n] = static_cast<float>(window);
    for (std::size_t r = 0; r < KeyedToneHz.size(); ++r) {
      const double k = 2.0 * std::numbers::pi * KeyedToneHz[r] / sampleRate * static_cast<double>(n);
      keyedBasis_[KeyedStride * n + 1 + 2 * r] = static_cast<float>(std::cos(k));
      keyedBasis_[KeyedStride * n + 2 + 2 * r] = static_cast<float>(std::sin(k));
    }
  }
}

void ToneMeter::Feed(const float* audio, std::size_t n) {
  while (n > 0) {
    const std::size_t k = std::min(n, block_ - at_);
    if (measuring_) {
      std::array<float, 2 * Lanes> bin = bin_;
      std::array<float, 4> energy = energy_;
      const float* basis = basis_.data() + at_ * Lanes;
      std::size_t i = 0;
      for (; i + 1 < k; i += 2, basis += 2 * Lanes) {
        const float x0 = audio[i], x1 = audio[i + 1];
        for (std::size_t l = 0; l < Lanes; ++l) {
          bin[l] += x0 * basis[l];
          bin[Lanes + l] += x1 * basis[Lanes + l];
        }
        energy[(i / 2) & 1] += x0 * x0;
        energy[2 + ((i / 2) & 1)] += x1 * x1;
      }
      if (i < k) {
        const float x = audio[i];
        for (std::size_t l = 0; l < Lanes; ++l) bin[l] += x * basis[l];
        energy[0] += x * x;
      }
      bin_ = bin;
      energy_ = energy;
    }
    at_ += k;
    audio += k;
    n -= k;
    if (at_ == block_) {
      if (measuring_) Publish();
      at_ = 0;
      measuring_ = !measuring_;
    }
  }
}

void ToneMeter::Advance(double frame, double turns) {
  if (frame >= keyedEnd_) {
    if (weight_ > 0) {
      // With a Hann window a sine of amplitude A fills the bin to A x
      // (window sum) / 2, and its swing is A^2 / 2 x (window sum).
      const double swing = squares_ - weighted_ * weighted_ / weight_;
      for (std::size_t r = 0; r < KeyedToneHz.size(); ++r) {
        const double keyed = 2.0 * (keyedCos_[r] * keyedCos_[r] + keyedSin_[r] * keyedSin_[r]) / weight_;
        const bool swings = keyed >= LeastKeyingHz * LeastKeyingHz / 2 * weight_;
        sums_.Keyed[r] += swings && swing > 0 ? std::clamp(keyed / swing, 0.0, 1.0) : 0.0;
      }
      ++sums_.KeyedBlocks;
      Store();
    }
    // The sums are taken about the last block's mean frequency: the
    // window's frame steps would let a steady tone's whole frequency leak
    // into the bin.
    if (weight_ > 0) reference_ += weighted_ / weight_;
    keyedStart_ = std::floor(frame / static_cast<double>(block_)) * static_cast<double>(block_);
    keyedEnd_ = keyedStart_ + static_cast<double>(block_);
    keyedCos_.fill(0.0);
    keyedSin_.fill(0.0);
    weight_ = weighted_ = squares_ = 0.0;
  }
  // The frequency held over the frames since the last call: weighted by
  // their number and the window at their middle (to the nearest frame).
  const double frames = frame - lastFrame_, centre = frame - frames / 2;
  lastFrame_ = frame;
  if (!(frames > 0)) return;
  const double hz = turns * rate_ / frames;
  if (!(hz > 0)) return;
  if (reference_ == 0.0) reference_ = hz;
  const double at = std::clamp(centre - keyedStart_ + 0.5, 0.0, static_cast<double>(block_ - 1));
  const float* basis = keyedBasis_.data() + KeyedStride * static_cast<std::size_t>(at);
  const double w = frames * basis[0], wf = w * (hz - reference_);
  for (std::size_t r = 0; r < KeyedToneHz.size(); ++r) {
    keyedCos_[r] += wf * basis[1 + 2 * r];
    keyedSin_[r] += wf * basis[2 + 2 * r];
  }
  weight_ += w;
  weighted_ += wf;
  squares_ += wf * (hz - reference_);
}

void ToneMeter::Publish() {
  // A sine of amplitude A fills its bin to A x (window sum) / 2 = A x
  // block / 4, so 8 |bin|^2 / block is its energy over the block, A^2 / 2
  // a frame.
  const double scale = 8.0 / static_cast<double>(block_);
  for (std::size_t t = 0; t < PlainToneCount; ++t) {
    const double c = bin_[2 * t] + bin_[Lanes + 2 * t], s = bin_[2 * t + 1] + bin_[Lanes + 2 * t + 1];
    sums_.Tone[t] += scale * (c * c + s * s);
  }
  sums_.Total += static_cast<double>(energy_[0]) + energy_[1] + energy_[2] + energy_[3];
  bin_.fill(0.0f);
  energy_.fill(0.0f);
  Store();
}

void ToneMeter::Store() {
  const std::uint32_t sequence = sequence_.load(std::memory_order_relaxed);
  sequence_.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  for (std::size_t t = 0; t < PlainToneCount; ++t) published_[t].store(sums_.Tone[t], std::memory_order_relaxed);
  published_[PlainToneCount].store(sums_.Total, std::memory_order_relaxed);
  published_[PlainToneCount + 1].store(sums_.KeyedBlocks, std::memory_order_relaxed);
  for (std::size_t r = 0; r < KeyedToneHz.size(); ++r)
    published_[PlainToneCount + 2 + r].store(sums_.Keyed[r], std::memory_order_relaxed);
  sequence_.store(sequence + 2, std::memory_order_release);
}

ToneEnergies ToneMeter::Read() const {
  ToneEnergies e;
  for (;;) {
    const std::uint32_t before = sequence_.load(std::memory_order_acquire);
    for (std::size_t t = 0; t < PlainToneCount; ++t) e.Tone[t] = published_[t].load(std::memory_order_relaxed);
    e.Total = published_[PlainToneCount].load(std::memory_order_relaxed);
    e.KeyedBlocks = published_[PlainToneCount + 1].load(std::memory_order_relaxed);
    for (std::size_t r = 0; r < KeyedToneHz.size(); ++r)
      e.Keyed[r] = published_[PlainToneCount + 2 + r].load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if ((before & 1u) == 0 && sequence_.load(std::memory_order_relaxed) == before) return e;
  }
}

}  // namespace lumis::edges
