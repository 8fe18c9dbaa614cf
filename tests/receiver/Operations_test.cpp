// The receiving commands run from the desktop, headless: F4, free show and
// calibration on the test transmitter's recordings, what they save and the
// messages they leave.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/support/DisplayRig.h"
#include "imagefiles/PictureTransfer.h"
#include "platform/frontend/MachineTerminal.h"
#include "receiver/FaxGenerator.h"
#include "receiver/support/CaptureRig.h"
#include "shell/ReceiverApplication.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

// The desktop's terminal on the machine, keeping every text screen shown.
class KeepingTerminal : public tui::Terminal {
 public:
  explicit KeepingTerminal(frontend::Machine& machine) : inner_(machine) {}
  void Present(const tui::TextScreen& screen) override {
    shown.push_back(screen.ToUtf8());
    inner_.Present(screen);
  }
  bool Poll(tui::TerminalInput& input) override { return inner_.Poll(input); }
  void WaitForInput() override { inner_.WaitForInput(); }
  std::vector<std::string> shown;

 private:
  frontend::MachineTerminal inner_;
};

// Levels 0..15 across the row in 40-pixel steps (reversed: 15..0), the
// same in every row, so that the row a line lands in does not matter.
int WedgeLevel(int column, bool reversed) { return reversed ? 15 - column / 40 : column / 40; }

GreyPicture Wedge(std::uint32_t rows, bool reversed = false) {
  GreyPicture p;
  p.Width = 640;
  p.Height = rows;
  for (std::uint32_t r = 0; r < rows; ++r)
    for (int c = 0; c < 640; ++c) p.Grey.push_back((static_cast<float>(WedgeLevel(c, reversed)) + 0.5f) / 15.0f);
  return p;
}

// A whole transmission at 240 lines per minute: start tone, phasing,
// picture, stop tone, a little black.
FaxSignal Transmission() {
  FaxSignal s;
  s.LinesPerMinute = 240;
  s.StartSeconds = 4;
  s.StopSeconds = 4;
  s.TailSeconds = 1;
  return s;
}

// Writes the transmissions one after another into one recording.
bool WriteRecording(const std::string& file, const std::vector<GreyPicture>& pictures) {
  edges::RecordingWriter writer;
  if (!writer.Open(file, Transmission().SampleRate)) return false;
  for (const GreyPicture& p : pictures) {
    if (!GenerateFax(Transmission(), p, [&](const float* s, std::size_t n) { return writer.Write(s, n); })) return false;
  }
  return writer.Close();
}

// A picture file read back onto a fresh surface: its rows, as many as it has.
struct ReadBack {
  FileResult Result = 0;
  std::uint16_t Lines = 0;
  std::vector<std::vector<std::uint8_t>> Rows;
};
ReadBack ReadPicture(std::uint8_t format, const std::string& path) {
  testing::DisplayRig rig;
  rig.layer.EnterGraphics();
  testing::ManualClock clock;
  PictureTransfer transfer(rig.layer, clock);
  host::DosFile file;
  Palette palette;
  ReadBack r;
  r.Result = transfer.Load(format, file, path, 0, palette);
  r.Lines = rig.state.Display.ImageLines;
  for (int y = 0; y < r.Lines; ++y) {
    std::vector<std::uint8_t> row;
    for (int x = 0; x < 640; ++x) row.push_back(rig.Pixel(x, 10 + y));
    r.Rows.push_back(row);
  }
  return r;
}

// Mean absolute difference from the wedge seen from column `shift` on,
// over the rows but the first and last two.
double WedgeError(const ReadBack& picture, bool reversed, int shift = 0) {
  double sum = 0;
  long n = 0;
  for (std::size_t y = 2; y + 2 < picture.Rows.size(); ++y) {
    for (int x = 0; x + shift < 640; ++x) {
      sum += std::abs(picture.Rows[y][static_cast<std::size_t>(x)] - WedgeLevel(x + shift, reversed));
      ++n;
    }
  }
  return n == 0 ? 99.0 : sum / static_cast<double>(n);
}

// The program's desktop on a headless machine, in a directory of its own,
// on 31 December at 23:59, receiving from a recording (or from nothing).
struct DesktopRun {
  explicit DesktopRun(const std::string& keys) {
    std::filesystem::current_path(dir.Dir());
    frontend.AddScript(keys);
    layer.RegisterDisplayDriver();
    layer.DetectAdapter();
    clock.Set(2026, 12, 31, 23, 59, 0);
    SettingsRecord& s = state.Settings;
    s.SetLpmChoice(2);          // 240
    s.SetCompressionChoice(0);  // 1:1
    s.SetXAxisChoice(0);        // left to right
    s.SetYAxisChoice(0);        // top down
    s.SetStartToneChoice(1);    // 300 Hz
    s.SetStopToneChoice(1);     // 450 Hz
    s.SetPhasingChoice(1);      // black pulses
    s.SetStoredBlackLevel(1500);
    s.SetStoredWhiteLevel(2300);
  }
  ~DesktopRun() { std::filesystem::current_path(home); }

  // A recording of the pictures, then a signal that has stopped (as a
  // receiver switched off would leave it).
  void Send(const std::vector<GreyPicture>& pictures) {
    const std::string file = dir.File("signal.wav");
    ASSERT_TRUE(WriteRecording(file, pictures));
    auto recording = std::make_unique<edges::RecordingSource>(file, edges::Pacing::Fast);
    ASSERT_TRUE(recording->Open());
    state.Sampling.SetSource(std::make_unique<testing::StallsAtEnd>(std::move(recording)));
  }
  void Run() {
    ReceiverApplication app(terminal, state, clock, graphics ? &layer : nullptr);
    app.Run();
  }
  // A text shown on the desktop, also when a message box wrapped it.
  bool Showed(const std::string& text) const {
    for (const std::string& s : terminal.shown)
      if (Words(s).find(Words(text)) != std::string::npos) return true;
    return false;
  }
  static std::string Words(const std::string& screen) {
    std::string out;
    for (const char c : screen) {
      const bool plain = c > ' ' && c < 127;
      if (plain) out.push_back(c);
      else if (!out.empty() && out.back() != ' ') out.push_back(' ');
    }
    return out;
  }
  std::string Saved(const char* extension) const { return dir.File(std::string("31122359") + extension); }

  std::filesystem::path home = std::filesystem::current_path();
  testing::TempDir dir;
  frontend::HeadlessFrontend frontend;
  frontend::Machine machine{frontend};
  KeepingTerminal terminal{machine};
  ProgramState state;
  GraphicsLayer layer{machine, state};
  testing::ManualClock clock;
  bool graphics = true;
};

// Keys for the screens that come after a capture: held back until the
// capture has ended and the screen waits for them.
constexpr const char* AfterCapture = " Idle:100000 ";

constexpr const char* NoSignalText = "Time out reading radio signal.";
constexpr const char* FileProblemText = "File I/O problem, in graphics environment.";
constexpr const char* TooSmallText = "Image too small to save.";
constexpr const char* InternalErrorText = "Internal error, please report this error.";

TEST(CaptureCommand, WithoutASignalShowsTheTimeOutAndNeverLeavesTheDesktop) {
  DesktopRun run("F4 Idle:3 Enter");
  run.Run();
  EXPECT_TRUE(run.Showed(NoSignalText));
  // Entering and leaving graphics pause; nothing paused.
  EXPECT_EQ(run.frontend.PausedMs(), 0u);
  EXPECT_FALSE(std::filesystem::exists(run.Saved(".FIG")));
}

TEST(CaptureCommand, ReceivesPansAndSavesInTheChosenFormatUnderTheTimeStamp) {
  DesktopRun run(std::string("F4") + AfterCapture + "Left S");
  run.state.Settings.SetSavingFormatChoice(1);  // GIF
  run.Send({Wedge(160)});
  run.Run();
  EXPECT_FALSE(run.Showed(FileProblemText));
  EXPECT_EQ(run.state.LastSavedName, "31122359.GIF");
  const ReadBack saved = ReadPicture(FormatGif, run.Saved(".GIF"));
  ASSERT_EQ(saved.Result, ResultOk);
  EXPECT_NEAR(saved.Lines, 120, 3);  // 160 lines at 192/256 rows each
  // One press of Left moved the picture 8 pixels left.
  EXPECT_LE(WedgeError(saved, false, 8), 0.5);
  EXPECT_GT(WedgeError(saved, false, 0), WedgeError(saved, false, 8));
  EXPECT_GT(run.frontend.PausedMs(), 0u);  // graphics were entered and left
}

TEST(CaptureCommand, F4InThePanMenuReceivesTheNextPictureOnAClearScreen) {
  DesktopRun run(std::string("F4") + AfterCapture + "Left F4" + AfterCapture + "S");
  run.state.Settings.SetSavingFormatChoice(2);  // TIF
  run.Send({Wedge(160), Wedge(100, true)});
  run.Run();
  const ReadBack saved = ReadPicture(FormatTif, run.Saved(".TIF"));
  ASSERT_EQ(saved.Result, ResultOk);
  // The second picture (100 lines at 192/256 rows each, less what phasing
  // takes), and the pan chosen for the first forgotten.
  EXPECT_GT(saved.Lines, 60);
  EXPECT_LE(saved.Lines, 76);
  EXPECT_LE(WedgeError(saved, true), 0.5);
}

TEST(CaptureCommand, SaveFailuresAndSmallPicturesBecomeTheirMessages) {
  {
    DesktopRun run(std::string("F4") + AfterCapture + "S Idle:3 Enter");
    run.Send({Wedge(100)});
    std::filesystem::create_symlink("/dev/full", run.Saved(".FIG"));
    run.Run();
    EXPECT_TRUE(run.Showed(FileProblemText));
  }
  {
    DesktopRun run(std::string("F4") + AfterCapture + "S Idle:3 Enter");
    run.Send({Wedge(12)});  // 9 rows
    run.Run();
    EXPECT_TRUE(run.Showed(TooSmallText));
    EXPECT_FALSE(std::filesystem::exists(run.Saved(".FIG")));
  }
}

TEST(CaptureCommand, WithoutAGraphicsScreenSaysSoAndDoesNothing) {
  DesktopRun run("F4 Idle:3 Enter");
  run.graphics = false;
  run.Send({Wedge(20)});
  run.Run();
  EXPECT_TRUE(run.Showed("The graphics screen could not be opened."));
}

TEST(FreeShowCommand, SavesAsFigOnSAndEndsOnEsc) {
  // Program menu, Free show.
  DesktopRun run(std::string("Alt-P f") + AfterCapture + "S" + AfterCapture + "Esc");
  run.state.Settings.SetSavingFormatChoice(1);  // GIF, which free show does not use
  run.Send({Wedge(100)});
  run.Run();
  EXPECT_FALSE(std::filesystem::exists(run.Saved(".GIF")));
  const ReadBack saved = ReadPicture(FormatFig, run.Saved(".FIG"));
  ASSERT_EQ(saved.Result, ResultOk);
  EXPECT_LE(WedgeError(saved, false), 0.5);
  EXPECT_FALSE(run.Showed(InternalErrorText));
  EXPECT_FALSE(run.Showed(FileProblemText));
}

TEST(CalibrationCommand, EscStillStoresTheLevelsAsTheScreenLimitedThem) {
  // Image menu, Calibration; white 5000 is above the 2500 Hz scale that
  // the test transmitter's 2300 Hz white chooses.
  DesktopRun run("Alt-I a Idle:20 Esc");
  run.state.Settings.SetStoredBlackLevel(1000);
  run.state.Settings.SetStoredWhiteLevel(5000);
  run.Send({Wedge(200)});
  run.Run();
  EXPECT_EQ(run.state.Settings.StoredBlackLevel(), 1000);
  EXPECT_EQ(run.state.Settings.StoredWhiteLevel(), 2500);
  EXPECT_EQ(run.state.Settings.StoredLevelRange(), 1500);
  EXPECT_FALSE(run.Showed(InternalErrorText));
}

TEST(CalibrationCommand, EqualLevelsAreStoredAndReportedAsAnInternalError) {
  // "7" raises black by 50 onto white.
  DesktopRun run("Alt-I a Idle:20 \"7\" Enter Idle:3 Enter");
  run.state.Settings.SetStoredBlackLevel(2000);
  run.state.Settings.SetStoredWhiteLevel(2050);
  run.Send({Wedge(200)});
  run.Run();
  EXPECT_TRUE(run.Showed(InternalErrorText));
  EXPECT_EQ(run.state.Settings.StoredBlackLevel(), 2050);
  EXPECT_EQ(run.state.Settings.StoredWhiteLevel(), 2050);
  EXPECT_EQ(run.state.Settings.StoredLevelRange(), 0);
}

TEST(CalibrationCommand, F4GoesOnIntoACaptureWithTheNewLevels) {
  DesktopRun run(std::string("Alt-I a Idle:2 F4") + AfterCapture + "S");
  run.state.Settings.SetStoredBlackLevel(1500);
  run.state.Settings.SetStoredWhiteLevel(2300);
  run.Send({Wedge(100)});
  run.Run();
  const ReadBack saved = ReadPicture(FormatFig, run.Saved(".FIG"));
  ASSERT_EQ(saved.Result, ResultOk);
  EXPECT_GT(saved.Lines, 10);
}

}  // namespace
}  // namespace lumis
