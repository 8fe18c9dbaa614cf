// Any settings record and any signal through a whole batch reception,
// picture after picture as decode --all and receive take them: whatever
// the settings file holds and whatever the radio sends, each reception
// ends with an outcome, inside its buffers and without undefined
// arithmetic. The first 164 bytes are the settings record, each further
// byte (up to 300, 6 s) the tone of 20 ms of signal (0 silence, else
// 12 Hz a step).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "display/GraphicsLayer.h"
#include "platform/headless/HeadlessFrontend.h"
#include "platform/host/Clock.h"
#include "receiver/BatchReception.h"
#include "support/FuzzSettings.h"
#include "support/SegmentSource.h"
#include "shell/ProgramState.h"

namespace {

constexpr double Segment = 0.02;
constexpr std::size_t MostSegments = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string name = "/tmp/lumis-fuzz-batch-" + std::to_string(::getpid());
  lumis::ProgramState state;
  const std::size_t settings = std::min(size, lumis::SettingsRecord::Size);
  std::copy_n(data, settings, state.Settings.Bytes().begin());
  lumis::testing::FoldClock(state.Settings);
  std::vector<double> tones;
  for (std::size_t i = settings; i < size && tones.size() < MostSegments; ++i) tones.push_back(12.0 * data[i]);
  if (tones.empty()) tones.push_back(0.0);
  state.Sampling.SetSource(std::make_unique<lumis::testing::SegmentSource>(std::move(tones), Segment));
  lumis::frontend::HeadlessFrontend screenless;
  lumis::frontend::Machine machine(screenless);
  lumis::GraphicsLayer layer(machine, state.Display);
  layer.RegisterDisplayDriver();
  lumis::BatchRequest request;
  request.Format = lumis::FormatFig;
  request.FileName = name + ".FIG";
  const lumis::host::SystemClock clock;
  lumis::BatchReceiver receiver(state.Reception(), machine, layer, clock);
  if (receiver.Begin(request, true) == lumis::BatchOutcome::Saved) {
    for (;;) {
      const lumis::BatchResult result = receiver.Next(request);
      if (result.Outcome == lumis::BatchOutcome::NoPicture || result.End == lumis::PictureEnd::InputEnded) break;
    }
  }
  std::remove((name + ".FIG").c_str());
  return 0;
}
