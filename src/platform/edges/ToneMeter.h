// Listens for plain audio tones beside the squarer. Some transmitters send
// the start and stop signals as unkeyed sine tones rather than black and
// white keyed at the tone's rate; the squarer's band (and the edges) do
// not show them, the audio does. In blocks of about 25 ms the meter takes
// the energy of each tone the program knows (a windowed DFT bin: about
// 40 Hz wide, so a transmitter a few hertz off still counts) and of the
// whole audio, and publishes the running sums for the consumer, who
// compares the two over a line. Every other block is measured: a tone
// lasts seconds, and a line is ten blocks even at 240 lines a minute.
//
// The meter also hears the stop tone keyed between black and white, from
// the frequency the squarer (or the discriminator) measures: the share of
// that frequency's swing at the keying rate. Received at 60 lines a
// minute, 640 samples a second cannot show 450 keyings a second; the
// tone's periods, some two thousand a second, can.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/edges/FaxTones.h"

namespace lumis::edges {

// The keying rates heard in the frequency: the two start tones and the
// stop tone keyed between black and white.
inline constexpr std::array<double, 3> KeyedToneHz = {StartToneIoc576Hz, KeyedStopHz, StartToneIoc288Hz};
inline constexpr std::size_t KeyedStopIndex = 1;

struct ToneEnergies {
  std::array<double, PlainToneCount> Tone{};  // each tone's energy, in the meter's order
  double Total = 0.0;                              // the audio's energy
  // The tone's part of the audio between an earlier reading and this one.
  double ShareSince(const ToneEnergies& earlier, std::size_t tone) const;
  // Over the blocks of the measured frequency: the sum of the shares of
  // its swing (its energy about its mean) at the keying rate KeyedStopHz,
  // and the blocks.
  std::array<double, KeyedToneHz.size()> Keyed{};  // per rate of KeyedToneHz
  double KeyedBlocks = 0.0;
  // The keying's mean share between an earlier reading and this, at the
  // stop tone's rate or another of KeyedToneHz. (Block by block, so that a
  // line whose end only is keyed counts for its end: the keying's swing is
  // larger than a picture's.)
  double KeyedShareSince(const ToneEnergies& earlier, std::size_t rate = KeyedStopIndex) const;
};

class ToneMeter {
 public:
  // Measures the plain tones `tones` (their energies in this order) and the
  // keying at KeyedStopHz.
  ToneMeter(double sampleRate, const ToneSet& tones);

  // Producer side: the audio, and the tone's turns measured over the
  // frames up to `frame` (counted as the audio is) since the last call.
  void Feed(const float* audio, std::size_t n);
  void Advance(double frame, double turns);
  // Any thread: the sums over the whole blocks fed so far.
  ToneEnergies Read() const;

 private:
  static constexpr std::size_t Lanes = 2 * PlainToneCount;  // cosine and sine of each

  void Publish();
  // The sums, for the consumer.
  void Store();

  double rate_;
  std::size_t block_;
  std::vector<float> basis_;  // per frame of a block: window x cosine, window x sine, per tone
  std::size_t at_ = 0;        // frames of the block so far
  bool measuring_ = true;     // this block is measured, not skipped
  // Two frames at a time into two sets of sums, so that each sum waits
  // for the one before only every other frame.
  std::array<float, 2 * Lanes> bin_{};
  std::array<float, 4> energy_{};
  ToneEnergies sums_;
  // Per frame of a block: the window, and each keying rate's cosine and
  // sine. The frequency's block under way (its first frame and the one
  // after it), the frame it was last measured to, and its sums: keying
  // bin (cosine, sine) and the weights, weighted frequencies (less the
  // reference) and their squares.
  std::vector<float> keyedBasis_;
  double keyedStart_ = 0.0, keyedEnd_ = 0.0;
  double lastFrame_ = 0.0;
  double reference_ = 0.0;  // the frequency the sums are taken about
  std::array<double, KeyedToneHz.size()> keyedCos_{}, keyedSin_{};
  double weight_ = 0, weighted_ = 0, squares_ = 0;
  // The published sums, written under an odd sequence number.
  std::atomic<std::uint32_t> sequence_{0};
  std::array<std::atomic<double>, PlainToneCount + 2 + KeyedToneHz.size()> published_{};
};

}  // namespace lumis::edges
