// The application object of the receiver: the desktop with the program's
// menu bar and status line, the clock views over the status line's right
// end, the command dispatch, the idle hook and the out-of-memory message.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/GraphicsLayer.h"
#include "platform/host/ChildShell.h"
#include "platform/host/Clock.h"
#include "platform/machine/HostFileSystem.h"
#include "platform/machine/Machine.h"
#include "platform/tui/Application.h"
#include "receiver/ImageOperations.h"
#include "schedule/WaitImages.h"
#include "shell/ClockViews.h"
#include "shell/InputDialog.h"
#include "shell/ProgramState.h"

namespace lumis {

// The image screens: the machine they run on and its graphics layer.
struct ImageScreens {
  frontend::Machine& Machine;
  GraphicsLayer& Layer;
};

class ReceiverApplication : public tui::Application, public SuspendableDesktop, public WaitingDesktop {
 public:
  // The program's clock runs on the host's clock given here. Without image
  // screens the image operations report that no graphics screen could be
  // opened; without a shell, DOS shell comes straight back; without input
  // devices Set hardware has no Input button.
  ReceiverApplication(tui::Terminal& terminal, ProgramState& state, const host::Clock& hostClock,
                      const ImageScreens* screens = nullptr, host::ChildShell* shell = nullptr,
                      const InputDevices* devices = nullptr);
  ~ReceiverApplication() override;

  void HandleEvent(tui::Event& ev) override;
  void Idle() override;
  void OutOfMemory() override;
  void SuspendDesktop() override { Suspend(); }
  void ResumeDesktop() override { Resume(); }

  ProgramState& State() { return state_; }
  // The clock everything in the program reads (Set clock moves it).
  const host::Clock& SystemClock() const { return clock_; }
  // The image screens; null when there are none.
  const ImageScreens* Screens() const { return screens_; }
  // The disk as the file dialogs see it.
  tui::FileSystem& Files() { return files_; }
  TimeView& Time() { return *timeView_; }
  DateView& Date() { return *dateView_; }
  void SetActiveWaitBox(ActiveWaitBox* box) override { activeWaitBox_ = box; }
  OperationResult ScheduledReception() override { return Operate(&ImageOperations::ScheduledReception); }
  // The text of the box for a receiving operation's non-zero result.
  std::string ResultMessage(OperationResult result) const override;

 protected:
  std::unique_ptr<tui::MenuBar> InitMenuBar(const tui::Rect& bounds) override;
  std::unique_ptr<tui::StatusLine> InitStatusLine(const tui::Rect& bounds) override;

 private:
  // Runs a command of the program; false for one it does not know.
  bool RunCommand(tui::Command command);
  // Capture, calibration and free show: the operation, the desktop
  // redrawn, and a message for what went wrong.
  void RunReceivingOperation(tui::Command command);
  // One image operation on the image screens; the names of the pictures it
  // saved go to `saved` when one is given.
  OperationResult Operate(OperationResult (ImageOperations::*driver)(), std::vector<std::string>* saved = nullptr);
  std::string InputFault() const;

  tui::Terminal& terminal_;
  ProgramState& state_;
  host::ProgramClock clock_;
  const ImageScreens* screens_;
  host::ChildShell* shell_;
  const InputDevices* devices_;
  frontend::HostFileSystem files_;
  TimeView* timeView_ = nullptr;
  DateView* dateView_ = nullptr;
  ActiveWaitBox* activeWaitBox_ = nullptr;
};

}  // namespace lumis
