// The station's run of a schedule on a clock the test moves: slots opened
// and the rig tuned, pictures named, kept, rejected and recorded, missing
// broadcasts, a rig that stops answering, the clock jumping, the schedule
// read again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "station/Station.h"
#include "support/TempDir.h"

namespace lumis::station {
namespace {

constexpr UtcSeconds Day = 1799020800;  // 2027-01-04 00:00 UTC
// Seconds since 1970 as a double, the type the clock counts in, so fractions of a second fit:
// At(9, 0) is 1799020800 + 32400 = 1799053200.
constexpr double At(int hour, int minute, int second = 0) {
  return static_cast<double>(Day + hour * 3600 + minute * 60 + second);
}

// Wall time and steady time are separate fields. Advance moves both alike, as time passing does; a
// test that changes utc alone makes the wall clock jump.
class TestClock final : public StationClock {
 public:
  double Utc() const override { return utc; }
  double Steady() const override { return steady; }
  void Advance(double seconds) {
    utc += seconds;
    steady += seconds;
  }
  double utc = At(9, 0), steady = 1000;
};

class TestRig final : public rig::Rig {
 public:
  bool Tune(double dialHz, std::string& error) override {
    // Counted before the answer is decided, so tries includes the failed calls, while tuned holds
    // just the dials that were accepted.
    ++tries;
    if (!answers) {
      error = "the rig does not answer: no answer in time";
      return false;
    }
    dial = dialHz;
    tuned.push_back(dialHz);
    return true;
  }
  bool ReadFrequency(double& hz, std::string&) override {
    // Gives the last accepted dial whatever answers says; a failed Tune leaves it as it was.
    hz = dial;
    return true;
  }
  bool answers = true;
  int tries = 0;
  double dial = 0;
  std::vector<double> tuned;
};

class StationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Start reads it.
    std::ofstream(dir.File("schedule.txt")) << "10:00 8682.0 120/576 NMF Surface analysis\n"
                                               "11:00 12750 120/576 DDK Sea ice\n";
    std::filesystem::create_directory(dir.File("out"));
    setup.SchedulePath = dir.File("schedule.txt");
    setup.Directory = dir.File("out");
    // The least quality, then the fewest rows: quality 0 lets every test picture of 40 rows or
    // more through unless a test sets another gate.
    setup.Gate = QualityGate{0, 40};
    setup.Version = "1.06";
  }

  // Reads the schedule and hands over the setup, so a test changes setup before calling this. It
  // must run before Wait or Picture, which use station.
  void Start() {
    auto radio = std::make_unique<TestRig>();
    // Taken before the move: the station owns the rig from then on, and this pointer is good only
    // as long as the station keeps it.
    rig = radio.get();
    station = std::make_unique<Station>(setup, ReadSchedule(setup.SchedulePath), clock, std::move(radio),
                                        [this] { return position; }, [this](const std::string& line) {
                                          log.push_back(line);
                                        });
  }

  // The clock moved on through the reception's waits, a tick a second.
  void Wait(double seconds) {
    // Whole ticks of one second, so nothing due in between is skipped over; a fractional wait is
    // rounded up to the next second.
    for (double s = 0; s < seconds; s += 1) {
      clock.Advance(1);
      position += 1;
      station->Tick();
    }
  }

  // A picture of `rows` rows over `seconds`, then its save as the receiver
  // does it.
  BatchResult Picture(std::uint16_t rows, double seconds, PictureEnd end = PictureEnd::StopTone, int quality = 80) {
    BatchResult result;
    result.Quality = quality;
    result.SnrDb = 25.5;
    result.StartToneHeard = true;
    result.Lpm = 120;
    // Taken before the first row moves the position, so it marks the picture's start and not the
    // end of its first row.
    result.StartSeconds = position;
    for (std::uint16_t r = 1; r <= rows; ++r) {
      // The time is spread evenly over the rows: 300 rows in 150 seconds move clock and position
      // by 0.5 a row, with a tick before each line.
      clock.Advance(seconds / rows);
      position += seconds / rows;
      station->Tick();
      station->PictureLine(r);
      // Asked after each row, as the station may want the picture ended early. The end the caller
      // passed then gives way to Stopped, and the count to the rows that came in.
      if (station->EndPicture()) {
        end = PictureEnd::Stopped;
        rows = r;
        break;
      }
    }
    result.Lines = rows;
    result.End = end;
    // The name is asked for once rows and end are known, since the gate judges by them. No name
    // means the picture is not to be saved.
    const std::optional<std::string> name = station->PictureName(result);
    if (!name) {
      result.Outcome = BatchOutcome::NotKept;
    } else {
      result.SavedName = *name + ".png";
      std::ofstream(result.SavedName) << "picture";
    }
    // Called for kept and refused pictures alike, and after the file is written, so the station
    // hears the outcome of both.
    station->PictureDone(result);
    return result;
  }

  bool Logged(const std::string& part) const {
    for (const std::string& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::string Log() const {
    std::string all;
    for (const std::string& line : log) all += line + "\n";
    return all;
  }

  testing::TempDir dir;
  StationSetup setup;
  TestClock clock;
  // The reception's own time in seconds. Wait and Picture move it in step with the clock, which
  // lets StartSeconds be turned into a time of day.
  double position = 0;
  TestRig* rig = nullptr;
  std::unique_ptr<Station> station;
  std::vector<std::string> log;
};

// The rig is tuned two minutes before the slot, at 09:58:00 and not a second earlier. The dial
// lies 1900 Hz below the carrier: 8682000 - 1900 = 8680100.
TEST_F(StationTest, ASlotTunesTheRigAndNamesItsPictureWithARecordBeside) {
  Start();
  Wait(57 * 60 + 59);  // 09:57:59
  EXPECT_TRUE(rig->tuned.empty());
  Wait(1);
  ASSERT_EQ(rig->tuned, std::vector<double>{8680100.0});
  EXPECT_TRUE(Logged("rig  dial 8680100 Hz USB for NMF 1000 (the rig reads 8680100 Hz)")) << Log();
  Wait(2 * 60 + 15);  // the first line at 10:00:15
  const BatchResult kept = Picture(300, 150);
  const std::string name = dir.File("out/20270104T1000Z_NMF_Surface-analysis.png");
  EXPECT_EQ(kept.SavedName, name);
  const nlohmann::json record = nlohmann::json::parse(std::ifstream(dir.File("out/20270104T1000Z_NMF_Surface-analysis.json")));
  EXPECT_EQ(record["file"], "20270104T1000Z_NMF_Surface-analysis.png");
  EXPECT_EQ(record["station"], "NMF");
  EXPECT_EQ(record["chart"], "Surface analysis");
  EXPECT_EQ(record["carrier_khz"], 8682.0);
  EXPECT_EQ(record["dial_hz"], 8680100.0);
  EXPECT_EQ(record["start_utc"], "2027-01-04T10:00:15Z");
  EXPECT_EQ(record["end_utc"], "2027-01-04T10:02:45Z");
  EXPECT_EQ(record["rows"], 300);
  EXPECT_EQ(record["end"], "stop tone");

  // The slot's broadcast is in: another picture before it closes is from
  // outside the slots, and not kept.
  Wait(60);
  // 100 rows would pass the gate of 40, so the refusal can come only from the slot being served.
  const BatchResult after = Picture(100, 50);
  EXPECT_EQ(after.Outcome, BatchOutcome::NotKept);
  EXPECT_TRUE(Logged("outside the slots")) << Log();
  // The next slot tunes again; a slot without a picture is reported.
  Wait(60 * 60);
  // It is now 11:04:35, past the tuning at 10:58. The DDK slot is still open, so nothing is
  // missing yet; the next half hour takes the clock beyond its close.
  EXPECT_EQ(rig->tuned, (std::vector<double>{8680100.0, 12748100.0}));
  EXPECT_FALSE(Logged("missing")) << Log();
  Wait(30 * 60);
  EXPECT_TRUE(Logged("missing  DDK 1100 \"Sea ice\"")) << Log();
}

TEST_F(StationTest, ARigThatStopsAnsweringIsReportedOnceAndTriedAgain) {
  Start();
  Wait(58 * 60 - 1);
  rig->answers = false;
  Wait(1);
  EXPECT_EQ(rig->tries, 1);
  Wait(5);
  EXPECT_EQ(rig->tries, 1);
  Wait(20);
  // Tries at 09:58:00 and twice more by 09:58:25, with none in the first five seconds: the station
  // waits between tries and does not call the rig on every tick.
  EXPECT_EQ(rig->tries, 3);
  // Not during a picture: a rig that holds up the reception would cost it
  // samples.
  const int before = rig->tries;
  // Thirty seconds is longer than the wait between tries, so an unchanged count shows that they
  // were held back.
  Picture(10, 30, PictureEnd::LostSignal);
  EXPECT_EQ(rig->tries, before);
  rig->answers = true;
  Wait(11);
  EXPECT_EQ(rig->tuned, std::vector<double>{8680100.0});
  int failures = 0;
  // Each comparison adds 0 or 1. Three failed tries must leave a single line in the log.
  for (const std::string& line : log) failures += line.find("does not answer") != std::string::npos;
  EXPECT_EQ(failures, 1) << Log();
  // The reception went on: the broadcast is still kept.
  const BatchResult kept = Picture(300, 150);
  EXPECT_EQ(kept.Outcome, BatchOutcome::Saved);
}

TEST_F(StationTest, TheGateDropsOrSetsApartAShortPicture) {
  Start();
  Wait(60 * 60);
  const BatchResult dropped = Picture(20, 10, PictureEnd::LostSignal);
  EXPECT_EQ(dropped.Outcome, BatchOutcome::NotKept);
  EXPECT_TRUE(Logged("rejected  20 rows  quality 80  lost signal  NMF 1000 \"Surface analysis\": 20 rows, fewer than 40")) << Log();
  // Neither the picture nor a record of it may be left behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("out")));
  // The slot still waits for its chart.
  const BatchResult kept = Picture(300, 150);
  EXPECT_EQ(kept.SavedName, dir.File("out/20270104T1000Z_NMF_Surface-analysis.png"));
}

TEST_F(StationTest, APictureOfPoorQualityIsRejectedAndTheSlotWaitsOn) {
  // Quality at least 30, at least 20 rows. The first picture has rows enough and fails on quality
  // 12 alone; the second, at exactly 30, shows that the limit itself passes.
  setup.Gate = QualityGate{30, 20};
  Start();
  Wait(60 * 60);
  const BatchResult poor = Picture(300, 150, PictureEnd::LostSignal, 12);
  EXPECT_EQ(poor.Outcome, BatchOutcome::NotKept);
  EXPECT_TRUE(Logged(": quality 12 below 30")) << Log();
  const BatchResult kept = Picture(300, 150, PictureEnd::StopTone, 30);
  EXPECT_EQ(kept.Outcome, BatchOutcome::Saved);
  const nlohmann::json record = nlohmann::json::parse(std::ifstream(dir.File("out/20270104T1000Z_NMF_Surface-analysis.json")));
  EXPECT_EQ(record["quality"], 30);
  EXPECT_EQ(record["snr_db"], 25.5);
  EXPECT_EQ(record["start"], "start tone");
  EXPECT_TRUE(record["tuning_hz"].is_null());
  // The receiver's own verdict on lines that show nothing: not kept either.
  BatchResult nothing;
  nothing.Outcome = BatchOutcome::Nothing;
  nothing.Lines = 85;
  nothing.End = PictureEnd::LostSignal;
  // A line first, so that a picture is under way when it is reported done. No name is asked for,
  // as there is nothing to save.
  station->PictureLine(1);
  station->PictureDone(nothing);
  EXPECT_TRUE(Logged("rejected  85 rows  quality 0  lost signal: nothing of a picture")) << Log();
}

TEST_F(StationTest, RejectedPicturesKeptApartWhenAskedWithTheirRecords) {
  setup.Rejected = dir.File("rejected");
  setup.ByDay = true;
  // Only the top folder is made here; the day's folder below it is not, and must exist by the time
  // the record is written.
  std::filesystem::create_directory(setup.Rejected);
  Start();
  Wait(60 * 60);
  const BatchResult apart = Picture(20, 10, PictureEnd::LostSignal);
  EXPECT_EQ(apart.SavedName, dir.File("rejected/2027-01-04/20270104T1000Z_NMF_Surface-analysis.png"));
  EXPECT_TRUE(std::filesystem::exists(dir.File("rejected/2027-01-04/20270104T1000Z_NMF_Surface-analysis.json")));
  const BatchResult kept = Picture(300, 150);
  EXPECT_EQ(kept.SavedName, dir.File("out/2027-01-04/20270104T1000Z_NMF_Surface-analysis.png"));
}

TEST_F(StationTest, ASlotOpeningEndsAPictureFromOutsideAndATimeoutEndsItsOwn) {
  setup.Listen = true;
  Start();
  Wait(57 * 60);  // 09:57
  // At half a second a row the slot opens at 09:58, about 120 rows in, well short of 600. With
  // Listen set the cut picture is kept, named by its start time without a station.
  const BatchResult loose = Picture(600, 300);
  EXPECT_EQ(loose.End, PictureEnd::Stopped);
  EXPECT_LT(loose.Lines, 600);
  EXPECT_EQ(std::filesystem::path(loose.SavedName).filename(), "20270104T095700Z.png");
  const nlohmann::json record = nlohmann::json::parse(std::ifstream(dir.File("out/20270104T095700Z.json")));
  EXPECT_TRUE(record["station"].is_null());
  EXPECT_EQ(record["end"], "stopped");
  // The slot's picture runs into its timeout at 10:30.
  Wait(60);
  // Starts at 09:59 with a row a second, so it would run to 10:49. Both cuts come back as Stopped;
  // the record tells them apart, "slot closed" here and "stopped" above.
  const BatchResult cut = Picture(3000, 3000);
  EXPECT_EQ(cut.End, PictureEnd::Stopped);
  const nlohmann::json own = nlohmann::json::parse(std::ifstream(dir.File("out/20270104T1000Z_NMF_Surface-analysis.json")));
  EXPECT_EQ(own["end"], "slot closed");
  EXPECT_EQ(own["end_utc"], "2027-01-04T10:30:00Z");
}

TEST_F(StationTest, AClockThatJumpsIsReported) {
  Start();
  Wait(10);
  // Steady time stays put, so the whole difference of 3600 seconds is a jump, and a single tick
  // must notice it.
  clock.utc += 3600;
  station->Tick();
  EXPECT_TRUE(Logged("the clock jumped forward by 1:00:00")) << Log();
  clock.utc -= 120;
  station->Tick();
  EXPECT_TRUE(Logged("the clock jumped back by 2:00")) << Log();
}

TEST_F(StationTest, TheScheduleReadAgainAndABadOneKeepsTheOld) {
  Start();
  std::ofstream(dir.File("schedule.txt")) << "09:30 4610 120/576 GYA Wave period\n";
  station->Reload();
  EXPECT_TRUE(Logged("read again, 1 broadcast")) << Log();
  // To 09:29, a minute past the tuning for the new 09:30 slot. 4610 kHz less 1900 Hz gives
  // 4608100.
  Wait(29 * 60);
  EXPECT_EQ(rig->tuned, std::vector<double>{4608100.0});

  // The hour lacks its leading zero, which the schedule refuses. The slot read before must
  // survive, as the picture at 09:30 shows by its name.
  std::ofstream(dir.File("schedule.txt")) << "9:30 4610 120/576 GYA Wave period\n";
  station->Reload();
  EXPECT_TRUE(Logged("line 1: bad time '9:30'")) << Log();
  EXPECT_TRUE(Logged("not changed")) << Log();
  Wait(60);
  const BatchResult kept = Picture(300, 150);
  EXPECT_EQ(std::filesystem::path(kept.SavedName).filename(), "20270104T0930Z_GYA_Wave-period.png");
}

TEST_F(StationTest, APictureComingInKeepsItsSlotWhenTheScheduleIsReadAgain) {
  Start();
  Wait(60 * 60);
  BatchResult result;
  result.StartSeconds = position;
  // Rows are fed by hand, not through Picture, because the schedule has to change halfway. The new
  // one has no NMF slot, so the name must come from the slot held since the picture began.
  for (std::uint16_t r = 1; r <= 200; ++r) {
    Wait(1);
    station->PictureLine(r);
    if (r == 100) {
      std::ofstream(dir.File("schedule.txt")) << "12:00 4610 120/576 GYA Wave period\n";
      station->Reload();
    }
  }
  result.Lines = 200;
  const std::optional<std::string> name = station->PictureName(result);
  // Stops here when there is no name, as the next line dereferences it. The name has no extension;
  // whoever saves the picture adds it.
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, dir.File("out/20270104T1000Z_NMF_Surface-analysis"));
}

}  // namespace
}  // namespace lumis::station
