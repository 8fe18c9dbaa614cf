// lumis generate's IQ outputs: the transmission of each station as the
// upper sideband above its carrier in one stream of IQ samples, as a SigMF
// recording (samples and metadata) or raw samples.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/edges/IqFormat.h"
#include "transmitter/ChannelSimulator.h"
#include "transmitter/FaxGenerator.h"

namespace lumis::cli {

// What an IQ output asks for.
struct IqRequest {
  long long Rate = 250000;
  std::vector<double> Offsets;  // each station's carrier from the centre
  std::optional<double> CentreHz;
  std::optional<edges::IqFormat> Format;  // of a SigMF recording
};

// The samples' format when OUT is an IQ output (a SigMF name, or one
// ending in .cu8, .cs16 or .cf32); none otherwise.
std::optional<edges::IqFormat> IqOutputFormat(const std::string& out, const IqRequest& request);

// The stations' transmissions (`signal` with each picture in turn, or the
// one picture on every carrier) into the IQ output `out`, each through a
// channel of `channel`'s kind of its own (its fading independent of the
// others'), the noise the band's: the exit code, after a message when it
// failed.
int GenerateIq(const FaxSignal& signal, const ChannelSettings& channel, const std::vector<GreyPicture>& pictures,
               const IqRequest& request, edges::IqFormat format, const std::string& out);

}  // namespace lumis::cli
