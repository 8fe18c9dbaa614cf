#include "shell/StartUp.h"

#include <memory>
#include <string>

#include "imagefiles/FileResult.h"
#include "platform/host/DosFile.h"
#include "platform/tui/Button.h"
#include "platform/tui/StaticText.h"
#include "platform/tui/Window.h"
#include "shell/Commands.h"
#include "shell/Credits.h"
#include "shell/DesktopChoices.h"
#include "shell/InputDialog.h"
#include "shell/ReceiverApplication.h"
#include "shell/SettingsFile.h"
#include "shell/SettingsLocation.h"

namespace lumis {

namespace {

// The box is drawn once with the waiting text, then turned into an ordinary dialog by swapping
// that text for a button on the same rows. Without a valid box the greeting is skipped and the
// program goes on.
void ShowGreeting(ReceiverApplication& app) {
  auto box = std::make_unique<tui::Dialog>(tui::Rect(18, 3, 62, 18), "Hello");
  box->SetFlags(0);  // it can neither be moved nor closed while the program gets ready
  box->Insert(std::make_unique<tui::StaticText>(tui::Rect(1, 1, 42, 11), ProgramCreditsText));
  auto* wait = box->Insert(std::make_unique<tui::StaticText>(tui::Rect(1, 12, 42, 14), "\x03-Please Wait-"));
  box = app.ValidView(std::move(box));
  if (box == nullptr) return;
  app.DesktopView().InsertView(*box);
  app.Redraw();
  box->SetFlags(tui::WfMove | tui::WfClose);
  box->Destroy(*wait);
  box->Insert(std::make_unique<tui::Button>(tui::Rect(16, 12, 26, 14), "O~k~", CmOk, tui::BfDefault));
  box->DrawView();
  app.DesktopView().ExecView(*box);
}

// The settings file's failures stay silent, as they always were, unless the
// user named the file.
void ReportNamedFile(std::FILE* err, const SettingsLocation& file, const char* what, std::uint16_t code) {
  // Codes from loading and saving both pass through here, success included, so callers need not
  // test for it first.
  if (file.Place != SettingsPlace::Named || code == host::DosOk) return;
  std::fprintf(err, "lumis: %s '%s': %s\n", what, file.Name.c_str(), FileResultText(code));
}

}  // namespace

void ShowStartupNotice(tui::Terminal& terminal) {
  // The text console: blue background, the foreground as it was.
  constexpr std::uint8_t Attr = 0x17;
  tui::TextScreen screen;
  screen.Clear(Attr);
  const char* lines[] = {
      "",
      "LUMIS - satellite and radio facsimile receiver",
      "The LUMIS project",
      "Weather-fax reception for Linux",
      "",
      "",
      "",
      "",
      "            The Graphics Interchange Format(c) is the Copyright property",
      "            of its owner. GIF(sm) is a Service Mark property of its",
      "            owner.",
      "            TIF is a trademark of its owner.",
      "",
      "                        Press any key to start LUMIS ...",
  };
  int y = 0;
  for (const char* line : lines) {
    int x = 0;
    // One byte fills one cell, so the lines must stay in single-byte characters; a UTF-8 letter of
    // two bytes would take two cells.
    for (const char* c = line; *c != '\0'; ++c) screen.Put(x++, y, static_cast<std::uint8_t>(*c), Attr);
    ++y;
  }
  // After the 14 lines y is 14, which puts the cursor at the start of the row below the prompt.
  screen.SetCursor(0, y, true);
  terminal.Present(screen);
  for (;;) {
    tui::TerminalInput in;
    // Pending input is taken first and the wait comes only when none is left, so the loop does not
    // spin. Input that is neither a key nor a close is dropped.
    if (terminal.Poll(in)) {
      if (in.What == tui::TerminalInput::Kind::Key || in.What == tui::TerminalInput::Kind::Close) return;
    } else {
      terminal.WaitForInput();
    }
  }
}

int RunReceiverProgram(ProgramState& state, DesktopPlatform& platform) {
  ShowStartupNotice(platform.Terminal);
  state.Schedule = MakeScheduleList();
  if (platform.DetectAdapter() != 0) {
    std::fputs("Graphics card supported not found. Program aborted.\n\n", platform.Out);
    std::fflush(platform.Out);
    return ExitNoAdapter;
  }
  ReceiverApplication app(platform.Terminal, state, platform.Clock, platform.Screens, platform.Shell,
                          platform.Devices);
  const SettingsLocation& file = state.SettingsFile;
  std::uint16_t loaded = LoadSettings(state.Settings, file.Name);
  if (const std::string earlier = EarlierSettingsFile(state.ProgramDirectory, file);
      loaded == host::DosFileNotFound && !earlier.empty())
    loaded = LoadSettings(state.Settings, earlier);
  // A missing file is a first run (it is written at the end), and a short
  // one counts as far as it goes.
  if (loaded != host::DosFileNotFound && loaded != host::DosShortRead) {
    ReportNamedFile(platform.Err, file, "cannot read the settings file", loaded);
  }
  FitReceiverSettings(state);
  ShowGreeting(app);
  app.Run();
  ReportNamedFile(platform.Err, file, "the settings were not saved to", SaveSettingsAt(state.Settings, file));
  // Written only when something was chosen, so that a run that chooses
  // nothing leaves the settings file alone beside the program, as ever.
  const std::string choices = DesktopChoicesFileName(file.Name);
  if (LoadDesktopChoices(choices) != state.Choices) {
    const SettingsLocation named{choices, file.Place};
    ReportNamedFile(platform.Err, named, "the desktop's choices were not saved to",
                    SaveDesktopChoices(choices, state.Choices));
  }
  return ExitNormal;
}

}  // namespace lumis
