#include "main/Desktop.h"

#include <cstdio>
#include <memory>
#include <string>

#include "display/GraphicsLayer.h"
#include "platform/edges/CaptureDevices.h"
#include "platform/edges/InputChoice.h"
#include "platform/headless/HeadlessFrontend.h"
#include "platform/headless/PngWriter.h"
#include "platform/host/ChildShell.h"
#include "platform/host/Clock.h"
#include "platform/machine/Machine.h"
#include "platform/machine/MachineTerminal.h"
#include "platform/window/TextPainter.h"
#include "platform/window/WindowFrontend.h"
#include "sdr/DemodulatedAudio.h"
#include "shell/StartUp.h"

namespace lumis::cli {

namespace {

// Passes everything on, and keeps the screen that was shown when the
// window closed (or the script ran out), for --dump-screen.
class ScreenKeepingTerminal : public tui::Terminal {
 public:
  explicit ScreenKeepingTerminal(tui::Terminal& inner) : inner_(inner) {}

  void Present(const tui::TextScreen& screen) override {
    // Screens presented after Close was polled still reach the inner terminal but leave the copy
    // alone, so what the program draws while it ends does not replace it.
    if (!closed_) last_ = screen;
    inner_.Present(screen);
  }
  bool Poll(tui::TerminalInput& input) override {
    const bool got = inner_.Poll(input);
    if (got && input.What == tui::TerminalInput::Kind::Close) closed_ = true;
    return got;
  }
  void WaitForInput() override { inner_.WaitForInput(); }

  const tui::TextScreen& Kept() const { return last_; }

 private:
  tui::Terminal& inner_;
  tui::TextScreen last_;
  bool closed_ = false;
};

// A key script's Shot:NAME: the screen shown last as NAME.png in the current
// directory, the text screen in the window's font (the cursor shown).
void WriteShot(const frontend::HeadlessFrontend& headless, const std::string& name) {
  std::string error;
  vga::Frame text;
  if (headless.LastWasText()) {
    text.Resize(frontend::TextPixelsW, frontend::TextPixelsH);
    frontend::PaintText(headless.LastText(), true, text.Pixels);
  }
  if (!frontend::WritePng(name + ".png", headless.LastWasText() ? text : headless.LastFrame(), &error))
    std::fprintf(stderr, "lumis: Shot:%s: %s\n", name.c_str(), error.c_str());
}

}  // namespace

int RunDesktop(ProgramState& state, const DesktopChoice& choice) {
  frontend::HeadlessFrontend headless;
  headless.AddScript(choice.KeyScript);  // checked when the option was read
  if (choice.KeyScript.find("Shot:") != std::string::npos)
    headless.TakeShots([&headless](const std::string& name) { WriteShot(headless, name); });
  std::unique_ptr<frontend::WindowFrontend> window;
  bool noDisplay = false;
  if (choice.Frontend == FrontendKind::Window) {
    std::string error;
    window = frontend::WindowFrontend::Open(&error);
    if (window == nullptr) {
      // Without a screen there is no adapter to draw on: the program ends
      // as on a PC without one.
      std::fprintf(stderr, "lumis: no window: %s\n", error.c_str());
      noDisplay = true;
    }
  }
  frontend::Frontend& out = window != nullptr ? static_cast<frontend::Frontend&>(*window) : headless;
  frontend::Machine machine(out, choice.Adapter);
  GraphicsLayer layer(machine, state.Display);
  if (const std::int16_t status = layer.RegisterDisplayDriver(); status < 0) {
    std::printf("%s\n", RegistrationFailureText(status).c_str());
    return ExitDriverNotRegistered;
  }
  state.Printer.Open(choice.Printer);
  frontend::MachineTerminal machineTerminal(machine);
  ScreenKeepingTerminal terminal(machineTerminal);
  host::SystemClock clock;
  const ImageScreens screens{machine, layer};
  host::UserShell shell(host::ShellSetup::FromEnvironment());
  // The same list as --list-audio.
  const InputDevices devices{edges::ListCaptureDevices, [](const edges::InputChoice& input, std::string& error) {
                               return edges::OpenEdgeSource(input, error, sdr::Demodulate);
                             }};
  DesktopPlatform platform{terminal, clock,
                           [&] { return noDisplay ? AdapterNotUsable : layer.DetectAdapter(); }, stdout, &screens, stderr,
                           &shell, &devices};
  const int code = RunReceiverProgram(state, platform);
  if (choice.DumpScreen) std::fputs(terminal.Kept().ToUtf8().c_str(), stdout);
  return code;
}

}  // namespace lumis::cli
