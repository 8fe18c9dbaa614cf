// A station's audio out of IQ samples: the upper sideband above its carrier,
// demodulated as it is read, for the receiver as any other recording.
#pragma once

#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "platform/edges/AudioReader.h"
#include "platform/edges/IqReader.h"
#include "sdr/SignalLog.h"
#include "signal/SidebandDemodulator.h"

namespace lumis::sdr {

class DemodulatedAudio final : public edges::AudioReader {
 public:
  // The demodulator's measures of the signal go into `log` when one is
  // given.
  DemodulatedAudio(std::unique_ptr<edges::IqInput> input, const SidebandPlan& plan,
                   std::shared_ptr<SignalLog> log = nullptr);

  bool Open() override;
  int Rate() const override { return demodulator_.Plan().AudioRate; }
  std::ptrdiff_t Read(float* mono, std::size_t frames) override;
  bool CanRewind() const override { return input_->CanRewind(); }
  bool Rewind() override;

 private:
  std::unique_ptr<edges::IqInput> input_;
  SidebandDemodulator demodulator_;
  std::vector<std::complex<float>> iq_;
  std::shared_ptr<SignalLog> log_;
  std::vector<SidebandMeasure> measures_;
};

// The demodulation the inputs are opened with (edges::OpenEdgeSource): the
// station `offsetHz` above (or below) the input's centre. Null with `error`
// set when the rate or the carrier is impossible.
std::unique_ptr<edges::AudioReader> Demodulate(std::unique_ptr<edges::IqInput> input, double offsetHz,
                                               std::string& error);

}  // namespace lumis::sdr
