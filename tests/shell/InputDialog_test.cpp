// Choosing the input in the desktop (Set hardware, Input...): the serial
// interface, a sound card of those the system lists, or a recording; what
// the sampling then receives from, what is remembered, and the receiver
// settings of a first run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/edges/SyntheticSource.h"
#include "shell/InputDialog.h"
#include "shell/ShellDesk.h"

namespace lumis {
namespace {

using testing::Has;
using testing::ShellDesk;
namespace Key = tui::Key;

// The host as the dialog sees it: two sound cards, and inputs that open
// (or not) as a test says, each open recorded.
struct FakeDevices {
  std::vector<std::string> Cards = {"alsa_input.pci-0000_00_1b.0.analog-stereo",
                                    "alsa_output.pci-0000_00_1b.0.analog-stereo.monitor"};
  std::string Refusal;  // not empty: nothing opens, for this reason
  std::vector<edges::InputChoice> Opened;
  edges::EdgeSource* Last = nullptr;

  InputDevices Devices() {
    return {[this](std::string&) { return Cards; },
            [this](const edges::InputChoice& choice, std::string& error) -> std::unique_ptr<edges::EdgeSource> {
              Opened.push_back(choice);
              if (!Refusal.empty()) {
                error = Refusal;
                return nullptr;
              }
              auto source = std::make_unique<edges::SyntheticSource>([](double) { return 1900.0; });
              Last = source.get();
              return source;
            }};
  }
};

struct InputDesk : ShellDesk {
  FakeDevices host;
  InputDevices devices = host.Devices();
  void RunWithDevices() {
    app = std::make_unique<ReceiverApplication>(terminal, state, clock, nullptr, nullptr, &devices);
    app->Run();
  }
  // Options, Hardware, Input...
  void OpenInput() { terminal.Key(tui::AltKeyOf('o')).Type("h").Key(tui::AltKeyOf('i')); }
  // O~k~ in Input, then Set hardware left with Esc.
  void Accept() { terminal.Key(tui::AltKeyOf('k')).Key(Key::Esc); }
};

TEST(ChooseInput, TheSoundCardChosenFromTheListIsOpenedAndRemembered) {
  InputDesk d;
  std::string shown;
  d.OpenInput();
  d.terminal.Then(d.Keep(shown));
  // Sound card, then the second device of the list.
  d.terminal.Key(Key::Down).Key(tui::AltKeyOf('c')).Key(Key::Down).Key(Key::Down);
  d.Accept();
  d.RunWithDevices();
  // The list: the system's default first, then what the host lists.
  EXPECT_TRUE(Has(shown, "The system's default")) << shown;
  EXPECT_TRUE(Has(shown, "alsa_output.pci-0000_00_1b.0.analog-stereo.monitor")) << shown;
  EXPECT_TRUE(Has(shown, "(\x07) Serial interface")) << shown;
  ASSERT_EQ(d.host.Opened.size(), 1u);
  EXPECT_EQ(d.host.Opened[0].Kind, edges::InputKind::Audio);
  EXPECT_EQ(d.host.Opened[0].Name, "alsa_output.pci-0000_00_1b.0.analog-stereo.monitor");
  EXPECT_EQ(d.state.Sampling.Source(), d.host.Last);
  EXPECT_EQ(d.state.Input.Kind, edges::InputKind::Audio);
  EXPECT_EQ(d.state.Choices.Input, "audio:alsa_output.pci-0000_00_1b.0.analog-stereo.monitor");
}

TEST(ChooseInput, TheDefaultSoundCardARecordingAndTheSerialInterfaceAgain) {
  struct Case {
    const char* Name;
    std::function<void(testing::ScriptedTerminal&)> Keys;
    edges::InputKind Kind;
    std::string Remembered;
  };
  const Case cases[] = {
      {"default card", [](auto& t) { t.Key(Key::Down); }, edges::InputKind::Audio, "audio"},
      {"recording",
       [](auto& t) { t.Keys({Key::Down, Key::Down}).Key(tui::AltKeyOf('r')).Type("/srv/fax/chart.wav"); },
       edges::InputKind::Recording, "wav:/srv/fax/chart.wav"},
      // From the sound card up to the serial interface.
      {"serial", [](auto& t) { t.Key(Key::Up); }, edges::InputKind::Serial, "serial"},
  };
  for (const Case& c : cases) {
    InputDesk d;
    if (c.Kind == edges::InputKind::Serial) d.state.Input.Kind = edges::InputKind::Audio;
    d.OpenInput();
    c.Keys(d.terminal);
    d.Accept();
    d.RunWithDevices();
    ASSERT_EQ(d.host.Opened.size(), 1u) << c.Name;
    EXPECT_EQ(d.host.Opened[0].Kind, c.Kind) << c.Name;
    EXPECT_EQ(d.state.Input.Kind, c.Kind) << c.Name;
    EXPECT_EQ(d.state.Choices.Input, c.Remembered) << c.Name;
  }
}

TEST(ChooseInput, AnInputThatCannotBeOpenedSaysWhyAndTheInputStays) {
  InputDesk d;
  d.host.Refusal = "cannot open '/srv/none.wav': No such file or directory";
  std::string box;
  d.OpenInput();
  d.terminal.Keys({Key::Down, Key::Down}).Key(tui::AltKeyOf('r')).Type("/srv/none.wav").Key(tui::AltKeyOf('k'));
  d.terminal.Then(d.Keep(box)).Key(Key::Enter).Key(Key::Esc);
  d.RunWithDevices();
  EXPECT_TRUE(Has(box, "The input stays as it was:")) << box;
  EXPECT_TRUE(Has(box, "Cannot open '/srv/none.wav'")) << box;
  EXPECT_EQ(d.state.Input.Kind, edges::InputKind::Serial);
  EXPECT_EQ(d.state.Choices.Input, "");
  // A recording with no name is not even tried.
  InputDesk unnamed;
  unnamed.OpenInput();
  unnamed.terminal.Keys({Key::Down, Key::Down}).Key(tui::AltKeyOf('k')).Key(Key::Enter).Key(Key::Esc);
  unnamed.RunWithDevices();
  EXPECT_TRUE(unnamed.host.Opened.empty());
  EXPECT_EQ(unnamed.state.Choices.Input, "");
}

TEST(ChooseInput, CancelChangesNothingAndWithoutDevicesSetHardwareIsAsEver) {
  InputDesk d;
  d.OpenInput();
  d.terminal.Key(Key::Down).Key(Key::Esc).Key(Key::Esc);
  d.RunWithDevices();
  EXPECT_TRUE(d.host.Opened.empty());
  EXPECT_EQ(d.state.Choices.Input, "");

  // No button right of Cancel, and Alt-I opens nothing.
  ShellDesk plain;
  std::string shown;
  plain.terminal.Key(tui::AltKeyOf('o')).Type("h").Key(tui::AltKeyOf('i')).Then(plain.Keep(shown)).Key(Key::Esc);
  plain.Run();
  EXPECT_FALSE(Has(shown, "Input...")) << shown;
  EXPECT_FALSE(Has(shown, " Input ")) << shown;
}

// The receiver settings as the input asks for them while the user has set
// none.
TEST(ReceiverSettingsByInput, AudioOnTheHfBaseSerialOnTheProgramsOwnAndTheUsersOwnStay) {
  // 1500 and 2300 Hz as the measurement reads them: x 1190000 / 1193180.
  constexpr std::uint16_t HfBlack = 1496, HfWhite = 2294;
  struct Case {
    const char* Name;
    edges::InputKind Kind;
    bool StartOnHf;       // the record starts on the HF base (else the defaults)
    bool GivenByThisRun;  // ... put there by this run
    std::uint16_t LpmAt;  // a lines-per-minute choice the user made, 9: none
    std::uint16_t Lpm, Black, White;
  };
  const Case cases[] = {
      {"defaults, sound card", edges::InputKind::Audio, false, false, 9, 1, HfBlack, HfWhite},
      {"defaults, recording", edges::InputKind::Recording, false, false, 9, 1, HfBlack, HfWhite},
      {"defaults, serial", edges::InputKind::Serial, false, false, 9, 2, 1000, 5000},
      {"given HF, back to serial", edges::InputKind::Serial, true, true, 9, 2, 1000, 5000},
      {"the user's HF, serial", edges::InputKind::Serial, true, false, 9, 1, HfBlack, HfWhite},
      {"the user's 60 lpm, sound card", edges::InputKind::Audio, false, false, 0, 0, 1000, 5000},
  };
  for (const Case& c : cases) {
    ProgramState state;
    state.Input.Kind = c.Kind;
    state.HfBaseGiven = c.GivenByThisRun;
    if (c.StartOnHf) {
      state.Settings.SetLpmChoice(1);
      state.Settings.SetCompressionChoice(2);
      state.Settings.SetXAxisChoice(0);
      state.Settings.SetYAxisChoice(0);
      state.Settings.SetPhasingChoice(2);
      state.Settings.SetStoredBlackLevel(HfBlack);
      state.Settings.SetStoredWhiteLevel(HfWhite);
    }
    if (c.LpmAt != 9) state.Settings.SetLpmChoice(c.LpmAt);
    FitReceiverSettings(state);
    const SettingsRecord& s = state.Settings;
    EXPECT_EQ(s.LpmChoice(), c.Lpm) << c.Name;
    EXPECT_EQ(s.StoredBlackLevel(), c.Black) << c.Name;
    EXPECT_EQ(s.StoredWhiteLevel(), c.White) << c.Name;
    if (c.Lpm == 1) {
      // 5:12, left to right, top down, start tone, stop 450 Hz, white phasing.
      EXPECT_EQ(s.CompressionChoice(), 2) << c.Name;
      EXPECT_EQ(s.XAxisChoice(), 0) << c.Name;
      EXPECT_EQ(s.YAxisChoice(), 0) << c.Name;
      EXPECT_EQ(s.StartToneChoice(), 1) << c.Name;
      EXPECT_EQ(s.StopToneChoice(), 1) << c.Name;
      EXPECT_EQ(s.PhasingChoice(), 2) << c.Name;
    }
    // Nothing outside the receiver's choices and levels moves.
    const SettingsRecord defaults;
    for (std::size_t at = 0; at < SettingsRecord::Size; ++at) {
      const bool receiver = (at >= 8 && at < 26) || (at >= 110 && at < 114);
      if (!receiver) {
        EXPECT_EQ(s.Bytes()[at], defaults.Bytes()[at]) << c.Name << " byte " << at;
      }
    }
  }
}

TEST(ReceiverSettingsByInput, ChoosingTheSoundCardAndThenTheSerialInterfaceAgain) {
  InputDesk d;
  std::uint16_t lpmOnTheSoundCard = 0;
  d.OpenInput();
  d.terminal.Key(Key::Down);
  d.Accept();
  d.terminal.Then([&] { lpmOnTheSoundCard = d.state.Settings.LpmChoice(); });
  d.OpenInput();
  d.terminal.Key(Key::Up);
  d.Accept();
  d.RunWithDevices();
  EXPECT_EQ(lpmOnTheSoundCard, 1);  // 120 lines a minute
  EXPECT_EQ(d.state.Settings, SettingsRecord());
}

}  // namespace
}  // namespace lumis
