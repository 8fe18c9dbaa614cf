// The receiving commands run from the desktop, headless: F4, free show and
// calibration on the test transmitter's recordings, what they save and the
// messages they leave.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine/MachineTerminal.h"
#include "receiver/ImageOperations.h"
#include "receiver/support/CaptureRig.h"
#include "shell/ReceiverApplication.h"
#include "support/FileSizeLimit.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "support/WedgePictures.h"

namespace lumis {
namespace {

using testing::ReadBack;
using testing::ReadPicture;
using testing::Wedge;
using testing::WedgeError;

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

// The program's desktop on a headless machine, in a directory of its own,
// on 31 December at 23:59, receiving from a recording (or from nothing).
struct DesktopRun {
  explicit DesktopRun(const std::string& keys) {
    std::filesystem::current_path(dir.Dir());
    frontend.AddScript(keys);
    layer.RegisterDisplayDriver();
    layer.DetectAdapter();
    clock.Set(2026, 12, 31, 23, 59, 0);
    testing::ReceiveWholeTransmissions(state.Settings);
  }
  ~DesktopRun() { std::filesystem::current_path(home); }

  // A recording of the pictures, then a signal that has stopped (as a
  // receiver switched off would leave it).
  void Send(const std::vector<GreyPicture>& pictures) {
    auto recording = Recording(pictures);
    ASSERT_TRUE(recording->Open());
    state.Sampling.SetSource(std::make_unique<testing::StallsAtEnd>(std::move(recording)));
  }
  // The same recording, which simply ends, read as fast as it can be.
  void SendAndEnd(const std::vector<GreyPicture>& pictures) {
    auto recording = Recording(pictures);
    ASSERT_TRUE(recording->Open());
    state.Sampling.SetSource(std::move(recording));
  }
  std::unique_ptr<edges::RecordingSource> Recording(const std::vector<GreyPicture>& pictures) {
    const std::string file = dir.File("signal.wav");
    EXPECT_TRUE(testing::WriteRecording(file, testing::WholeTransmission(), pictures));
    return std::make_unique<edges::RecordingSource>(file, edges::Pacing::Fast);
  }
  void Run() {
    ReceiverApplication app(terminal, state, clock, graphics ? &screens : nullptr);
    app.Run();
  }
  // The schedule's reception, as its wait starts it from the desktop.
  OperationResult Scheduled() {
    ReceiverApplication app(terminal, state, clock, &screens);
    return ImageOperations(state.Reception(), state.LastSavedName, machine, layer, clock, app).ScheduledReception();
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
  GraphicsLayer layer{machine, state.Display};
  const ImageScreens screens{machine, layer};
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

TEST(ImageScreens, ShowTheStoredOrTheBlackAndWhitePaletteAndKnowThe24DotPrinter) {
  SettingsRecord settings;
  Palette stored{};
  for (std::uint8_t i = 0; i < 16; ++i) stored[i] = {static_cast<std::uint8_t>(4 * i), static_cast<std::uint8_t>(63 - i), 7};
  settings.SetStoredPalette(stored);
  for (const std::uint8_t bw : {0, 1}) {
    for (const std::uint8_t printer : {0, 1}) {
      PictureChoices pictures;
      pictures.UseBwPalette = bw;
      pictures.PrinterKind = printer;
      const GraphicsChoices choices = GraphicsChoicesOf(pictures, settings);
      EXPECT_EQ(choices.Colours, bw ? BwPalette() : stored) << int{bw};
      EXPECT_EQ(choices.TwentyFourDotPrinter, printer == 1) << int{printer};
    }
  }
}

TEST(CaptureCommand, WithoutASignalShowsTheTimeOutAndNeverLeavesTheDesktop) {
  DesktopRun run("F4 Idle:3 Enter");
  run.Run();
  EXPECT_TRUE(run.Showed(NoSignalText));
  // Entering and leaving graphics pause; nothing paused.
  EXPECT_EQ(run.frontend.PausedMs(), 0u);
  EXPECT_FALSE(std::filesystem::exists(run.Saved(".FIG")));
}

TEST(CaptureCommand, ARecordingThatHasEndedSaysSoAndCanStartAgain) {
  // Without a stop tone the picture takes the whole recording; it is given
  // up, the next F4 finds the recording over, and OK starts it again, so
  // that the F4 after it receives the picture once more.
  DesktopRun run(std::string("F4") + AfterCapture + "Esc Idle:3 F4 Idle:3 Enter Idle:3 F4" + AfterCapture +
                 "S Idle:3 Enter");
  run.state.Settings.SetStopToneChoice(0);
  run.SendAndEnd({Wedge(100)});
  run.Run();
  EXPECT_TRUE(run.Showed("The recording has ended. Start it again from the beginning?"));
  EXPECT_FALSE(run.Showed(NoSignalText));
  const ReadBack saved = ReadPicture(FormatFig, run.Saved(".FIG"));
  ASSERT_EQ(saved.Result, ResultOk);
  EXPECT_GT(saved.Rows.size(), 80u);  // the 100 lines, less what phasing takes
}

TEST(CaptureCommand, ReceivesPansAndSavesInTheChosenFormatUnderTheTimeStamp) {
  DesktopRun run(std::string("F4") + AfterCapture + "Left S");
  run.state.Settings.SetSavingFormatChoice(1);  // GIF
  run.Send({Wedge(160)});
  run.Run();
  EXPECT_FALSE(run.Showed(FileProblemText));
  EXPECT_EQ(run.state.LastSavedName, run.Saved(".GIF"));  // the full name
  const ReadBack saved = ReadPicture(FormatGif, run.Saved(".GIF"));
  ASSERT_EQ(saved.Result, ResultOk);
  EXPECT_NEAR(static_cast<double>(saved.Rows.size()), 120, 3);  // 160 lines at 192/256 rows each
  // One press of Left moved the picture 8 pixels left.
  EXPECT_LE(WedgeError(saved, false, 8), 0.5);
  EXPECT_GT(WedgeError(saved, false, 0), WedgeError(saved, false, 8));
  EXPECT_GT(run.frontend.PausedMs(), 0u);  // graphics were entered and left
}

TEST(CaptureCommand, SavesUnderTheTimeStampOfTheClockSetOnTheDesktop) {
  // Options menu, Set clock: 10:30 on 6 April 1995.
  DesktopRun run(std::string("Alt-O c \"10:30\" Tab \"6-4-95\" Enter F4") + AfterCapture + "S");
  run.Send({Wedge(100)});
  run.Run();
  EXPECT_EQ(run.state.LastSavedName, run.dir.File("06041030.FIG"));
  EXPECT_TRUE(std::filesystem::exists(run.dir.File("06041030.FIG")));
  EXPECT_FALSE(std::filesystem::exists(run.Saved(".FIG")));
}

TEST(CaptureCommand, TakesTheSettingsOfTheDialogsAtTheNextCapture) {
  // Options, Preferences: saving format .GIF; Options, Receiver: 3:4.
  DesktopRun run(std::string("Alt-O p Alt-S Right Alt-K Alt-O r Alt-C Down Alt-K F4") + AfterCapture + "S");
  run.Send({Wedge(160)});
  run.Run();
  EXPECT_FALSE(std::filesystem::exists(run.Saved(".FIG")));
  const ReadBack saved = ReadPicture(FormatGif, run.Saved(".GIF"));
  ASSERT_EQ(saved.Result, ResultOk);
  // 160 lines at 192/256 rows each, then 3:4 (the run's own setting is 1:1).
  EXPECT_NEAR(static_cast<double>(saved.Rows.size()), 90, 3);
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
  EXPECT_GT(saved.Rows.size(), 60u);
  EXPECT_LE(saved.Rows.size(), 76u);
  EXPECT_LE(WedgeError(saved, true), 0.5);
}

// Two pictures saved in the same minute keep both, and the desktop names
// each file as the user comes back to it.
TEST(CaptureCommand, SavesInTheSameMinuteKeepBothPicturesAndNameTheirFiles) {
  DesktopRun run(std::string("F4") + AfterCapture + "S Idle:3 Enter F4" + AfterCapture + "S Idle:3 Enter");
  run.Send({Wedge(160), Wedge(100)});
  run.Run();
  EXPECT_TRUE(run.Showed("Picture saved as 31122359.FIG"));
  EXPECT_TRUE(run.Showed("Picture saved as 31122359_1.FIG"));
  EXPECT_EQ(run.state.LastSavedName, run.Saved("_1.FIG"));  // the full name
  const ReadBack first = ReadPicture(FormatFig, run.Saved(".FIG"));
  const ReadBack second = ReadPicture(FormatFig, run.Saved("_1.FIG"));
  ASSERT_EQ(first.Result, ResultOk);
  ASSERT_EQ(second.Result, ResultOk);
  EXPECT_NEAR(static_cast<double>(first.Rows.size()), 120, 3);
  EXPECT_NEAR(static_cast<double>(second.Rows.size()), 60, 16);
}

TEST(CaptureCommand, SaveFailuresAndSmallPicturesBecomeTheirMessages) {
  {
    DesktopRun run(std::string("F4") + AfterCapture + "S Idle:3 Enter");
    run.Send({Wedge(100)});
    {
      const testing::FileSizeLimit full(5000);
      run.Run();
    }
    EXPECT_TRUE(run.Showed(FileProblemText));
    // No partial picture is left under the name.
    EXPECT_FALSE(std::filesystem::exists(run.Saved(".FIG")));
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
  EXPECT_TRUE(run.Showed("Picture saved as 31122359.FIG"));
}

TEST(FreeShowCommand, TheLastPictureOfARecordingStaysUntilTheUserSavesIt) {
  // The recording ends right after its picture: the picture waits on the
  // screen, saying so, and S still saves it.
  DesktopRun run(std::string("Alt-P f") + AfterCapture + "S");
  run.SendAndEnd({Wedge(100)});
  run.Run();
  const ReadBack saved = ReadPicture(FormatFig, run.Saved(".FIG"));
  ASSERT_EQ(saved.Result, ResultOk);
  EXPECT_LE(WedgeError(saved, false), 0.5);
  EXPECT_TRUE(run.Showed("Picture saved as 31122359.FIG"));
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
  EXPECT_GT(saved.Rows.size(), 10u);
}

TEST(ScheduledReception, SavesAsFigWhateverTheFormatAndRefusesASmallPicture) {
  {
    DesktopRun run("");
    run.state.Settings.SetSavingFormatChoice(2);  // TIF, which the schedule does not use
    run.Send({Wedge(100)});
    EXPECT_EQ(run.Scheduled(), 0);
    EXPECT_FALSE(std::filesystem::exists(run.Saved(".TIF")));
    const ReadBack saved = ReadPicture(FormatFig, run.Saved(".FIG"));
    ASSERT_EQ(saved.Result, ResultOk);
    EXPECT_LE(WedgeError(saved, false), 0.5);
  }
  {
    DesktopRun run("");
    run.Send({Wedge(12)});  // 9 rows
    EXPECT_EQ(run.Scheduled(), static_cast<OperationResult>(ResultTooSmall));
    EXPECT_FALSE(std::filesystem::exists(run.Saved(".FIG")));
  }
}


// A PNG as libpng's own reader sees it: its size, and whether it holds the
// 16 colours of a palette.
struct PngSeen {
  bool Read = false;
  std::uint32_t Width = 0, Height = 0, Colours = 0;
};

PngSeen ReadWithLibpng(const std::string& path) {
  PngSeen seen;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return seen;
  seen.Read = true;
  seen.Width = image.width;
  seen.Height = image.height;
  seen.Colours = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0 ? image.colormap_entries : 0;
  png_image_free(&image);
  return seen;
}

TEST(AutoSave, OnSavesAPictureTheStopToneEndedAndSaysSoOffLeavesItToS) {
  for (const bool autoSave : {true, false}) {
    // The pan screen after the capture, Esc, and the box on the desktop.
    DesktopRun run(std::string("F4") + AfterCapture + "Esc Idle:3 Enter");
    run.state.Choices.AutoSave = autoSave;
    run.state.Settings.SetSavingFormatChoice(2);  // TIF
    run.Send({Wedge(120)});
    run.Run();
    EXPECT_EQ(std::filesystem::exists(run.Saved(".TIF")), autoSave);
    EXPECT_EQ(run.Showed("Picture saved as 31122359.TIF"), autoSave);
    EXPECT_FALSE(run.Showed(FileProblemText));
    if (autoSave) {
      const ReadBack saved = ReadPicture(FormatTif, run.Saved(".TIF"));
      ASSERT_EQ(saved.Result, ResultOk);
      EXPECT_LE(WedgeError(saved, false), 0.5);
    }
  }
}

TEST(AutoSave, NotForAPictureEndedByEnterNorForOneAbortedWithEsc) {
  for (const char* key : {"Enter", "Esc"}) {
    // A key while the lines come ends the picture before its stop tone.
    DesktopRun run(std::string("F4 Idle:400 ") + key + AfterCapture + "Esc Idle:3 Enter");
    run.state.Choices.AutoSave = true;
    run.Send({Wedge(400)});
    run.Run();
    EXPECT_FALSE(std::filesystem::exists(run.Saved(".FIG"))) << key;
  }
}

TEST(PngChoice, ACaptureAndTheViewerSavePngsThatLibpngReads) {
  // Captured and auto-saved as PNG; the desktop's title is the program's
  // name again afterwards.
  DesktopRun run(std::string("F4") + AfterCapture + "Esc Idle:3 Enter");
  run.state.Choices.AutoSave = true;
  run.state.Choices.Png = true;
  run.Send({Wedge(120)});
  run.Run();
  EXPECT_TRUE(run.Showed("Picture saved as 31122359.PNG"));
  const PngSeen captured = ReadWithLibpng(run.Saved(".PNG"));
  ASSERT_TRUE(captured.Read);
  EXPECT_EQ(captured.Width, 640u);
  EXPECT_NEAR(static_cast<double>(captured.Height), 90, 3);  // 120 lines at 192/256 rows each
  EXPECT_EQ(captured.Colours, 16u);
  EXPECT_EQ(run.frontend.Title(), "LUMIS");
  const ReadBack png = ReadPicture(FormatPng, run.Saved(".PNG"));
  ASSERT_EQ(png.Result, ResultOk);
  EXPECT_LE(WedgeError(png, false), 0.5);

  // A FIG captured and saved with S; then PNG chosen in More preferences
  // (Options, Preferences, More, the format's second button, O~k~; the
  // Preferences themselves cancelled), the FIG shown and saved in the
  // viewer: it goes beside it as PNG.
  DesktopRun shown(std::string("F4") + AfterCapture + "S Idle:3 Enter Alt-O p Alt-M Alt-F Right Alt-K Esc" +
                   " F3 \"31122359.FIG\" Enter Idle:20 S Idle:20 Enter");
  shown.Send({Wedge(100)});
  shown.Run();
  EXPECT_TRUE(shown.state.Choices.Png);
  ASSERT_TRUE(std::filesystem::exists(shown.Saved(".FIG")));
  const std::size_t figRows = ReadPicture(FormatFig, shown.Saved(".FIG")).Rows.size();
  const PngSeen viewed = ReadWithLibpng(shown.Saved(".PNG"));
  ASSERT_TRUE(viewed.Read);
  EXPECT_EQ(viewed.Width, 640u);
  EXPECT_EQ(viewed.Height, figRows);
  EXPECT_EQ(viewed.Colours, 16u);
}

TEST(PngChoice, LastOpensTheLastPngInTheViewerOnlyWhilePngIsChosen) {
  for (const bool keepPng : {true, false}) {
    // Auto-saved as PNG; PNG given up again in More preferences or not;
    // then Show image, Last, Open, the viewer (or the box) ended with Enter.
    const std::string giveUp = keepPng ? "" : " Alt-O p Alt-M Alt-F Left Alt-K Esc";
    DesktopRun run(std::string("F4") + AfterCapture + "Esc Idle:3 Enter" + giveUp +
                   " F3 Alt-L Enter Idle:20 Enter Idle:3 Enter");
    run.state.Choices.AutoSave = true;
    run.state.Choices.Png = true;
    run.Send({Wedge(120)});
    run.Run();
    ASSERT_TRUE(std::filesystem::exists(run.Saved(".PNG"))) << keepPng;
    EXPECT_EQ(run.state.Choices.Png, keepPng);
    EXPECT_EQ(run.Showed("Unknown image format."), !keepPng) << keepPng;
    EXPECT_FALSE(run.Showed("The picture could not be read")) << keepPng;
  }
}

}  // namespace
}  // namespace lumis
