/*
 * Runs the Input dialog and switches the receiver to the source chosen there. The answer is turned
 * into the text form of --input, parsed back into a choice and opened; only an opened source
 * changes the program state. The receiver settings are then fitted to the new input, which relies
 * on the state already holding it.
 */
#include "shell/InputDialog.h"

#include <cctype>

#include "platform/host/Directory.h"
#include "platform/tui/Button.h"
#include "platform/tui/InputLine.h"
#include "platform/tui/ListViewer.h"
#include "platform/tui/MessageBox.h"
#include "platform/tui/ScrollBar.h"
#include "platform/tui/StaticText.h"
#include "receiver/HfFaxSettings.h"
#include "shell/Commands.h"
#include "shell/DialogControls.h"

namespace lumis {

namespace {

// A host path may be longer than a DOS name.
constexpr std::size_t MostRecordingName = 255;

// These are item positions in the dialog's cluster, so they must keep the order in which
// ChooseInput lists the items.
enum : std::uint16_t { KindSerial = 0, KindSoundCard = 1, KindRecording = 2 };

// The result 3 matches no item of the cluster, and ChooseInput takes O~k~ with that value as no
// choice made.
std::uint16_t KindOf(const edges::InputChoice& input) {
  switch (input.Kind) {
    case edges::InputKind::Serial: return KindSerial;
    case edges::InputKind::Audio: return KindSoundCard;
    case edges::InputKind::Recording: return KindRecording;
    default: return 3;  // none of the three: raw samples, given on the command line
  }
}

}  // namespace

std::string InputText(std::uint16_t kind, const std::string& device, const std::string& file) {
  switch (kind) {
    case KindSoundCard: return edges::InputText(edges::InputKind::Audio, device);
    case KindRecording: return edges::InputText(edges::InputKind::Recording, file);
    default: return edges::InputText(edges::InputKind::Serial, "");
  }
}

// Reads state.Input, so it must run after the input has changed. From first-run defaults, a sound
// card brings the HF base and sets HfBaseGiven; going back to serial restores the defaults if
// nothing was altered. One altered setting makes the comparison fail and the user's values stay.
void FitReceiverSettings(ProgramState& state) {
  const SettingsRecord defaults;
  const SettingsRecord hf = HfFaxSettings();
  if (state.Input.Kind != edges::InputKind::Serial) {
    if (SameReceiverSettings(state.Settings, defaults)) {
      CopyReceiverSettings(hf, state.Settings);
      state.HfBaseGiven = true;
    }
  } else if (state.HfBaseGiven) {
    if (SameReceiverSettings(state.Settings, hf)) CopyReceiverSettings(defaults, state.Settings);
    // Cleared even when the settings were kept: from here on they count as the user's own.
    state.HfBaseGiven = false;
  }
}

void ChooseInput(tui::Application& app, ProgramState& state, const InputDevices& devices) {
  // Wide, so that the long names the sound system gives its devices show.
  auto d = std::make_unique<tui::Dialog>(tui::Rect(2, 2, 78, 21), "Input");
  auto* kind = AddCluster(*d, tui::Rect(3, 3, 73, 4), {"Serial interface", "Sound card", "Recording"},
                          tui::Rect(2, 2, 20, 3), "~I~nput", HcInputKind);
  // The bar is inserted first because the list box is built with a pointer to it.
  auto* bar = d->Insert(std::make_unique<tui::ScrollBar>(tui::Rect(73, 6, 74, 11)));
  auto* cards = d->Insert(std::make_unique<tui::ListBox>(tui::Rect(3, 6, 73, 11), 1, nullptr, bar));
  cards->SetHelpContext(HcInputSoundCard);
  d->Insert(std::make_unique<tui::Label>(tui::Rect(2, 5, 20, 6), "Sound ~c~ard", cards));
  auto* file = d->Insert(std::make_unique<tui::InputLine>(tui::Rect(3, 13, 74, 14), MostRecordingName));
  file->SetHelpContext(HcInputRecording);
  d->Insert(std::make_unique<tui::Label>(tui::Rect(2, 12, 30, 13), "~R~ecording (WAV file)", file));
  AddOkCancel(*d, tui::Rect(25, 15, 35, 17), tui::Rect(39, 15, 51, 17));

  std::string listError;
  std::vector<std::string> names = devices.ListSoundCards ? devices.ListSoundCards(listError)
                                                          : std::vector<std::string>();
  // Item 0 stands for the default device, so real devices start at 1. When listing gives nothing,
  // this item alone is offered.
  names.insert(names.begin(), DefaultSoundCardText);
  int current = 0;
  if (state.Input.Kind == edges::InputKind::Audio && !state.Input.Name.empty()) {
    // -1 marks the remembered device as not found yet. With two cards listed, a missing one is
    // added as item 3 and focused.
    current = -1;
    for (std::size_t i = 1; i < names.size(); ++i)
      if (names[i] == state.Input.Name) current = static_cast<int>(i);
    // A device that is not there now is still offered as chosen.
    if (current < 0) {
      names.push_back(state.Input.Name);
      current = static_cast<int>(names.size() - 1);
    }
  }
  cards->NewList(names);
  cards->FocusItem(current);
  kind->SetValue(KindOf(state.Input));
  if (state.Input.Kind == edges::InputKind::Recording) file->SetText(state.Input.Name);
  kind->Select();

  // The dialog stays owned here until the function ends, so kind, cards and file can still be read
  // after it has closed.
  d = app.ValidView(std::move(d));
  if (d == nullptr) return;
  if (app.DesktopView().ExecView(*d) == CmCancel || kind->Value() > KindRecording) return;

  const std::uint16_t chosen = kind->Value();
  // Item 0 becomes an empty device name, which InputText takes as the default sound card.
  const std::string device = cards->FocusedItem() > 0 ? names[static_cast<std::size_t>(cards->FocusedItem())] : "";
  // A recording is remembered by its full name: Change dir moves the
  // current directory, not the recording.
  const std::string recording = file->Text().empty() ? std::string() : host::FullName(file->Text());
  const std::string text = InputText(chosen, device, recording);
  edges::InputChoice input = state.Input;  // the serial devices stay
  std::string error;
  std::unique_ptr<edges::EdgeSource> source;
  // An empty name is caught before parsing, so that the user gets a message about the missing
  // name.
  if (chosen == KindRecording && recording.empty()) {
    error = "no recording was named.";
  } else if (edges::ParseInputChoice(text, input, error) && devices.Open) {
    source = devices.Open(input, error);
  }
  // Reached with a null source after a missing name, a failed parse or a failed opening. Nothing
  // in the state has been touched yet, so returning here keeps the old input.
  if (source == nullptr) {
    // The messages start in lower case but stand on a line of their own here. The cast to unsigned
    // char is needed because toupper is undefined for negative values other than EOF.
    if (!error.empty()) error[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(error[0])));
    tui::MessageBox(app, "\x03" "The input stays as it was:\r\x03" + error, tui::MfError | tui::MfOkButton);
    return;
  }
  // From here on nothing can refuse the choice. The source, the parsed input and the remembered
  // text change together, so that they describe the same input.
  state.Sampling.SetSource(std::move(source));
  state.Input = input;
  state.Choices.Input = text;
  FitReceiverSettings(state);
}

}  // namespace lumis
