// Free show: pictures one after another, each left on the screen until
// the next start tone, and saved as FIG when the user asks.
#include "core/UpperCaseKey.h"
#include "receiver/CaptureSession.h"
#include "receiver/ImageOperations.h"
#include "receiver/ProgressTitle.h"
#include "receiver/SampleWaitWatch.h"
#include "signal/AudioTuning.h"
#include "signal/ToneWait.h"

namespace lumis {

std::uint8_t ImageOperations::AfterTheLastPicture() {
  layer_.DrawStatusBar(0, 0, FreeShowEndedText);
  for (;;) {
    // A closed window reads as Esc.
    const std::uint8_t key = UpperCaseKey(layer_.ReadKeyCode());
    if (key == 'S' || key == KeyCode::Esc) return key;
  }
}

OperationResult ImageOperations::FreeShowOperation() {
  return Receiving([this] {
    const DisplayState& d = layer_.Display();
    const ReceiverParams& params = state_.Receiver;
    ReceiverSampling& sampling = state_.Sampling;
        layer_.SetSplitLine(d.SplitLine);
    layer_.SetViewOrigin(d.ImageLeft, d.ImageTop);

    OperationResult result = 0;
    bool ended = false;
    while (!ended && result == 0) {
      std::int16_t panOffset = 0;
      if (!Capture(panOffset, AutoSaveFormat(), result)) break;
      if (result != 0) break;
      layer_.DrawStatusBar(0, 0, FreeShowWaitText);
      console_.SetTitle(NextPictureTitle);

      StartCaptureSampling(sampling, params, layer_, SquarerTuningFor(params));
      std::uint8_t key = 0;
      bool stalled = false;
      {
        // While the signal has stopped no line ends: Esc and S are then
        // heard as the wait for samples goes on.
        std::uint8_t typed = 0;
        SampleWaitWatch watch(sampling, console_, [&] {
          while (typed == 0 && watch.CharWaiting()) {
            const std::uint8_t c = watch.TakeChar();
            if (c == 0 && watch.CharWaiting()) watch.TakeChar();  // an extended key's scan code
            if (c == 'S' || c == 's') typed = 'S';
          }
          return typed != 0;
        });
        sampling.ArmToneDetector(params.StartToneHz);
        const auto readKey = [&]() -> int {
          console_.Pump();
          if (typed != 0) return typed;
          if (console_.Closed() || watch.Abandoned()) return KeyCode::Esc;
          return watch.CharWaiting() ? watch.TakeChar() : -1;
        };
        // A plain start tone starts the next picture too, when start tones
        // are listened for at all.
        key = params.StartToneOn ? WaitForTone(sampling, {KeyCode::Esc, 'S'}, readKey, PlainStartTones)
                                 : WaitForTone(sampling, {KeyCode::Esc, 'S'}, readKey);
        stalled = watch.Abandoned();
      }
      // A recording that has ended brings no further picture.
      ended = key == KeyCode::Esc || (sampling.InputEnded() && !stalled);
      sampling.StopSampling();
      // The last picture of a recording would otherwise vanish before it
      // was seen (at once when the recording is read fast): it stays until
      // the user saves it or leaves.
      if (ended && key != KeyCode::Esc && d.ImageLines > d.ImageTop) key = AfterTheLastPicture();
      // Saved as FIG whatever the setting says.
      if (key == 'S') result = SaveReceived(FormatFig, panOffset);
      layer_.ClearDevice();
    }
    return result;
  });
}

}  // namespace lumis
