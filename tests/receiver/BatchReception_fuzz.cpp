// Any settings record and any signal through a whole batch reception:
// whatever the settings file holds and whatever the radio sends, the
// reception ends with an outcome, inside its buffers and without undefined
// arithmetic. The first 164 bytes are the settings record, every further
// byte the tone of 20 ms of signal (0 silence, else 12 Hz a step).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "display/GraphicsLayer.h"
#include "platform/edges/SyntheticSource.h"
#include "platform/headless/HeadlessFrontend.h"
#include "platform/host/Clock.h"
#include "receiver/BatchReception.h"
#include "shell/ProgramState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string name = "/tmp/lumis-fuzz-batch-" + std::to_string(::getpid());
  constexpr double Segment = 0.02;
  lumis::ProgramState state;
  const std::size_t settings = std::min(size, lumis::SettingsRecord::Size);
  std::copy_n(data, settings, state.Settings.Bytes().begin());
  const std::vector<std::uint8_t> tones(data + settings, data + size);
  const double seconds = static_cast<double>(tones.size()) * Segment;
  state.Sampling.SetSource(std::make_unique<lumis::edges::SyntheticSource>(
      [tones](double t) {
        const auto at = static_cast<std::size_t>(t / Segment);
        return at < tones.size() ? 12.0 * tones[at] : 0.0;
      },
      seconds > 0 ? seconds : Segment));
  lumis::frontend::HeadlessFrontend screenless;
  lumis::frontend::Machine machine(screenless);
  lumis::GraphicsLayer layer(machine, state.Display);
  layer.RegisterDisplayDriver();
  lumis::BatchRequest request;
  request.Format = lumis::FormatFig;
  request.FileName = name + ".FIG";
  const lumis::host::SystemClock clock;
  (void)lumis::ReceiveRecording(state.Reception(), machine, layer, clock, request);
  std::remove((name + ".FIG").c_str());
  return 0;
}
