// The names of a station's pictures.
#include <gtest/gtest.h>

#include "station/ChartName.h"

namespace lumis::station {
namespace {

constexpr UtcSeconds Monday0230 = 1799029800;  // 2027-01-04 02:30 UTC

TEST(ChartName, SlotPicturesAreNamedByBroadcastStationAndChart) {
  EXPECT_EQ(SlotStamp(Monday0230, "NMF", "Surface analysis"), "20270104T0230Z_NMF_Surface-analysis");
  // Seconds are cut off, not rounded: 59 seconds past the minute still stamps 0230.
  EXPECT_EQ(SlotStamp(Monday0230 + 59, "DDK", "Wind/wave 24h"), "20270104T0230Z_DDK_Wind-wave-24h");
  // A loose stamp keeps the seconds and has no station or chart: 02:30 plus 307 s is 02:35:07.
  EXPECT_EQ(LooseStamp(Monday0230 + 5 * 60 + 7), "20270104T023507Z");
  EXPECT_EQ(DayFolder(Monday0230), "2027-01-04");
}

TEST(ChartName, NoTitleReachesAnotherFolder) {
  struct Case {
    const char* Title;
    const char* Part;
  };
  // Dots survive, so a leading .. stays in the name, but with the slashes turned into hyphens it
  // can't act as a path step.
  const Case cases[] = {{"../../etc/passwd", "..-..-etc-passwd"},
                        {"a\\b:c*d?e\"f<g>h|i", "a-b-c-d-e-f-g-h-i"},
                        {"Sea-ice_v2.1", "Sea-ice_v2.1"},
                        {"Wärme", "W--rme"},  // each byte of a UTF-8 letter
                        {"tab\there\nnewline", "tab-here-newline"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(NamePart(c.Title), c.Part) << c.Title;
  // The station's part is cleaned as well as the chart's.
  EXPECT_EQ(SlotStamp(Monday0230, "N/M", "x/y").find('/'), std::string::npos);
}

}  // namespace
}  // namespace lumis::station
