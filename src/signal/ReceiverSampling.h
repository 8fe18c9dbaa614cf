// Sampling the receiver: the chosen edge source feeds the resampler, the
// resampler the ring, and the foreground takes one sample at a time as a
// frequency in hertz, with the tone correlator and the phasing detector
// listening to the same stream.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/edges/AudioInput.h"
#include "platform/edges/EdgeSource.h"
#include "signal/CarrierCanceller.h"
#include "signal/EdgeResampler.h"
#include "signal/PhasingDetector.h"
#include "signal/ReceiverParams.h"
#include "signal/SampleRing.h"
#include "signal/ToneCorrelator.h"

namespace lumis {

// The edge masks of the two edge modes: DSR changed and now active, or DSR
// changed.
inline constexpr std::uint8_t WholePeriodMask = 0x22;
inline constexpr std::uint8_t HalfPeriodMask = 0x02;

// A signal must show more DSR changes than this to count as present.
inline constexpr std::uint32_t ProbeChangesNeeded = 50;

class ReceiverSampling {
 public:
  ReceiverSampling() = default;
  ReceiverSampling(const ReceiverSampling&) = delete;
  ReceiverSampling& operator=(const ReceiverSampling&) = delete;
  ~ReceiverSampling();

  // The input of the run; without one there is never a signal.
  void SetSource(std::unique_ptr<edges::EdgeSource> source);
  edges::EdgeSource* Source() const { return source_.get(); }

  // A signal reaches the input: more than 50 DSR changes on the port of
  // the serial interface; audio at all from an input that hears the
  // receiver's audio (a recording that starts with silence is a radio
  // switched on before the station: the start-tone wait deals with it).
  bool ProbeReceiver(std::uint8_t port);

  // Prepares the state and starts the source. Every call is paired with one
  // StopSampling. An audio input's squarer takes `tuning`.
  void StartSampling(double clockFrequency, double lineRate, std::uint8_t halfPeriods, std::uint16_t phasingWhite,
                     std::uint8_t port, std::uint16_t maxX, std::uint16_t maxY,
                     const edges::SquarerTuning& tuning = {});
  // Stops the source. (The host's clock kept running meanwhile, so there is
  // no time of day to put right.)
  void StopSampling();

  // Slant correction: the sender's lines are `ppm` millionths shorter than
  // the settings make ours (its clock, or the recording's, runs that much
  // fast), so the sample period shrinks to match from the next slot on;
  // 0 puts the settings' period back. Any time while sampling.
  void CorrectClockError(double ppm);

  // Waits until a sample is waiting, pulling a pulled source meanwhile;
  // false once the input has ended and the ring is empty.
  bool WaitForSample();
  // One sample as a frequency in hertz (0 once the input has ended, see
  // InputEnded), with the tone correlator updated.
  //
  // Fine lines (FineLines: a full-resolution run): the tone, phasing and
  // calibration code works on 640-sample lines,
  // so NextSample gives 640 samples a line, each the mean of the samples in
  // its 640th of the line (the fine samples whose slots start there), and
  // NextFineSample every one; the tone correlator takes the same 640 a
  // line whichever is used.
  std::uint16_t NextSample() {
    if (!replay_.empty()) return Replayed();
    if (fineLines_) return NextCoarseSample();
    if (ring_.Empty() && !WaitForSample()) return 0;
    ++taken_;
    const std::uint16_t hz = Convert(ring_.Take());
    if (tap_) tap_(hz);
    return hz;
  }
  std::uint16_t NextFineSample();
  // The tone had faded into the noise in the last fine sample's slot (see
  // FadedFlag): its frequency is the noise's. The tone, phasing and
  // calibration code take it as it is.
  bool Faded() const { return faded_; }
  // NextFineSample and the fine positions below are those of this run:
  // its lines are wider than 640 samples, or a discriminator measures them
  // (a full-resolution run at 640).
  bool FineLines() const { return fineLines_; }
  // The samples taken (the fine ones of a run with fine lines), and those
  // waiting in the ring, which a new period or a move of the slots reaches
  // only after them.
  std::uint64_t Taken() const { return taken_; }
  std::uint16_t Waiting() const { return ring_.Count(); }
  // Once a line start has been found at position `at` (sample k standing
  // for [k, k + 1), k counted as Taken counts), the slots still to come
  // are moved so that one of them starts on it, and the answer is how many
  // samples from the next one that slot is (negative when it has passed:
  // the samples in the ring are before the move).
  long AlignLine(double at);
  // The sample period now, in timer counts.
  double PeriodCounts() const { return periodCounts_ / (1.0 + ppm_ * 1e-6); }

  // Every sample taken (the fine ones of a run with fine lines) is also
  // handed to `tap` while one is set; the phasing lines are measured so
  // while the picture's lines are drawn.
  void SetTap(std::function<void(std::uint16_t hz)> tap) { tap_ = std::move(tap); }
  // From the edges still to come, each sample is the mean over its slot
  // (true) rather than the period that ended last in it; see
  // EdgeResampler::Integrate. A discriminator's samples are means anyway.
  void MeanSlots(bool on) { resampler_.Integrate(on); }
  // Samples (in hertz) taken once already, to be given again, in order,
  // before any new one: a line that was read before it was known to be
  // the picture's. They are not counted, timed or heard again (the tap
  // takes them again). A discriminator's may carry FadedFlag, as its
  // samples came.
  void Replay(const std::vector<std::uint16_t>& hz) { replay_.insert(replay_.end(), hz.begin(), hz.end()); }
  // The input has ended: no more samples will come. Every loop over samples
  // looks at this, since NextSample then returns 0 at once.
  bool InputEnded() const { return ended_ && replay_.empty(); }

  // The audio side of the input, if it has one.
  edges::AudioInput* Audio() const { return source_ ? source_->Audio() : nullptr; }

  // From now on, a source that takes in more than `seconds` of input
  // without bringing a sample (the radio has gone quiet) ends the input
  // as if it were over, with SignalLost set; 0 waits for ever, as the
  // desktop does. The next StartSampling waits for ever again.
  void EndOnLostSignal(double seconds) { lostAfter_ = seconds; }
  bool SignalLost() const { return lost_; }
  // Where in the source's input the sample about to be taken lies, in
  // seconds: the source's position less the samples still in the ring. (A
  // count of samples taken would leave out a silence, which brings none.)
  double InputPosition() const;

  // Called while the consumer waits for samples, after each pull of the
  // source; `starved` when that pull brought none (a live signal that has
  // stopped). Returning false gives the wait up: the input then counts as
  // ended until the next StartSampling. This is how a screen keeps the
  // display alive and lets the user leave while no signal comes.
  using WaitHook = std::function<bool(bool starved)>;
  void SetWaitHook(WaitHook hook) { waitHook_ = std::move(hook); }

  // For the next StartSampling (that run only), an audio input measures
  // the tone with the discriminator (tuned so) instead of timing the
  // squarer's edges, and the ring holds hertz; otherwise, and with nullopt,
  // the edges, as the desktop receives. An input without audio (the serial
  // interface) always gives edges.
  void UseDiscriminator(const std::optional<edges::DiscriminatorTuning>& tuning) { discriminate_ = tuning; }
  // The samples of this run come from the discriminator.
  bool Discriminating() const { return hzInRing_; }
  // From the next StartSampling on, an audio input's steady carriers are
  // taken out of its audio (see CarrierCanceller); the desktop hears the
  // audio as it comes. The carriers taken out since the last start.
  void CancelCarriers(bool on) { cancelCarriers_ = on; }
  std::vector<double> CarriersRemoved() const { return canceller_.Removed(); }

  // A sample in hertz: an interval converted, or the discriminator's
  // frequency as it is.
  std::uint16_t HzOfSample(std::uint16_t sample) const {
    if (hzInRing_) return static_cast<std::uint16_t>(sample & ~FadedFlag);
    // Below 19 counts the quotient would not fit 16 bits.
    return sample >= 19 ? static_cast<std::uint16_t>(frequencyNumerator_ / sample) : std::uint16_t{0};
  }
  // The same, and the tone correlator takes it.
  std::uint16_t Convert(std::uint16_t sample) {
    const std::uint16_t hz = HzOfSample(sample);
    tone_.Update(hz);
    return hz;
  }

  // Arms the tone correlator for a tone of `hz` at this run's line rate.
  void ArmToneDetector(double hz) { tone_.Set(hz, lineRate_); }
  // The tone it was armed for.
  double ToneHz() const { return tone_.Hz(); }
  // The tone correlator's sums back to 0, as at the start of a line.
  void ClearToneSums() { tone_.ClearSums(); }
  // At a line's end, the sums then cleared and the phase jumped: either
  // reference's sum passed the threshold (the start tone's test), or the
  // tone filled the line (the stop tone's).
  bool LineToneKeyed() { return tone_.LineToneKeyed(); }
  bool LineToneHeard() { return tone_.LineToneHeard(); }

  // The black and white levels of the picture: the phasing detector's
  // threshold and the tone's swing lie midway between them.
  void SetLevels(std::uint16_t a, std::uint16_t b) {
    phasing_.SetMidLevel(a, b);
    tone_.SetSwingLevel(phasing_.MidLevel());
  }
  std::uint16_t MidLevel() const { return phasing_.MidLevel(); }
  // True on the sample that starts a phasing pulse.
  bool PhasingPulse(std::uint16_t hz) { return phasing_.Detect(hz); }

  // Of this run: its line rate (truncated to a byte), its samples a line
  // (those NextSample gives, or NextFineSample on fine lines), the largest
  // row the calibration screen may draw on, and the calibration's
  // resolution marker.
  std::uint8_t LineRate() const { return lineRate_; }
  std::uint16_t LineSamples() const { return fineLines_ ? static_cast<std::uint16_t>(maxX_ + 1) : SamplesPerLine; }
  std::uint16_t MaxY() const { return maxY_; }
  std::uint16_t ResolutionMarkerHz() const { return resolutionMarkerHz_; }

 private:
  friend struct SamplingProbe;  // the tests' view of the parts

  std::uint16_t NextCoarseSample();
  std::uint16_t Replayed() {
    const std::uint16_t sample = replay_.front();
    replay_.pop_front();
    faded_ = hzInRing_ && (sample & FadedFlag) != 0;
    const auto hz = static_cast<std::uint16_t>(hzInRing_ ? sample & ~FadedFlag : sample);
    if (tap_) tap_(hz);
    return hz;
  }

  std::unique_ptr<edges::EdgeSource> source_;
  // The fine sample that starts the 640th of a line `coarse`.
  std::uint64_t FineStartOf(std::uint64_t coarse) const { return coarse * (maxX_ + 1u) / SamplesPerLine; }

  SampleRing ring_;
  EdgeResampler resampler_{ring_};
  ToneCorrelator tone_;
  PhasingDetector phasing_;

  // The samples taken (the fine ones of a run with fine lines).
  std::uint64_t taken_ = 0;
  // Copies kept at the start of sampling.
  std::uint8_t lineRate_ = 0;
  std::uint16_t maxX_ = 0;
  std::uint16_t maxY_ = 0;
  std::uint8_t edgeMask_ = WholePeriodMask;
  std::uint32_t frequencyNumerator_ = 1190000;
  std::uint16_t resolutionMarkerHz_ = 0;
  SamplePeriodParts period_{0, 0};

  // Of a run with fine lines: the 640ths of a line completed, the fine
  // sample that starts the next one, and the sum of the fine samples of
  // the one under way.
  std::uint64_t coarseTaken_ = 0;
  std::uint64_t nextCoarse_ = 0;
  std::uint32_t coarseSum_ = 0;
  std::uint16_t coarseHz_ = 0;  // the last 640th's mean
  double periodCounts_ = 0.0;  // the settings' sample period, unrounded
  double ppm_ = 0.0;            // the clock error it is corrected by
  std::function<void(std::uint16_t)> tap_;
  std::deque<std::uint16_t> replay_;
  WaitHook waitHook_;
  bool running_ = false;
  bool ended_ = false;
  bool lost_ = false;
  std::optional<edges::DiscriminatorTuning> discriminate_;
  bool hzInRing_ = false;
  bool faded_ = false;
  bool fineLines_ = false;
  bool cancelCarriers_ = false;
  CarrierCanceller canceller_;
  double lostAfter_ = 0.0;
};

}  // namespace lumis
