// The desktop as a sound-card user starts it from the menu, run headless:
// the input chosen in the desktop and kept for the next start, --input
// still winning, the receiver settings of a first run, auto-save and PNG
// as remembered choices, and the calibration's Auto on the sample of
// `make run`.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/SettingsRecord.h"
#include "support/RunLumis.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::RunLumis;
using testing::TempDir;

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// The receiver's nine choices (bytes 8..25) and the stored black and white
// levels (110..113) of a settings file.
struct Receiver {
  std::vector<std::uint16_t> Choices;
  std::uint16_t Black = 0, White = 0;
};

Receiver ReceiverOf(const std::vector<std::uint8_t>& file) {
  Receiver r;
  for (std::size_t k = 0; k < 9; ++k) r.Choices.push_back(WordAt(file, 8 + 2 * k));
  r.Black = WordAt(file, 110);
  r.White = WordAt(file, 112);
  return r;
}

// The HF radiofax choices: 120 lpm, 5:12, unknown duty cycle, left to
// right, top down, colour, start tone, stop 450 Hz, white phasing; and
// 1500 / 2300 Hz as the measurement reads them (x 1190000 / 1193180).
const std::vector<std::uint16_t> HfChoices = {1, 2, 0, 0, 0, 0, 1, 1, 2};
constexpr std::uint16_t HfBlack = 1496, HfWhite = 2294;
// The program's own first-run choices (the MeteoSat preset), 1000 / 5000.
const std::vector<std::uint16_t> SerialChoices = {2, 0, 0, 1, 1, 0, 1, 1, 1};

class DesktopInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // A short HF transmission: the test transmitter's chart.
    const auto made = RunLumis("generate --test-chart '" + Recording() + "'", dir_);
    ASSERT_EQ(made.Exit, 0) << made.Err;
  }
  std::string Recording() const { return dir_.File("chart.wav"); }
  // The desktop with its settings in the test's folder, run from there.
  testing::LumisRun Desktop(const std::string& options, const std::string& keys) {
    dir_.Write("keys.txt", std::vector<std::uint8_t>(keys.begin(), keys.end()));
    return RunLumis("--settings '" + dir_.File("LUMIS.CNF") + "' --frontend=headless " + options + " --keys='" +
                        dir_.File("keys.txt") + "' --dump-screen",
                    dir_, "cd '" + dir_.Dir() + "'");
  }
  TempDir dir_;
};

// Options, Hardware, Input...
constexpr const char* OpenInput = "Enter Enter Alt-O h Alt-I ";

TEST_F(DesktopInput, ARecordingChosenInTheDesktopIsKeptForTheNextStartAndInputWins) {
  // Recording, its name, O~k~; Set hardware left with Esc.
  auto run = Desktop("", std::string(OpenInput) + "Down Down Alt-R \"" + Recording() + "\" Alt-K Esc Alt-X");
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const std::string kept = Text(dir_.Read("lumis-desktop.conf"));
  EXPECT_NE(kept.find("\ninput=wav:" + Recording() + "\n"), std::string::npos) << kept;
  // The settings file keeps its 164 bytes; a first run that chose a
  // recording receives with the HF settings.
  const auto settings = dir_.Read("LUMIS.CNF");
  ASSERT_EQ(settings.size(), 164u);
  EXPECT_EQ(ReceiverOf(settings).Choices, HfChoices);
  EXPECT_EQ(ReceiverOf(settings).White, HfWhite);

  // Started again: the dialog shows the recording chosen.
  run = Desktop("", OpenInput);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_NE(run.Out.find("(\u2022) Recording"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find(Recording()), std::string::npos) << run.Out;

  // --input wins for the run, and the remembered choice stays.
  run = Desktop("--input serial", OpenInput);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_NE(run.Out.find("(\u2022) Serial interface"), std::string::npos) << run.Out;
  EXPECT_EQ(Text(dir_.Read("lumis-desktop.conf")), kept);
}

TEST_F(DesktopInput, TheRememberedInputReceivesAndAutoSaveKeepsThePictureAsPng) {
  dir_.Write("lumis-desktop.conf", [&] {
    const std::string text = "input=wav:" + Recording() + ",fast\nauto-save=on\npng=on\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
  }());
  // F4 on the desktop: the picture, the pan screen left with Esc, the box.
  auto run = Desktop("", "Enter Enter F4 Idle:1000000 Esc Idle:3");
  ASSERT_EQ(run.Exit, 0) << run.Err;
  // The box names the picture, a time stamp: eight digits and .PNG.
  ASSERT_NE(run.Out.find("Picture saved as"), std::string::npos) << run.Out;
  const std::size_t png = run.Out.find(".PNG");
  ASSERT_TRUE(png != std::string::npos && png >= 8) << run.Out;
  const std::string name = run.Out.substr(png - 8, 12);
  ASSERT_EQ(name.find_first_not_of("0123456789"), 8u) << name;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, dir_.File(name).c_str()), 0) << name << ": " << image.message;
  EXPECT_EQ(image.width, 640u);
  EXPECT_GT(image.height, 50u);
  png_image_free(&image);

  // --input serial for this run: no signal, and nothing saved.
  std::filesystem::remove(dir_.File(name));
  run = Desktop("--input serial --com1 /nonexistent/ttyS9", "Enter Enter F4 Idle:3");
  EXPECT_NE(run.Out.find("Time out reading radio signal."), std::string::npos) << run.Out;
  EXPECT_FALSE(std::filesystem::exists(dir_.File(name)));
}

TEST_F(DesktopInput, ARememberedInputThatIsGoneGivesWayToTheSerialInterface) {
  const std::string text = "input=wav:" + dir_.File("gone.wav") + "\n";
  dir_.Write("lumis-desktop.conf", std::vector<std::uint8_t>(text.begin(), text.end()));
  const auto run = Desktop("--com1 /nonexistent/ttyS9", "Enter Enter F4 Idle:3");
  EXPECT_EQ(run.Exit, 0) << run.Err;
  EXPECT_NE(run.Err.find("the input chosen last time (wav:" + dir_.File("gone.wav") + ")"), std::string::npos)
      << run.Err;
  EXPECT_NE(run.Out.find("Time out reading radio signal."), std::string::npos) << run.Out;
  // The choice stays for the user to change.
  EXPECT_EQ(Text(dir_.Read("lumis-desktop.conf")), text);
}

TEST_F(DesktopInput, AFirstRunFromAudioIsOnTheHfSettingsFromSerialOnTheProgramsOwn) {
  struct Case {
    std::string Input;
    std::vector<std::uint16_t> Choices;
    std::uint16_t Black, White;
  };
  const Case cases[] = {
      {"--input 'wav:" + Recording() + ",fast'", HfChoices, HfBlack, HfWhite},
      {"--input serial", SerialChoices, 1000, 5000},
      {"", SerialChoices, 1000, 5000},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir_.File("LUMIS.CNF"));
    const auto run = Desktop(c.Input, "Enter Enter Alt-X");
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const auto settings = dir_.Read("LUMIS.CNF");
    ASSERT_EQ(settings.size(), 164u) << c.Input;
    const Receiver r = ReceiverOf(settings);
    EXPECT_EQ(r.Choices, c.Choices) << c.Input;
    EXPECT_EQ(r.Black, c.Black) << c.Input;
    EXPECT_EQ(r.White, c.White) << c.Input;
    // Nothing was chosen in the desktop: nothing is written beside it.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("lumis-desktop.conf"))) << c.Input;
  }
  // A settings file there that still holds the program's first settings
  // gives way to the HF base for a recording too; one the user changed
  // (60 lines a minute) is kept.
  auto run = Desktop("--input 'wav:" + Recording() + ",fast'", "Enter Enter Alt-X");
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(ReceiverOf(dir_.Read("LUMIS.CNF")).Choices, HfChoices);
  SettingsRecord mine;
  mine.SetLpmChoice(0);
  const auto bytes = mine.Bytes();
  dir_.Write("LUMIS.CNF", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  run = Desktop("--input 'wav:" + Recording() + ",fast'", "Enter Enter Alt-X");
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(Text(dir_.Read("LUMIS.CNF")), Text(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
}

TEST_F(DesktopInput, TheCalibrationsAutoOnTheSampleFindsItsLevelsWithinAGreyLevel) {
  // A settings file on the HF choices, with the levels not yet calibrated.
  SettingsRecord record;
  for (std::size_t k = 0; k < HfChoices.size(); ++k) record.SetWord(8 + 2 * k, HfChoices[k]);
  const auto bytes = record.Bytes();
  dir_.Write("LUMIS.CNF", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  // Image menu, Calibration; Auto three times a few lines apart; Enter.
  const auto run = Desktop("--input 'wav:" LUMIS_SAMPLE_RECORDING ",fast'",
                           "Enter Enter Alt-I a Idle:40 A Idle:20 A Idle:20 A Idle:20 Enter Alt-X");
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const Receiver r = ReceiverOf(dir_.Read("LUMIS.CNF"));
  // The sample is received on 1500 and 2300 Hz; a grey level is 800 / 15 Hz.
  EXPECT_NEAR(r.Black, HfBlack, 800 / 15);
  EXPECT_NEAR(r.White, HfWhite, 800 / 15);
}

}  // namespace
}  // namespace lumis
