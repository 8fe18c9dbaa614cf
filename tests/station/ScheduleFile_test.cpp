// The schedule file: what a station's published schedule looks like once
// copied into it, and every kind of bad line, refused with its number.
#include <gtest/gtest.h>

#include <fstream>

#include "station/ScheduleFile.h"
#include "support/TempDir.h"

namespace lumis::station {
namespace {

// The text mixes what copying brings in: a CRLF ending, tabs, runs of spaces, a comment after a
// chart's name and a last line without a newline.
TEST(ScheduleFile, BroadcastsWithCommentsBlankLinesAndBothTimeForms) {
  const Schedule s = ParseSchedule(
      "# NMF Boston, 8682 kHz\n"
      "\n"
      "0230  8682.0  120/576  NMF  Surface analysis\r\n"
      "\t14:05\t12750\t60/288\tDDK\tSea   ice  chart  # the ice service\n"
      "   # only a comment\n"
      "23:59 4610.5 240/576 GYA Wave/period 24h");
  // The message is evaluated just on failure, so front() is not called on an empty list.
  ASSERT_TRUE(s.Errors.empty()) << s.Errors.front();
  // An ASSERT, since the lines below index the three broadcasts and must not run on a shorter
  // list.
  ASSERT_EQ(s.Broadcasts.size(), 3u);
  const Broadcast& a = s.Broadcasts[0];
  EXPECT_EQ(a.Minute, 2 * 60 + 30);
  EXPECT_DOUBLE_EQ(a.CarrierKhz, 8682.0);
  EXPECT_EQ(a.Lpm, 120);
  EXPECT_EQ(a.Ioc, 576);
  EXPECT_EQ(a.Station, "NMF");
  // The chart is the rest of the line, spaces included, without the carriage return.
  EXPECT_EQ(a.Chart, "Surface analysis");
  // Comment and blank lines count too, so the number is the one an editor shows.
  EXPECT_EQ(a.Line, 3);
  const Broadcast& b = s.Broadcasts[1];
  EXPECT_EQ(b.Minute, 14 * 60 + 5);
  EXPECT_EQ(b.Lpm, 60);
  EXPECT_EQ(b.Ioc, 288);
  // Runs of spaces shrink to one, and the comment is cut off along with the space before it.
  EXPECT_EQ(b.Chart, "Sea ice chart");
  EXPECT_EQ(b.Line, 4);
  EXPECT_EQ(s.Broadcasts[2].Minute, 23 * 60 + 59);
  EXPECT_DOUBLE_EQ(s.Broadcasts[2].CarrierKhz, 4610.5);
  EXPECT_EQ(s.Broadcasts[2].Chart, "Wave/period 24h");
}

struct BadLine {
  const char* Line;
  const char* Says;  // part of the message
};

TEST(ScheduleFile, EachBadLineIsRefusedWithItsNumber) {
  // The first line lacks a chart, the fifth field. The times need two digits for the hour, below
  // 24, and minutes below 60; a carrier is a plain positive decimal, without sign, comma or
  // exponent.
  const BadLine bad[] = {
      {"0230 8682.0 120/576 NMF", "found 4 fields"},
      {"2400 8682.0 120/576 NMF Chart", "bad time '2400'"},
      {"02:60 8682.0 120/576 NMF Chart", "bad time '02:60'"},
      {"2:30 8682.0 120/576 NMF Chart", "bad time '2:30'"},
      {"+230 8682.0 120/576 NMF Chart", "bad time '+230'"},
      {"0230 -8682 120/576 NMF Chart", "bad carrier '-8682'"},
      {"0230 0 120/576 NMF Chart", "bad carrier '0'"},
      {"0230 8682,0 120/576 NMF Chart", "bad carrier '8682,0'"},
      {"0230 1e4 120/576 NMF Chart", "bad carrier '1e4'"},
      {"0230 8682.0 120 NMF Chart", "bad LPM/IOC '120'"},
      {"0230 8682.0 120/ NMF Chart", "bad LPM/IOC '120/'"},
      {"0230 8682.0 130/576 NMF Chart", "unknown line rate 130"},
      {"0230 8682.0 120/352 NMF Chart", "unknown IOC 352"},
  };
  for (const BadLine& b : bad) {
    // The bad line comes third, after a comment and a good broadcast, so its number must count
    // both, and a single error shows that the good line raised none.
    const Schedule s = ParseSchedule(std::string("# header\n1200 8682 120/576 NMF Good\n") + b.Line + "\n");
    ASSERT_EQ(s.Errors.size(), 1u) << b.Line;
    EXPECT_TRUE(s.Errors[0].starts_with("line 3: ")) << s.Errors[0];
    EXPECT_NE(s.Errors[0].find(b.Says), std::string::npos) << s.Errors[0];
  }
}

TEST(ScheduleFile, EveryBadLineIsReportedAndTwoBroadcastsNeverShareAMinute) {
  const Schedule s = ParseSchedule("0230 8682 120/576 NMF A\nnonsense\n02:30 12750 120/576 NMF B\n0300 x 1/1 Y Z\n");
  ASSERT_EQ(s.Errors.size(), 3u);
  EXPECT_TRUE(s.Errors[0].starts_with("line 2: "));
  // 02:30 and 0230 are the same minute despite the two spellings. The later line is refused, and
  // the message names the earlier one.
  EXPECT_EQ(s.Errors[1], "line 3: 0230 is taken by line 1");
  EXPECT_TRUE(s.Errors[2].starts_with("line 4: "));
}

TEST(ScheduleFile, AScheduleWithoutBroadcastsIsRefused) {
  // This error concerns the whole text, so it has no line number.
  EXPECT_EQ(ParseSchedule("# nothing yet\n\n").Errors, std::vector<std::string>{"no broadcast in it"});
  EXPECT_EQ(ParseSchedule("").Errors, std::vector<std::string>{"no broadcast in it"});
}

TEST(ScheduleFile, FilesThatCannotBeReadSayWhy) {
  testing::TempDir dir;
  // A failed read is reported through Errors, like a bad line, with the file's name and the
  // system's reason.
  const Schedule missing = ReadSchedule(dir.File("none.txt"));
  ASSERT_EQ(missing.Errors.size(), 1u);
  EXPECT_NE(missing.Errors[0].find("none.txt"), std::string::npos);
  EXPECT_NE(missing.Errors[0].find("No such file"), std::string::npos) << missing.Errors[0];
  // On Linux a folder can be opened for reading and fails at the first read, so checking the open
  // alone would not catch it.
  const Schedule folder = ReadSchedule(dir.Dir());
  ASSERT_EQ(folder.Errors.size(), 1u);
  EXPECT_NE(folder.Errors[0].find("directory"), std::string::npos) << folder.Errors[0];

  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(dir.File("good.txt")) << "0230 8682 120/576 NMF Surface analysis\n";
  const Schedule good = ReadSchedule(dir.File("good.txt"));
  EXPECT_TRUE(good.Errors.empty());
  EXPECT_EQ(good.Broadcasts.size(), 1u);
}

}  // namespace
}  // namespace lumis::station
