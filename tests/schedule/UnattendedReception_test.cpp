// A whole unattended run: two entries a minute apart, Wait images from the
// Program menu, and a recording of two transmissions as the receiver; the
// clock moves a second with every idle round of the desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "display/GraphicsLayer.h"
#include "platform/edges/RecordingSource.h"
#include "platform/headless/HeadlessFrontend.h"
#include "platform/machine/Machine.h"
#include "schedule/support/WaitDesk.h"
#include "support/WedgePictures.h"

namespace lumis {
namespace {

using testing::Entry;
using testing::ReadBack;
using testing::ReadPicture;
using testing::Wedge;
using testing::WedgeError;

// Pictures are saved in the current directory: the test's own while it
// runs.
struct InDirectory {
  explicit InDirectory(const std::string& dir) { std::filesystem::current_path(dir); }
  ~InDirectory() { std::filesystem::current_path(home); }
  std::filesystem::path home = std::filesystem::current_path();
};

TEST(UnattendedReception, TwoEntriesAMinuteApartAreBothReceivedAndSavedUnderTheirTimeStamps) {
  testing::WaitDesk d;
  const InDirectory here(d.dir.Dir());
  testing::TempDir& dir = d.dir;

  // The transmitter: start tone, phasing, picture and stop tone, twice.
  const std::string file = dir.File("signal.wav");
  ASSERT_TRUE(testing::WriteRecording(file, testing::WholeTransmission(), {Wedge(100), Wedge(100, true)}));
  auto recording = std::make_unique<edges::RecordingSource>(file, edges::Pacing::Fast);
  ASSERT_TRUE(recording->Open());

  frontend::HeadlessFrontend headless;
  frontend::Machine machine{headless};
  GraphicsLayer layer{machine, d.state.Display};
  layer.RegisterDisplayDriver();
  layer.DetectAdapter();
  const ImageScreens screens{machine, layer};
  testing::ReceiveWholeTransmissions(d.state.Settings);
  d.state.Sampling.SetSource(std::move(recording));

  d.clock.Set(2026, 12, 31, 23, 58, 30);
  d.state.Schedule.Insert(Entry(2026, 12, 31, 23, 59));
  d.state.Schedule.Insert(Entry(2027, 1, 1, 0, 0));
  std::string desktop;
  d.terminal.Key(tui::AltKeyOf('p')).Type("w");
  d.Seconds(150);
  d.terminal.Then(d.Keep(desktop));
  d.app = std::make_unique<ReceiverApplication>(d.terminal, d.state, d.clock, &screens);
  d.app->Run();
  d.app.reset();

  // Each reception started nine seconds before its minute, and its picture
  // is named after the minute it was saved in.
  const ReadBack first = ReadPicture(FormatFig, dir.File("31122358.FIG"));
  const ReadBack second = ReadPicture(FormatFig, dir.File("31122359.FIG"));
  ASSERT_EQ(first.Result, ResultOk);
  ASSERT_EQ(second.Result, ResultOk);
  EXPECT_LE(WedgeError(first, false), 0.5);
  EXPECT_LE(WedgeError(second, true), 0.5);
  EXPECT_EQ(d.state.LastSavedName, dir.File("31122359.FIG"));
  EXPECT_TRUE(d.state.Schedule.Empty());
  // Back on the desktop without a message.
  EXPECT_FALSE(testing::Has(desktop, "Waiting")) << desktop;
  EXPECT_FALSE(testing::Has(desktop, "\xC9")) << desktop;  // no box's corner
}

}  // namespace
}  // namespace lumis
