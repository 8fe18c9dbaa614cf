// A signal that stops never holds a capture: Esc leaves it while no
// samples come, and so does a closed window.
#include <gtest/gtest.h>


#include "receiver/CaptureSession.h"
#include "receiver/support/CaptureRig.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::CaptureRig;
using testing::IntervalSource;

// A steady tone for `edges` edges (about half a line each 640), then none.
std::unique_ptr<edges::EdgeSource> StopsAfter(std::uint64_t edges) {
  return std::make_unique<IntervalSource>([edges](std::uint64_t n) -> std::uint16_t { return n < edges ? 233 : 0; });
}

TEST(CaptureStoppedSignal, EscInTheLineLoopAbortsWhileNoSamplesCome) {
  CaptureRig rig;
  rig.Receive(StopsAfter(20 * 1280 + 100));  // twenty lines and a bit
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  ASSERT_TRUE(s.Begin());
  for (int n = 0; n < 20; ++n) ASSERT_TRUE(s.NextLine());
  rig.frontend.AddScript("Idle:20 Esc");
  EXPECT_FALSE(s.NextLine());
  EXPECT_EQ(s.End(), CaptureResult::Aborted);
  EXPECT_EQ(rig.display.ImageLines, 16);  // the line cut short counts
  EXPECT_LT(rig.Sampling().Taken(), 21u * 640);
  EXPECT_FALSE(rig.machine.Keys.Hooked());
}

TEST(CaptureStoppedSignal, EscInEitherWaitAborts) {
  // Nothing at all in the start wait; a start tone that stops in the
  // phasing wait.
  for (const double seconds : {0.0, 3.0}) {
    testing::TempDir dir;
    CaptureRig rig("Idle:100 Esc");
    rig.Params().StartToneOn = 1;
    rig.Params().StartToneHz = 300;
    rig.Params().PhasingOn = 1;
    FaxSignal signal;
    signal.LinesPerMinute = 240;
    signal.StartSeconds = seconds;
    signal.PhasingLines = 0;
    signal.StopSeconds = signal.TailSeconds = 0;
    GreyPicture none;
    auto recording = testing::GeneratedRecording(signal, none, dir.File("start.wav"));
    ASSERT_NE(recording, nullptr);
    rig.Receive(std::make_unique<testing::StallsAtEnd>(std::move(recording)));
    CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
    EXPECT_FALSE(s.Begin()) << seconds;
    EXPECT_EQ(s.End(), CaptureResult::Aborted) << seconds;
    const bool phasing = seconds > 0;
    EXPECT_TRUE(rig.BarShows(phasing ? "Waiting for the phasing signal : ~Esc~ to Abort, ~CR~ to Skip."
                                     : "Waiting for the start signal : ~Esc~ to Abort, ~CR~ to Skip."))
        << seconds;
    // The Esc was used up.
    EXPECT_FALSE(rig.machine.Keys.CharWaiting());
  }
}

TEST(CaptureStoppedSignal, OtherKeysDoNotLeaveTheWait) {
  // "X" while stalled changes nothing; only the Esc after it ends the wait.
  CaptureRig rig("Idle:5 X Idle:30 Esc");
  rig.Params().StartToneOn = 1;
  rig.Receive(StopsAfter(0));
  std::int16_t pan = 0;
  EXPECT_EQ(CaptureImage(rig.params, rig.sampling, rig.layer, rig.machine, 0.75, pan), CaptureResult::Aborted);
  EXPECT_TRUE(rig.frontend.ScriptDone());
}

TEST(CaptureStoppedSignal, AClosedWindowEndsTheCaptureAsEscWould) {
  for (const std::uint8_t startTone : {0, 1}) {
    CaptureRig rig("Idle:10 Close");
    rig.Params().StartToneOn = startTone;
    rig.Receive(StopsAfter(5 * 1280));
    std::int16_t pan = 0;
    EXPECT_EQ(CaptureImage(rig.params, rig.sampling, rig.layer, rig.machine, 0.75, pan), CaptureResult::Aborted) << int{startTone};
  }
  // And while the signal still comes.
  CaptureRig rig("Idle:10 Close");
  rig.Receive(testing::SteadyEdges());
  std::int16_t pan = 0;
  EXPECT_EQ(CaptureImage(rig.params, rig.sampling, rig.layer, rig.machine, 0.75, pan), CaptureResult::Aborted);
  EXPECT_LT(rig.display.ImageLines, 20);
}

}  // namespace
}  // namespace lumis
