// Any settings record through ApplySettings and a short capture: a
// settings file of any length and content (a short one replaces the
// leading bytes of the defaults, as loading does) gives working values
// that receive a short transmission without a crash, a hang or undefined
// arithmetic, and leave a picture inside the surface.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/GraphicsLayer.h"
#include "platform/headless/HeadlessFrontend.h"
#include "receiver/CaptureSession.h"
#include "receiver/ImageOperations.h"
#include "shell/ProgramState.h"
#include "signal/ReceiverParams.h"
#include "support/FuzzSettings.h"
#include "support/SegmentSource.h"

namespace {

// A short transmission at 240 lines a minute, one frequency for each
// sample's time (1/2560 s): a start signal keyed 300 times a second for
// two lines, four phasing lines (a white pulse on black), four lines of a
// grey wedge and a stop signal keyed 450 times a second for three lines,
// on black 1500 Hz and white 2300 Hz.
const std::vector<double>& Transmission() {
  static const std::vector<double> hz = [] {
    constexpr double Step = 1.0 / 2560, Line = 0.25, Black = 1500, White = 2300;
    const auto level = [&](double grey) { return Black + (White - Black) * grey; };
    const auto keyed = [&](double t, double rate) { return std::fmod(t * rate, 1.0) < 0.5 ? White : Black; };
    std::vector<double> out;
    for (double t = 0; t < 3.5; t += Step) {
      const double line = std::fmod(t, Line) / Line;
      if (t < 0.5) out.push_back(keyed(t, 300));
      else if (t < 1.5) out.push_back(line < 0.05 ? White : Black);
      else if (t < 2.5) out.push_back(level(std::floor(line * 16) / 15));
      else if (t < 3.25) out.push_back(keyed(t, 450));
      else out.push_back(Black);
    }
    return out;
  }();
  return hz;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumis::ProgramState state;
  std::copy_n(data, std::min(size, lumis::SettingsRecord::Size), state.Settings.Bytes().begin());
  lumis::testing::FoldClock(state.Settings);
  state.Sampling.SetSource(std::make_unique<lumis::testing::SegmentSource>(Transmission(), 1.0 / 2560));

  lumis::ApplySettings(state.Receiver, state.Settings);
  lumis::ApplyPictureChoices(state.Pictures, state.Settings);
  if (!state.Sampling.ProbeReceiver(state.Receiver.ComPort)) return 0;
  lumis::frontend::HeadlessFrontend screenless;
  lumis::frontend::Machine machine(screenless);
  lumis::GraphicsLayer layer(machine, state.Display);
  layer.RegisterDisplayDriver();
  if (layer.EnterGraphics(lumis::GraphicsChoicesOf(state.Pictures, state.Settings)) < 0) return 0;
  std::int16_t panOffset = 0;
  (void)lumis::CaptureImage(state.Receiver, state.Sampling, layer, machine, state.Display.ScreenAspect, panOffset);
  if (state.Display.ImageLines > 790 || panOffset < 0 || panOffset > 640) __builtin_trap();
  layer.LeaveGraphics();
  return 0;
}
