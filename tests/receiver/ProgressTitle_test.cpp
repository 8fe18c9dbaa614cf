// The window's title while a picture comes in: what the receiver waits for,
// then the rows drawn and the time the lines took, and the title of the
// desktop again afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "receiver/CaptureSession.h"
#include "receiver/ProgressTitle.h"
#include "receiver/support/CaptureRig.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::CaptureRig;

TEST(ProgressTitle, RowsAndTheTimeOfTheLinesAtTheLineRate) {
  struct Case {
    bool Ended;
    std::uint32_t Rows, Lines;
    std::uint16_t Lpm;
    const char* Title;
  };
  // 312 lines at 120 a minute take 156 s; 7201 lines at 60 a minute 2 h
  // and 1 s; half a second shows as 0:00.
  const Case cases[] = {
      {false, 312, 312, 120, "LUMIS — receiving, 312 rows, 2:36"},
      {true, 130, 312, 120, "LUMIS — received, 130 rows, 2:36"},
      {false, 1, 2, 240, "LUMIS — receiving, 1 row, 0:00"},
      {false, 0, 0, 240, "LUMIS — receiving, 0 rows, 0:00"},
      {false, 600, 14399, 240, "LUMIS — receiving, 600 rows, 59:59"},
      {true, 790, 7201, 60, "LUMIS — received, 790 rows, 2:00:01"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReceivingTitle(c.Ended, c.Rows, c.Lines, c.Lpm), c.Title) << c.Title;
}

// Rows and time as the title reads them: "LUMIS — receiving, R rows, M:SS".
struct ShownProgress {
  bool Ended = false;
  int Rows = -1, Seconds = -1;
};

ShownProgress Parse(const std::string& title) {
  ShownProgress p;
  int minutes = 0, seconds = 0, rows = 0;
  char state[16] = {};
  if (std::sscanf(title.c_str(), "LUMIS — %15[a-z], %d row%*[s], %d:%d", state, &rows, &minutes, &seconds) == 4 ||
      std::sscanf(title.c_str(), "LUMIS — %15[a-z], %d row, %d:%d", state, &rows, &minutes, &seconds) == 4) {
    p.Ended = std::string(state) == "received";
    p.Rows = rows;
    p.Seconds = minutes * 60 + seconds;
  }
  return p;
}

TEST(ProgressTitle, ACaptureSaysWhatItWaitsForThenCountsRowsAndTime) {
  testing::TempDir dir;
  CaptureRig rig;
  rig.frontend.KeepPresents(true);
  ReceiverParams& p = rig.Params();
  testing::AwaitStartPhasingAndStop(p);
  FaxSignal signal;
  signal.LinesPerMinute = 240;
  signal.SnrDb = 30;
  // 160 lines of grey at 240 lines a minute: 40 s of picture.
  GreyPicture picture;
  picture.Width = 64;
  picture.Height = 160;
  picture.Grey.assign(64 * 160, 0.5f);
  auto source = testing::GeneratedRecording(signal, picture, dir.File("signal.wav"));
  ASSERT_NE(source, nullptr);
  rig.Receive(std::move(source));
  CaptureSession s(rig.params, rig.sampling, rig.layer, rig.machine, 0.75);
  s.Run();
  ASSERT_TRUE(s.State().StopToneEnded);

  const std::vector<std::string>& titles = rig.frontend.Titles();
  ASSERT_GE(titles.size(), 4u);
  EXPECT_EQ(titles[0], "LUMIS — waiting for the start tone");
  EXPECT_EQ(titles[1], "LUMIS — waiting for the phasing signal");
  // Then the picture grows: rows and seconds never go back while it comes.
  ShownProgress last;
  for (std::size_t i = 2; i + 1 < titles.size(); ++i) {
    const ShownProgress now = Parse(titles[i]);
    ASSERT_GE(now.Rows, 0) << titles[i];
    EXPECT_FALSE(now.Ended) << titles[i];
    EXPECT_GE(now.Rows, last.Rows) << titles[i];
    EXPECT_GE(now.Seconds, last.Seconds) << titles[i];
    last = now;
  }
  // The end: the rows on the surface (the stop tone's lines taken back),
  // and the picture's 160 lines took 40 s (a line or two either side where
  // the phasing and the stop tone place its ends).
  const ShownProgress end = Parse(titles.back());
  EXPECT_TRUE(end.Ended) << titles.back();
  EXPECT_EQ(end.Rows, rig.display.ImageLines);
  EXPECT_LE(end.Rows, last.Rows);
  EXPECT_NEAR(end.Seconds, 40, 1);
  EXPECT_EQ(rig.frontend.Title(), titles.back());
}

}  // namespace
}  // namespace lumis
