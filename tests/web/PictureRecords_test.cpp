/*
 * Checks the JSON entries that PictureEntries makes from a PictureFolder, one for each picture,
 * and the time texts used in them and in HTTP headers. A picture's record is a JSON file beside
 * it; its fields go into the entry, and the picture's and the thumbnail's URL are added. With no
 * usable record the entry falls back on the file's name and its written time. Each test writes its
 * pictures and records first and then asks for the entries, so nothing carries over from one test
 * to the next.
 */
#include "web/PictureRecords.h"

#include <gtest/gtest.h>

#include <map>

#include "support/TempDir.h"
#include "support/WebFixtures.h"
#include "station/UtcTime.h"
#include "web/WebTime.h"

namespace lumis::web {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A record as the station writes it, every field of it.
constexpr const char* Record = R"({"file": "04011422.PNG", "station": "Hamburg", "chart": "Surface analysis",
  "carrier_khz": 7880.0, "dial_hz": 7878100, "start_utc": "2027-01-04T14:00:00Z", "end_utc": "2027-01-04T14:11:00Z",
  "lpm": 120, "ioc": 576, "width": 1809, "rows": 1100, "end": "stop tone", "start": "tone", "slant_ppm": -1.5,
  "tuning_hz": 12.5, "snr_db": 21.0, "quality": 83, "program": "lumis 1.06", "extra": {"kept": [1, 2]}})";

// The pixels do not matter to these tests; the pictures just have to exist.
const auto Grey = [](std::uint32_t, std::uint32_t) { return std::uint8_t{200}; };

// The whole entry is compared with the parsed record plus two URLs. A field that is dropped,
// renamed or converted fails the test, and so does the loss of a nested one such as extra, which
// nothing here gives a meaning to.
TEST(PictureEntries, PassRecordsThroughWithTheirUrls) {
  TempDir dir;
  const fs::path d = dir.Dir();
  testing::WriteGreyPngFixture(d / "04011422.PNG", 4, 4, Grey);
  testing::WriteText(d / "04011422.json", Record);

  const nlohmann::json entries = PictureEntries(PictureFolder(d));
  ASSERT_EQ(entries.size(), 1u);
  nlohmann::json expected = nlohmann::json::parse(Record);
  expected["url"] = "/pictures/04011422.PNG";
  expected["thumbnail_url"] = "/thumbnails/04011422.PNG";
  EXPECT_EQ(entries[0], expected);
}

// Three ways to have no record: no file, JSON that breaks off, and valid JSON that is an array and
// not an object. Each picture still gets its entry, and one bad record does not spoil the list.
TEST(PictureEntries, NameAndFileTimeWithoutARecord) {
  TempDir dir;
  const fs::path d = dir.Dir();
  testing::WriteGreyPngFixture(d / "chart 1#.png", 4, 4, Grey);
  testing::SetWritten(d / "chart 1#.png", 1798207586);  // 2026-12-25 14:06:26 UTC
  testing::WriteGreyPngFixture(d / "broken.png", 4, 4, Grey);
  testing::WriteText(d / "broken.json", "{\"station\": ");
  testing::SetWritten(d / "broken.png", 951782400);  // 2000-02-29 00:00:00 UTC
  testing::WriteGreyPngFixture(d / "list.png", 4, 4, Grey);
  testing::WriteText(d / "list.json", "[1, 2]");
  // The three times also fix the order of the entries, newest first: 2026, then 2000, then zero,
  // which is a valid time and must not be taken for a missing one.
  testing::SetWritten(d / "list.png", 0);

  const nlohmann::json entries = PictureEntries(PictureFolder(d));
  ASSERT_EQ(entries.size(), 3u);
  // The file field keeps the name as it is on disk, while the URLs encode it: the space becomes
  // %20 and the # becomes %23. Left alone, the # would start a fragment and cut the path short.
  EXPECT_EQ(entries[0], nlohmann::json::parse(R"({"file": "chart 1#.png", "end_utc": "2026-12-25T14:06:26Z",
      "url": "/pictures/chart%201%23.png", "thumbnail_url": "/thumbnails/chart%201%23.png"})"));
  EXPECT_EQ(entries[1]["file"], "broken.png");
  EXPECT_EQ(entries[1]["end_utc"], "2000-02-29T00:00:00Z");
  EXPECT_FALSE(entries[1].contains("station"));
  EXPECT_EQ(entries[2]["end_utc"], "1970-01-01T00:00:00Z");
}

// Only the last extension is replaced: a.b.gif leads to a.b.json, not to a.json. For a.b.gif both
// candidates exist, so the test shows which one is read; for plain.png there is just the longer
// name, which must not serve as a substitute.
TEST(PictureEntries, TheRecordIsThePictureNameWithJsonForItsExtension) {
  TempDir dir;
  const fs::path d = dir.Dir();
  testing::WriteGreyPngFixture(d / "a.b.gif", 4, 4, Grey);  // (not a GIF: the record is all that is read)
  testing::WriteText(d / "a.b.json", R"({"station": "stem"})");
  testing::WriteText(d / "a.b.gif.json", R"({"station": "whole name"})");
  testing::WriteGreyPngFixture(d / "plain.png", 4, 4, Grey);
  testing::WriteText(d / "plain.png.json", R"({"station": "whole name"})");
  std::map<std::string, std::string> station;
  // An entry without a station gives empty text here, which is how the missing record of plain.png
  // shows.
  for (const auto& e : PictureEntries(PictureFolder(d))) station[e.value("file", "")] = e.value("station", "");
  EXPECT_EQ(station["a.b.gif"], "stem");
  EXPECT_EQ(station["plain.png"], "");
}

// The slash between day and name stays a path separator in both URLs and is not encoded. The
// record's own file field has no folder in it, so the URLs have to be built from the picture's
// place in the folder.
TEST(PictureEntries, AStationsDayFolderKeepsItsSlash) {
  TempDir dir;
  const fs::path d = dir.Dir();
  fs::create_directory(d / "2027-01-04");
  testing::WriteGreyPngFixture(d / "2027-01-04" / "20270104T0230Z_NMF_Surface.png", 4, 4, Grey);
  testing::WriteText(d / "2027-01-04" / "20270104T0230Z_NMF_Surface.json",
                     R"({"file": "20270104T0230Z_NMF_Surface.png", "station": "NMF"})");
  const nlohmann::json entries = PictureEntries(PictureFolder(d));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["station"], "NMF");
  EXPECT_EQ(entries[0]["url"], "/pictures/2027-01-04/20270104T0230Z_NMF_Surface.png");
  EXPECT_EQ(entries[0]["thumbnail_url"], "/thumbnails/2027-01-04/20270104T0230Z_NMF_Surface.png");
}

// The record's name is right, but it is a link to a file outside. The picture stays in the list,
// with none of the linked text in its entry.
TEST(PictureEntries, RecordOutsideTheFolderIsNotRead) {
  TempDir outside, dir;
  const fs::path d = dir.Dir();
  testing::WriteGreyPngFixture(d / "a.png", 4, 4, Grey);
  testing::WriteText(fs::path(outside.Dir()) / "a.json", R"({"station": "elsewhere"})");
  fs::create_symlink(fs::path(outside.Dir()) / "a.json", d / "a.json");
  const nlohmann::json entries = PictureEntries(PictureFolder(d));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FALSE(entries[0].contains("station"));
}

TEST(WebTime, WritesUtcMoments) {
  // Expected texts from Python's datetime.
  EXPECT_EQ(station::IsoText(0), "1970-01-01T00:00:00Z");
  // The last second of February 2100, a year without a leap day. The value is also beyond
  // 2147483647, the most that a signed 32-bit count of seconds can hold.
  EXPECT_EQ(station::IsoText(4107542399), "2100-02-28T23:59:59Z");
  EXPECT_EQ(HttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
  EXPECT_EQ(HttpDate(1798207586), "Fri, 25 Dec 2026 14:06:26 GMT");
  // 2000 is divisible by 400 and so has a 29 February, unlike 2100.
  EXPECT_EQ(HttpDate(951782400), "Tue, 29 Feb 2000 00:00:00 GMT");
}

}  // namespace
}  // namespace lumis::web
