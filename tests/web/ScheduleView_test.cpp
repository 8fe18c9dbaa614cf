/*
 * Checks how a schedule file becomes the list of coming broadcasts, and how the wait for one is
 * put into words. ScheduleView is given the file's path once and the current time with each call
 * of Coming, so the tests choose the moment themselves. The file is changed between calls to show
 * that the view follows it without being made anew.
 */
#include "web/ScheduleView.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/WebFixtures.h"
#include "web/GalleryPage.h"

namespace lumis::web {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// 2027-01-04 00:00 UTC.
constexpr station::UtcSeconds Day = 1799020800;

// The lines are times of day without a date. Asking for three at 09:59 takes the two that remain
// today and then goes over midnight to 02:30.
TEST(ScheduleView, TheNextBroadcastsWithTheOpenOneFirst) {
  TempDir dir;
  const fs::path file = fs::path(dir.Dir()) / "nmf.txt";
  testing::WriteText(file,
                     "# a station\n"
                     "0230  8682.0  120/576  NMF  Surface analysis\n"
                     "1000  12750.0  120/576  NMF  Sea state\n"
                     "2300  6340.5  60/288  DDK  Wind waves\n");
  ScheduleView view(file.string(), station::SlotTimes{2, 30});
  // 09:59:00: the 10:00 slot is open (it opened at 09:58).
  const nlohmann::json coming = view.Coming(Day + 9 * 3600 + 59 * 60, 3);
  ASSERT_EQ(coming.size(), 3u);
  EXPECT_EQ(coming[0], nlohmann::json::parse(R"({"utc": "2027-01-04T10:00:00Z", "in_seconds": 60, "open": true,
      "station": "NMF", "chart": "Sea state", "carrier_khz": 12750.0, "lpm": 120, "ioc": 576})"));
  EXPECT_EQ(coming[1]["utc"], "2027-01-04T23:00:00Z");
  // From 09:59 to 23:00 is 13 hours and one minute, 46860 seconds.
  EXPECT_EQ(coming[1]["in_seconds"], 13 * 3600 + 60);
  EXPECT_EQ(coming[1]["open"], false);
  EXPECT_EQ(coming[1]["lpm"], 60);
  EXPECT_EQ(coming[2]["utc"], "2027-01-05T02:30:00Z");  // the next day's first

  // Edited, it is read again; broken, it shows nothing.
  testing::WriteText(file, "1100  12750.0  120/576  NMF  Ice\n");
  // The written time is set by hand, so that it differs from the one before however quickly the
  // edits follow each other.
  testing::SetWritten(file, 2000000000);
  EXPECT_EQ(view.Coming(Day + 9 * 3600, 3)[0]["chart"], "Ice");
  testing::WriteText(file, "1100  not a carrier\n");
  testing::SetWritten(file, 2000000100);
  // A broken file must not leave the last good schedule standing: Ice is gone too.
  EXPECT_TRUE(view.Coming(Day + 9 * 3600, 3).empty());
  fs::remove(file);
  EXPECT_TRUE(view.Coming(Day + 9 * 3600, 3).empty());
}

// An open slot is on the air whatever the seconds say. Under a minute the seconds are shown; from
// there on minutes are rounded up, so 61 s reads as 2 min and the text does not promise too early
// a start.
TEST(Countdown, SaysHowLongInWords) {
  EXPECT_EQ(CountdownText(0, false), "on the air");
  EXPECT_EQ(CountdownText(500, true), "on the air");
  EXPECT_EQ(CountdownText(45, false), "in 45 s");
  EXPECT_EQ(CountdownText(60, false), "in 1 min");
  EXPECT_EQ(CountdownText(61, false), "in 2 min");
  EXPECT_EQ(CountdownText(3600, false), "in 1 h 00 min");
  EXPECT_EQ(CountdownText(3 * 3600 + 5 * 60, false), "in 3 h 05 min");
}

}  // namespace
}  // namespace lumis::web
