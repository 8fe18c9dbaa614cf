// lumis receive as a station that runs itself: a morning's recording of
// three broadcasts with noise between, a false start and a broadcast that
// never comes, run through a schedule with the clock of the recording
// against Hamlib's dummy rig; schedules that are refused; SIGHUP during a
// picture.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/edges/RecordingWriter.h"
#include "station/UtcTime.h"
#include "support/DummyRig.h"
#include "support/RunLumis.h"
#include "support/TempDir.h"
#include "support/WedgePictures.h"

namespace lumis {
namespace {

using testing::TempDir;

// Samples a second, for the recording and for the raw stream alike. Positions in seconds are
// multiplied by it, so 60 s is sample 661500, and a transmission made at another rate would shift
// what comes after it.
constexpr int Rate = 11025;
// The recording begins 2027-01-04 10:00:00 UTC.
constexpr const char* ClockStart = "2027-01-04T10:00:00Z";
// ClockStart again, as seconds since 1970. The two have to change together, as Seconds() measures
// a record's times from here.
constexpr station::UtcSeconds Ten = 1799056800;

// Writes a recording in pieces: noise up to a second of it, then a
// transmission from there.
class Morning {
 public:
  explicit Morning(const std::string& file) { open_ = writer_.Open(file, Rate); }
  // The second is a place in the recording, not a length: NoiseUntil(60) after 20 s of samples
  // adds 40 s.
  void NoiseUntil(double second) { Until(second, true); }
  // The radio's squelch closed.
  void SilenceUntil(double second) { Until(second, false); }
  // Starts the transmission wherever the last piece ended, so a NoiseUntil or SilenceUntil before
  // it sets its start time. The samples are counted as they are generated, so the next piece fills
  // up from the true end without the transmission's length being worked out here.
  void Send(const FaxSignal& signal, const GreyPicture& picture) {
    GenerateFax(signal, picture, [&](const float* s, std::size_t n) {
      samples_ += n;
      return writer_.Write(s, n);
    });
  }
  // False as well when the file could not be opened, so the constructor needs no check of its own;
  // the writer is then not closed.
  bool Close() { return open_ && writer_.Close(); }

 private:
  // Fills up to the given second. If the recording is already past it, the loop does not run and
  // nothing is cut off. From an empty recording, second 60 takes 161 full blocks of 4096 samples
  // and a last one of 2044.
  void Until(double second, bool noise) {
    std::vector<float> block;
    while (samples_ < static_cast<std::uint64_t>(second * Rate)) {
      block.push_back(noise ? noise_(random_) : 0.0f);
      ++samples_;
      if (block.size() == 4096) Flush(block);
    }
    // The part block left over. Without this up to 4095 samples would be counted in samples_ but
    // missing from the file, and what follows would come too early.
    Flush(block);
  }
  // Does not touch samples_: Until has counted these samples already, and counting them here too
  // would shorten the noise.
  void Flush(std::vector<float>& block) {
    writer_.Write(block.data(), block.size());
    block.clear();
  }
  edges::RecordingWriter writer_;
  bool open_ = false;
  // Samples so far, of noise, silence and transmissions together: the recording's clock. What is
  // written without being counted here moves the later broadcasts out of their slots.
  std::uint64_t samples_ = 0;
  // A fixed seed, so that a failing run can be repeated with the same noise.
  std::mt19937 random_{7};
  // Full scale is 1.0, so the noise's standard deviation is a quarter of it.
  std::normal_distribution<float> noise_{0.0f, 0.25f};
};

// A picture of noise: what follows a start tone heard in noise.
GreyPicture NoisePicture(std::uint32_t rows) {
  GreyPicture p;
  p.Width = 640;
  p.Height = rows;
  // Seeded apart from Morning's noise, and afresh at each call, so the picture is the same each
  // time.
  std::mt19937 random(3);
  std::uniform_real_distribution<float> grey(0.0f, 1.0f);
  // One grey level for each pixel, Width x Height in all: 120 rows make 76800. Each is anywhere
  // from black to white, with no likeness between neighbours as a real chart has.
  for (std::uint32_t i = 0; i < rows * 640u; ++i) p.Grey.push_back(grey(random));
  return p;
}

// The newline that ends the text adds no empty line, so "a\nb\n" is two lines and the tests can
// compare counts; blank lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The folder's own entries, subfolders by name but not what is in them. Being a set, it compares
// without regard to the order the file system gives, and one file too many or too few makes it
// unequal.
std::set<std::string> Names(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

// A record that is missing or broken makes the parser throw, which fails the test that asked for
// it.
nlohmann::json Record(const std::string& file) { return nlohmann::json::parse(std::ifstream(file)); }

// Seconds from 10:00:00 to the record's time: 10:08:13 gives 493. A text that is no time gives
// -1e9, far outside any tolerance used here, so that the comparison fails instead of passing by
// chance.
double Seconds(const nlohmann::json& iso) {
  const std::optional<station::UtcSeconds> s = station::ParseUtc(iso.get<std::string>());
  return s ? static_cast<double>(*s - Ten) : -1e9;
}

// Time, carrier in kHz, lines a minute and IOC, station, and the rest of the line as the title.
// The time is written with and without its colon, and one title has a slash, which cannot stand in
// a file name. The 10:11 broadcast is not in the recording.
constexpr const char* MorningSchedule =
    "# a morning on the air\n"
    "10:01  8682.0   120/576  NMF  Surface analysis\n"
    "10:08  12750.0  120/576  DDK  Wind/wave 24h\n"
    "10:11  4610.0   120/576  GYA  Never sent\n"
    "1015   6340.5   60/576   NMF  Sea ice\n";

// One recording, made once for these tests because it is twenty minutes long. The tests only read
// it and put their own files in a TempDir of their own, so they can run in any order or alone.
class StationMorning : public ::testing::Test {
 protected:
  // Runs once before the first test. The pieces are written in order of time, and each NoiseUntil
  // puts the next broadcast at its scheduled second: 60 for 10:01, 480 for 10:08, 900 for 10:15.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const FaxSignal signal = testing::HfSignal();
    Morning morning(dir_->File("morning.wav"));
    morning.NoiseUntil(60);
    morning.Send(signal, testing::Wedge(100));  // 10:01
    // A start tone heard in noise: its "picture" is a minute of noise,
    // until the squelch closes.
    morning.NoiseUntil(6 * 60 + 15);
    // No stop tone and no tail, so the noise picture runs straight into the silence. From 375 s,
    // with 3 s of start tone, 10 s of phasing and 120 lines at two a second, it ends near 448 s,
    // before the squelch opens again at 465 s and DDK's chart starts at 480 s.
    FaxSignal noise = signal;
    noise.StopSeconds = 0;
    noise.TailSeconds = 0;
    morning.Send(noise, NoisePicture(120));
    morning.SilenceUntil(7 * 60 + 45);
    morning.NoiseUntil(8 * 60);
    morning.Send(signal, testing::Wedge(100));  // 10:08
    morning.NoiseUntil(15 * 60);
    FaxSignal slow = signal;  // the schedule says so: the receiver follows
    slow.LinesPerMinute = 60;
    // The wedge runs the other way here, so this chart cannot be taken for one of the first two
    // when the pictures are measured.
    morning.Send(slow, testing::Wedge(100, true));  // 10:15
    morning.NoiseUntil(20 * 60);
    // Covers the opening of the file too, so that no test runs on half a recording without a word.
    ASSERT_TRUE(morning.Close());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // A pointer, so that the folder is made when the suite starts and not while the program's static
  // objects are being set up.
  static TempDir* dir_;
};
TempDir* StationMorning::dir_ = nullptr;

// The whole path in one run: schedule to rig, recording to picture, and each picture to its file
// name, its record and its log line. The later tests each change one condition of this run.
TEST_F(StationMorning, ThreeChartsNamedAndRecordedTheRigTunedForEachAndTheMissingOneReported) {
  testing::DummyRig rig;
  ASSERT_TRUE(rig.Running()) << "rigctld -m 1 did not start";
  TempDir run;
  std::ofstream(run.File("schedule.txt")) << MorningSchedule;
  std::filesystem::create_directory(run.File("charts"));
  const testing::LumisRun result = testing::RunLumis(
      "receive --input wav:" + dir_->File("morning.wav") + ",fast --schedule " + run.File("schedule.txt") +
          " --clock-start " + ClockStart + " --rig 2:" + rig.Address() + " --min-rows 20 --format gif --out " + run.File("charts"),
      run);
  ASSERT_EQ(result.Exit, 0) << result.Err << result.Out;
  const std::vector<std::string> log = Lines(result.Out);

  // The time in a name is the slot's, not that of the first line, and the slash and spaces of a
  // title become hyphens. As the whole folder is compared, a file left by the false start or by
  // GYA would fail the test.
  const std::set<std::string> expected = {
      "20270104T1001Z_NMF_Surface-analysis.gif", "20270104T1001Z_NMF_Surface-analysis.json",
      "20270104T1008Z_DDK_Wind-wave-24h.gif",    "20270104T1008Z_DDK_Wind-wave-24h.json",
      "20270104T1015Z_NMF_Sea-ice.gif",          "20270104T1015Z_NMF_Sea-ice.json"};
  EXPECT_EQ(Names(run.File("charts")), expected) << result.Out;

  struct Chart {
    const char* Stem;
    const char* Station;
    const char* Title;
    double CarrierKhz;
    double StartSecond;  // of the first picture line: after 3 s of start tone and 20 phasing lines
    bool Reversed;
    int Lpm;
  };
  // StartSecond is the slot's second, 3 s of start tone and 20 phasing lines. At 120 lines a
  // minute those take 10 s: 60 + 3 + 10 = 73 and 480 + 13 = 493. At 60 they take 20 s: 900 + 3 +
  // 20 = 923.
  const Chart charts[] = {{"20270104T1001Z_NMF_Surface-analysis", "NMF", "Surface analysis", 8682.0, 73, false, 120},
                          {"20270104T1008Z_DDK_Wind-wave-24h", "DDK", "Wind/wave 24h", 12750.0, 493, false, 120},
                          {"20270104T1015Z_NMF_Sea-ice", "NMF", "Sea ice", 6340.5, 923, true, 60}};
  for (const Chart& c : charts) {
    SCOPED_TRACE(c.Stem);
    const testing::ReadBack picture = testing::ReadPicture(FormatGif, run.File("charts/") + c.Stem + ".gif");
    ASSERT_EQ(picture.Result, ResultOk);
    EXPECT_LE(testing::WedgeError(picture, c.Reversed), 0.5);
    const nlohmann::json r = Record(run.File("charts/") + c.Stem + ".json");
    EXPECT_EQ(r["file"], std::string(c.Stem) + ".gif");
    EXPECT_EQ(r["station"], c.Station);
    EXPECT_EQ(r["chart"], c.Title);
    EXPECT_EQ(r["carrier_khz"], c.CarrierKhz);
    // On upper sideband the dial stands below the carrier by the middle of the 1500 and 2300 Hz
    // tones, 1900 Hz: 8682.0 kHz gives 8680100 Hz. The numbers here are whole, so they can be
    // compared exactly.
    EXPECT_EQ(r["dial_hz"], c.CarrierKhz * 1000 - 1900);
    EXPECT_NEAR(Seconds(r["start_utc"]), c.StartSecond, 2);
    // 100 lines, and the stop tone heard.
    EXPECT_NEAR(Seconds(r["end_utc"]), c.StartSecond + 100 * 60.0 / c.Lpm, 4);
    EXPECT_EQ(r["lpm"], c.Lpm);
    EXPECT_EQ(r["ioc"], 576);
    EXPECT_EQ(r["width"], 640);
    EXPECT_NEAR(r["rows"].get<int>(), 31, 6);  // 100 lines at 5:12
    EXPECT_EQ(r["end"], "stop tone");
    EXPECT_EQ(r["start"], "start tone");
    EXPECT_TRUE(r["slant_ppm"].is_number());
    EXPECT_TRUE(r["program"].get<std::string>().starts_with("lumis "));
    // A clean signal with a little noise: measured, and good.
    EXPECT_TRUE(r["snr_db"].is_number());
    EXPECT_GE(r["snr_db"].get<double>(), 20.0);
    EXPECT_GE(r["quality"].get<int>(), 50);
    EXPECT_LE(r["quality"].get<int>(), 100);
    // The tuning error may be left unmeasured, and is then null; the key is looked up either way.
    EXPECT_TRUE(r["tuning_hz"].is_null() || r["tuning_hz"].is_number());
  }

  // The rig set to each slot's dial in turn, read back by the station, and
  // by rigctl after the run.
  std::vector<std::string> tuned;
  // Cut from "rig  dial " on, so that the date and time before it do not enter the comparison.
  for (const std::string& line : log)
    if (const std::size_t at = line.find("rig  dial "); at != std::string::npos) tuned.push_back(line.substr(at));
  // Each is the schedule's carrier less 1900 Hz, in the order of the slots. GYA's is there too:
  // the rig is tuned for a slot before anyone can know that its broadcast will not come.
  const std::vector<std::string> dials = {
      "rig  dial 8680100 Hz USB for NMF 1001 (the rig reads 8680100 Hz)",
      "rig  dial 12748100 Hz USB for DDK 1008 (the rig reads 12748100 Hz)",
      "rig  dial 4608100 Hz USB for GYA 1011 (the rig reads 4608100 Hz)",
      "rig  dial 6338600 Hz USB for NMF 1015 (the rig reads 6338600 Hz)"};
  EXPECT_EQ(tuned, dials) << result.Out;
  // Asked of the rig itself, not taken from the log: it is left on the last slot's dial.
  EXPECT_EQ(rig.Frequency(), "6338600");

  const auto logged = [&](const std::string& part) {
    for (const std::string& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(logged("missing  GYA 1011 \"Never sent\"")) << result.Out;
  // The false start in DDK's slot is not kept, and the slot waits on for
  // its chart.
  EXPECT_TRUE(logged("rejected  ")) << result.Out;
  // Every line dated by the recording's clock; nothing but whole lines for
  // a journal.
  for (const std::string& line : log) EXPECT_TRUE(line.starts_with("2027-01-04 10:")) << line;
  // A carriage return would mean the terminal's live status line had gone into a plain file.
  EXPECT_EQ(result.Err.find('\r'), std::string::npos) << result.Err;
}

// On a terminal, a status line says what the station is doing and what
// comes next.
TEST_F(StationMorning, ATerminalShowsALiveStatusLine) {
  TempDir run;
  std::ofstream(run.File("schedule.txt")) << MorningSchedule;
  // The log goes to a file, so that what reaches the terminal is standard error alone. The command
  // is put in single quotes below, so no path in it may contain one.
  const std::string receive = std::string(LUMIS_BINARY) + " receive --input wav:" + dir_->File("morning.wav") +
                              ",fast --schedule " + run.File("schedule.txt") + " --clock-start " + ClockStart +
                              " --min-rows 20 --out " + run.Dir() + " >" + run.File("log.txt");
  // script(1) gives the program a terminal for standard error.
  const testing::LumisRun shown = testing::RunLumis("--version", run, "script -qec '" + receive + "' /dev/null >" +
                                                                           run.File("terminal.txt") + " 2>&1");
  const auto bytes = run.Read("terminal.txt");
  // The text looked for starts with a return to the line's beginning and an erase to its end, as a
  // line that is rewritten in place needs. The clock starts at 10:00:00, hence 8:00 until DDK's
  // slot at 10:08.
  const std::string terminal(bytes.begin(), bytes.end());
  // (The first is shown at once; how many follow depends on the machine's
  // speed.)
  EXPECT_NE(terminal.find("\r\033[Klumis receive: waiting for the start tone of NMF \"Surface analysis\"; next "
                          "DDK 1008 \"Wind/wave 24h\" in 8:00"),
            std::string::npos)
      << terminal.substr(0, 2000);
  EXPECT_EQ(shown.Exit, 0);
  const auto log = run.Read("log.txt");
  // The terminal's line does not take the place of the log: the pictures are still written there.
  EXPECT_NE(std::string(log.begin(), log.end()).find("picture  "), std::string::npos);
}

TEST_F(StationMorning, ARigThatIsGoneIsReportedAndTheChartsStillCome) {
  testing::DummyRig rig;
  ASSERT_TRUE(rig.Running());
  const std::string address = rig.Address();
  // Started only to get a valid address, then stopped, so that nothing answers there.
  rig.Stop();
  TempDir run;
  std::ofstream(run.File("schedule.txt")) << MorningSchedule;
  const testing::LumisRun result = testing::RunLumis(
      "receive --input wav:" + dir_->File("morning.wav") + ",fast --schedule " + run.File("schedule.txt") +
          " --clock-start " + ClockStart + " --rig 2:" + address + " --min-rows 20 --out " + run.Dir(),
      run);
  ASSERT_EQ(result.Exit, 0) << result.Err;
  EXPECT_NE(result.Out.find("rig  the rig does not answer"), std::string::npos) << result.Out;
  // No dial may be claimed that the rig did not confirm; the record below says null for the same
  // reason.
  EXPECT_EQ(result.Out.find("rig  dial"), std::string::npos) << result.Out;
  const nlohmann::json r = Record(run.File("20270104T1001Z_NMF_Surface-analysis.json"));
  EXPECT_TRUE(r["dial_hz"].is_null());
  // The last chart of the morning, so the failing rig did not end the run early. With no --format
  // the pictures are PNG.
  EXPECT_TRUE(std::filesystem::exists(run.File("20270104T1015Z_NMF_Sea-ice.png")));
}

// A full disk: every picture is reported and the station goes on to the
// next; what was there stays, nothing half-written is left, and the run
// ends with the failure said.
TEST_F(StationMorning, AFullDiskIsReportedAtEachPictureAndHarmsNothingSaved) {
  TempDir run;
  std::ofstream(run.File("schedule.txt")) << MorningSchedule;
  std::filesystem::create_directory(run.File("charts"));
  // The name the first chart will want, so a save that wrote straight over the file would destroy
  // it.
  std::ofstream(run.File("charts/20270104T1001Z_NMF_Surface-analysis.tif")) << "an earlier chart";
  // Uncompressed 4-bit TIF pictures of 32 rows need 10 KB; the log fits.
  const testing::LumisRun result = testing::RunLumis(
      "receive --input wav:" + dir_->File("morning.wav") + ",fast --schedule " + run.File("schedule.txt") +
          " --clock-start " + ClockStart + " --min-rows 20 --format tif --out " + run.File("charts"),
      run, "ulimit -f 4; trap '' XFSZ");
  // The shell's limit on file size stands in for the full disk. XFSZ is ignored because the signal
  // would otherwise end the program at the first write past the limit; ignored, the write fails
  // with an error the program can report.
  EXPECT_EQ(result.Exit, 1);
  EXPECT_NE(result.Err.find("could not be saved"), std::string::npos) << result.Err;
  int failures = 0;
  // Each line that matches adds one. 640 pixels at 4 bits are 320 bytes, so 32 rows are the 10240
  // bytes that do not fit.
  for (const std::string& line : Lines(result.Out)) failures += line.find("not saved  32 rows  quality ") != std::string::npos;
  EXPECT_GE(failures, 3) << result.Out;
  EXPECT_NE(result.Out.find("missing  GYA 1011"), std::string::npos) << result.Out;
  // Neither a part of a picture nor a record without its picture may stay behind.
  EXPECT_EQ(Names(run.File("charts")), std::set<std::string>{"20270104T1001Z_NMF_Surface-analysis.tif"});
  const auto kept = run.Read("charts/20270104T1001Z_NMF_Surface-analysis.tif");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "an earlier chart");
}

// Hamlib is loaded by a reception that tunes a radio, and by no other.
TEST_F(StationMorning, OnlyAReceptionWithARigLoadsHamlib) {
  TempDir run;
  std::ofstream(run.File("schedule.txt")) << MorningSchedule;
  const std::string receive = "receive --input wav:" + dir_->File("morning.wav") + ",fast --schedule " +
                              run.File("schedule.txt") + " --clock-start " + ClockStart + " --out " + run.Dir();
  // The dynamic loader's own record names every library it loads.
  const testing::LumisRun without = testing::RunLumis(receive, run, "export LD_DEBUG=files");
  EXPECT_EQ(without.Exit, 0);
  // Shows that the loader did write its record. Without this, finding no libhamlib below would
  // prove nothing.
  EXPECT_NE(without.Err.find("file=libc.so"), std::string::npos);
  EXPECT_EQ(without.Err.find("file=libhamlib"), std::string::npos);
  testing::DummyRig rig;
  ASSERT_TRUE(rig.Running());
  const testing::LumisRun with = testing::RunLumis(receive + " --rig 2:" + rig.Address(), run, "export LD_DEBUG=files");
  EXPECT_EQ(with.Exit, 0);
  EXPECT_NE(with.Err.find("file=libhamlib.so.4"), std::string::npos);
}

TEST_F(StationMorning, PicturesOutsideTheSlotsOnlyWhenListening) {
  TempDir run;
  // Only the last broadcast is scheduled.
  std::ofstream(run.File("schedule.txt")) << "10:15 6340.5 60/576 NMF Sea ice\n";
  // Ends at --out, so that each run adds a folder of its own and the two results do not mix.
  const std::string common = "receive --input wav:" + dir_->File("morning.wav") + ",fast --schedule " +
                             run.File("schedule.txt") + " --clock-start " + ClockStart + " --min-rows 20 --out ";
  std::filesystem::create_directory(run.File("slots"));
  testing::LumisRun result = testing::RunLumis(common + run.File("slots"), run);
  ASSERT_EQ(result.Exit, 0) << result.Err;
  EXPECT_EQ(Names(run.File("slots")),
            (std::set<std::string>{"20270104T1015Z_NMF_Sea-ice.png", "20270104T1015Z_NMF_Sea-ice.json"}));
  // The other broadcasts are heard but not kept, and the log says so.
  EXPECT_NE(result.Out.find("outside the slots"), std::string::npos) << result.Out;

  std::filesystem::create_directory(run.File("all"));
  result = testing::RunLumis(common + run.File("all") + " --listen --by-day", run);
  ASSERT_EQ(result.Exit, 0) << result.Err;
  const std::set<std::string> day = Names(run.File("all/2027-01-04"));
  EXPECT_TRUE(day.contains("20270104T1015Z_NMF_Sea-ice.png")) << result.Out;
  // The first broadcast's first line at 10:01:13.
  bool loose = false;
  // A picture outside the slots is named with its seconds. The prefix takes 10:01:10 to 10:01:19,
  // which leaves room around the expected 13; the slot's own file, with 1015, cannot match.
  for (const std::string& name : day) loose |= name.starts_with("20270104T10011") && name.ends_with("Z.png");
  EXPECT_TRUE(loose) << result.Out;
}

TEST(Station, BadSchedulesAreRefusedWithTheirLineNumbersAndNothingStarts) {
  TempDir dir;
  ASSERT_TRUE(testing::WriteRecording(dir.File("one.wav"), testing::HfSignal(), {testing::Wedge(100)}));
  std::ofstream(dir.File("bad.txt")) << "# header\n"
                                        "0230 8682.0 120/576 NMF Surface analysis\n"
                                        "0300 8682.0 120/576 NMF\n"
                                        "25:00 8682.0 120/576 NMF Late\n";
  std::filesystem::create_directory(dir.File("out"));
  const testing::LumisRun run = testing::RunLumis(
      "receive --input wav:" + dir.File("one.wav") + ",fast --schedule " + dir.File("bad.txt") + " --out " + dir.File("out"),
      dir);
  EXPECT_EQ(run.Exit, 1);
  EXPECT_NE(run.Err.find("line 3: "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("line 4: bad time '25:00'"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("out")));

  // The schedule command checks a file without receiving anything, and has to refuse what receive
  // refuses.
  const testing::LumisRun check = testing::RunLumis("schedule " + dir.File("bad.txt"), dir);
  EXPECT_EQ(check.Exit, 1);
  EXPECT_NE(check.Err.find("line 4: "), std::string::npos) << check.Err;

  const testing::LumisRun missing = testing::RunLumis("schedule " + dir.File("none.txt"), dir);
  EXPECT_EQ(missing.Exit, 1);
  EXPECT_NE(missing.Err.find("none.txt"), std::string::npos) << missing.Err;

  // A rig model Hamlib does not know: said before anything starts.
  std::ofstream(dir.File("good.txt")) << "0230 8682.0 120/576 NMF Surface analysis\n";
  const testing::LumisRun rig = testing::RunLumis(
      "receive --input wav:" + dir.File("one.wav") + ",fast --schedule " + dir.File("good.txt") + " --rig 999999 --out " +
          dir.File("out"),
      dir);
  EXPECT_EQ(rig.Exit, 1);
  EXPECT_NE(rig.Err.find("unknown rig model 999999"), std::string::npos) << rig.Err;
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("out")));
  // A value that has not the form of a rig is a wrong command line, exit 2; the model number above
  // is well formed but unknown, exit 1.
  const testing::LumisRun form = testing::RunLumis("receive --schedule " + dir.File("good.txt") + " --rig x:y", dir);
  EXPECT_EQ(form.Exit, 2);
  EXPECT_NE(form.Err.find("bad rig 'x:y'"), std::string::npos) << form.Err;
}

// Signed 16-bit little-endian samples, as raw:- reads them.
void AppendRaw(std::vector<std::uint8_t>& bytes, const float* s, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // Clamped before scaling, as 1.2 would give 39320, more than 16 bits hold, and turn into a
    // negative sample. So 1.0 becomes 32767 and -1.0 becomes -32767.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
    // Low byte first whatever the machine's own order: 256 is written as 00 01, and -2 as FE FF.
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
}

// A write to a pipe may take less than it is given, so the rest is offered again from where it
// stopped. It blocks while the pipe is full, so the other end has to be reading already. False on
// an error or when nothing is taken.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// SIGHUP while a broadcast comes in through a pipe: the schedule is read
// again, and the picture goes on to its stop tone under its slot's name.
TEST(Station, SighupDuringAPictureReadsTheScheduleAgainAndKeepsThePicture) {
  TempDir dir;
  std::ofstream(dir.File("schedule.txt")) << "10:01 8682.0 120/576 NMF Surface analysis\n";
  std::vector<std::uint8_t> raw;
  // A minute of silence, as ClockStart is 10:00 and the slot is 10:01.
  const std::vector<float> quiet(static_cast<std::size_t>(60 * Rate), 0.0f);
  AppendRaw(raw, quiet.data(), quiet.size());
  GenerateFax(testing::HfSignal(), testing::Wedge(100), [&](const float* s, std::size_t n) {
    AppendRaw(raw, s, n);
    return true;
  });
  // Half way through the picture: 60 s, 3 s of start tone, 10 s of phasing,
  // 25 s of the picture.
  const std::size_t half = static_cast<std::size_t>(98 * Rate) * 2;
  // 98 s are 1080450 samples of two bytes, 2160900 bytes, so the cut falls between two samples.
  // There must be something left to send after the signal.
  ASSERT_LT(half, raw.size());

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // exec puts lumis in the shell's place under the same process number. Otherwise SIGHUP would go
  // to the shell, and waitpid would give the shell's end.
  const std::string command = "exec " + std::string(LUMIS_BINARY) + " receive --input raw:- --schedule " +
                              dir.File("schedule.txt") + " --clock-start " + ClockStart + " --min-rows 20 --out " +
                              dir.Dir() + " >" + dir.File("stdout.txt") + " 2>" + dir.File("stderr.txt");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child closes its copy of the writing end as well: while that is open, its input would
  // never come to an end. If the shell cannot be started it leaves with 127 at once, without
  // running on into the test.
  if (child == 0) {
    ::dup2(ends[0], STDIN_FILENO);
    ::close(ends[0]);
    ::close(ends[1]);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[0]);
  ASSERT_TRUE(WriteAll(ends[1], raw.data(), half));
  // Waits until the pipe is empty, so that the receiver has taken the first half before the signal
  // comes. 6000 turns of 10 ms give it a minute.
  for (int waited = 0;; ++waited) {
    int unread = 0;
    ASSERT_EQ(::ioctl(ends[1], FIONREAD, &unread), 0);
    if (unread == 0) break;
    ASSERT_LT(waited, 6000) << "the receiver does not read its input";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Written before the signal, and closed at the end of the statement, so that the receiver finds
  // the new file whole. The running slot has another title in it, to show which name the picture
  // keeps.
  std::ofstream(dir.File("schedule.txt")) << "10:01 8682.0 120/576 NMF Renamed chart\n"
                                             "10:30 12750.0 120/576 DDK Sea ice\n";
  ::kill(child, SIGHUP);
  // The second half, with the stop tone. Closing the pipe after it is what ends the run.
  ASSERT_TRUE(WriteAll(ends[1], raw.data() + half, raw.size() - half));
  ::close(ends[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const auto out = dir.Read("stdout.txt"), err = dir.Read("stderr.txt");
  const std::string log(out.begin(), out.end());
  // A receiver that did not handle SIGHUP would have been ended by it, and would fail here.
  ASSERT_TRUE(WIFEXITED(status)) << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << std::string(err.begin(), err.end());
  EXPECT_NE(log.find("read again, 2 broadcasts"), std::string::npos) << log;
  // The title from before the signal: a slot in progress keeps its name although the new schedule
  // has renamed it.
  const nlohmann::json r = Record(dir.File("20270104T1001Z_NMF_Surface-analysis.json"));
  EXPECT_EQ(r["end"], "stop tone") << log;
  EXPECT_NEAR(r["rows"].get<int>(), 31, 6);
  EXPECT_TRUE(std::filesystem::exists(dir.File("20270104T1001Z_NMF_Surface-analysis.png")));
}

TEST(Station, WrongStationOptionsAreRefusedBeforeAnythingStarts) {
  TempDir dir;
  std::ofstream(dir.File("s.txt")) << "0230 8682.0 120/576 NMF Surface analysis\n";
  const std::string schedule = " --schedule " + dir.File("s.txt");
  // Exit 2 is for options that are wrong in themselves or lack another they need, 1 for a file or
  // folder that cannot be used. Args starts with a space as it is put straight after the input's
  // name.
  const struct {
    std::string Args;
    int Exit;
    const char* Says;
  } cases[] = {
      {schedule + " --early 121", 2, "bad --early '121'"},
      {schedule + " --window 0", 2, "bad --window '0'"},
      {schedule + " --min-quality 101", 2, "bad --min-quality '101'"},
      {schedule + " --min-rows -1", 2, "bad --min-rows '-1'"},
      {schedule + " --dial-offset 1.9k", 2, "bad --dial-offset '1.9k'"},
      {schedule + " --clock-start 2027-01-04", 2, "bad --clock-start '2027-01-04'"},
      {schedule + " --rig", 2, "--rig needs a value"},
      {" --listen", 2, "--listen needs --schedule"},
      {" --rig 1", 2, "--rig needs --schedule"},
      {" --window 10", 2, "--early or --window needs --schedule"},
      {" --clock-start 2027-01-04T10:00Z", 2, "--clock-start is for a station's times"},
      {" --config " + dir.File("none.conf"), 1, "cannot read the options in"},
      {" --config", 2, "--config needs a file"},
      {schedule + " --rejected " + dir.File("none"), 1, "cannot keep rejected pictures in"},
  };
  for (const auto& c : cases) {
    // The shell takes the redirection out of the command, so a --rig or --config in the last place
    // really has no value. If an option were accepted by mistake, the empty input would end the
    // run instead of leaving it waiting.
    const testing::LumisRun run = testing::RunLumis("receive --input raw:-" + c.Args + " </dev/null", dir);
    EXPECT_EQ(run.Exit, c.Exit) << c.Args << run.Err;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << c.Args << ": " << run.Err;
    EXPECT_EQ(run.Out, "") << c.Args;
  }
}

// The service's options file: one a line, a value with spaces as it is.
TEST_F(StationMorning, OptionsFromAFileAsTheServiceGivesThem) {
  TempDir run;
  std::ofstream(run.File("schedule.txt")) << MorningSchedule;
  std::filesystem::create_directory(run.File("my charts"));
  // Shows the forms a line may take: with or without the dashes, with spaces around it, a comment,
  // a blank line, an option with no value, and a path with a space that needs no quotes.
  std::ofstream(run.File("receive.conf")) << "# the station\n"
                                          << "input wav:" << dir_->File("morning.wav") << ",fast\n"
                                          << "schedule " << run.File("schedule.txt") << "\n"
                                          << "  --clock-start   " << ClockStart << "  \n"
                                          << "\n"
                                          << "out " << run.File("my charts") << "\n"
                                          << "min-rows 20\n"
                                          << "by-day\n";
  // An option on the command line works together with those of the file. With --count 1 the run
  // stops after the first chart, so the folder holds one pair of files.
  const testing::LumisRun result = testing::RunLumis("receive --config " + run.File("receive.conf") + " --count 1", run);
  ASSERT_EQ(result.Exit, 0) << result.Err;
  EXPECT_EQ(Names(run.File("my charts/2027-01-04")),
            (std::set<std::string>{"20270104T1001Z_NMF_Surface-analysis.png", "20270104T1001Z_NMF_Surface-analysis.json"}));
  std::ofstream(run.File("bad.conf")) << "schedule " << run.File("schedule.txt") << "\nno-such-option 1\n";
  const testing::LumisRun bad = testing::RunLumis("receive --config " + run.File("bad.conf"), run);
  EXPECT_EQ(bad.Exit, 2);
  // Named with its dashes although the file leaves them out.
  EXPECT_NE(bad.Err.find("--no-such-option"), std::string::npos) << bad.Err;
}

// decode writes the same records when asked, beside the pictures it
// replaces.
TEST_F(StationMorning, DecodeWritesARecordBesideEachPicture) {
  TempDir run;
  const std::string args =
      "decode --all --json --clock-start " + std::string(ClockStart) + " " + dir_->File("morning.wav") + " " + run.File("chart.gif");
  // Twice into the same folder: the second round finds the files of the first and must replace
  // them, not fail or choose other names.
  for (int round = 0; round < 2; ++round) {
    const testing::LumisRun result = testing::RunLumis(args, run);
    ASSERT_EQ(result.Exit, 0) << result.Err;
  }
  // With --all the pictures are numbered after the name given, chart.gif becoming chart-1.gif and
  // so on, and each record takes its picture's number.
  const nlohmann::json first = Record(run.File("chart-1.json"));
  EXPECT_EQ(first["file"], "chart-1.gif");
  // There is no schedule here, so nothing could tell which station it was.
  EXPECT_TRUE(first["station"].is_null());
  EXPECT_NEAR(Seconds(first["start_utc"]), 73, 2);
  EXPECT_NEAR(first["rows"].get<int>(), 31, 6);
  EXPECT_EQ(first["end"], "stop tone");
  const nlohmann::json second = Record(run.File("chart-2.json"));
  EXPECT_EQ(second["file"], "chart-2.gif");
  // The second picture is the 10:08 broadcast, so the false start between the two was given no
  // number.
  EXPECT_NEAR(Seconds(second["start_utc"]), 493, 2);
  // 100 lines at 120 a minute take 50 s.
  EXPECT_NEAR(Seconds(second["end_utc"]), 493 + 50, 4);
  // Without the recording's clock the times are not known.
  const testing::LumisRun untimed =
      testing::RunLumis("decode --json " + dir_->File("morning.wav") + " " + run.File("one.png"), run);
  ASSERT_EQ(untimed.Exit, 0) << untimed.Err;
  EXPECT_TRUE(Record(run.File("one.json"))["start_utc"].is_null());
}

TEST(Station, TheScheduleCommandCountsDownToTheNextBroadcasts) {
  TempDir dir;
  std::ofstream(dir.File("s.txt")) << MorningSchedule;
  const testing::LumisRun run = testing::RunLumis("schedule --now 2027-01-04T10:09:30Z " + dir.File("s.txt"), dir);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const std::vector<std::string> lines = Lines(run.Out);
  // A heading and the four broadcasts, each listed once at its next time. They are sorted by that
  // time, not as the file has them: at 10:09:30 the first two have gone by and come last, with
  // tomorrow's date.
  ASSERT_EQ(lines.size(), 5u) << run.Out;
  EXPECT_NE(lines[0].find("4 broadcasts"), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("  in 0:01:30   2027-01-04 10:11  GYA ")) << lines[1];
  EXPECT_NE(lines[1].find("4610.0 kHz  120/576  Never sent"), std::string::npos) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("  in 0:05:30   2027-01-04 10:15  NMF ")) << lines[2];
  EXPECT_NE(lines[2].find("6340.5 kHz   60/576  Sea ice"), std::string::npos) << lines[2];
  // 10:01 was 8:30 ago, and 24 hours less 8:30 is 23:51:30. For 10:08, gone by 1:30, it is
  // 23:58:30.
  EXPECT_TRUE(lines[3].starts_with("  in 23:51:30  2027-01-05 10:01  NMF ")) << lines[3];
  EXPECT_TRUE(lines[4].starts_with("  in 23:58:30  2027-01-05 10:08  DDK ")) << lines[4];
}

}  // namespace
}  // namespace lumis
