#include "shell/ReceiverApplication.h"

#include <cstdio>
#include <new>
#include <string>

#include "platform/tui/MenuBar.h"
#include "platform/tui/MessageBox.h"
#include "schedule/ScheduleDialog.h"
#include "shell/Commands.h"
#include "shell/ReceiverMenus.h"
#include "shell/SetClock.h"
#include "shell/TimeDateDialog.h"

namespace lumis {

namespace {

// The schedule's Insert asks with the time/date dialog.
std::optional<host::DateTime> AskInsertTime(tui::Application& app) {
  const std::optional<TimeDateRecord> r = AskTimeDate(app, tui::Rect(25, 8, 55, 16), "Insert", HcScheduleInsert);
  if (!r) return std::nullopt;
  host::DateTime t;
  t.Year = r->Year;
  t.Month = r->Month;
  t.Day = r->Day;
  t.Hour = r->Hour;
  t.Minute = r->Minute;
  t.Second = 0;
  return t;
}

}  // namespace

ReceiverApplication::ReceiverApplication(tui::Terminal& terminal, ProgramState& state,
                                         const host::Clock& hostClock, const ImageScreens* screens)
    : Application(terminal), state_(state), clock_(hostClock), screens_(screens) {
  InitScreen();
  SetHelpContext(HcApplication);
  // The date over the last 23 columns of the bottom line, the time over the
  // last 9, in front of it.
  const tui::Rect r = Extent();
  dateView_ = Insert(std::make_unique<DateView>(tui::Rect(r.B.X - 23, r.B.Y - 1, r.B.X, r.B.Y), clock_));
  timeView_ = Insert(std::make_unique<TimeView>(tui::Rect(r.B.X - 9, r.B.Y - 1, r.B.X, r.B.Y), clock_));
}

ReceiverApplication::~ReceiverApplication() = default;

std::unique_ptr<tui::MenuBar> ReceiverApplication::InitMenuBar(const tui::Rect& bounds) {
  return std::make_unique<tui::MenuBar>(bounds, ReceiverMenuBar());
}

std::unique_ptr<tui::StatusLine> ReceiverApplication::InitStatusLine(const tui::Rect& bounds) {
  return std::make_unique<ReceiverStatusLine>(bounds, ReceiverStatusDefs());
}

void ReceiverApplication::Idle() {
  Application::Idle();
  timeView_->Update();
  dateView_->Update();
  if (activeWaitBox_ != nullptr) activeWaitBox_->UpdateCountdown();
}

void ReceiverApplication::OutOfMemory() {
  tui::MessageBox(*this, "\x03" "Not enough memory available to complete operation.",
                  tui::MfError | tui::MfOkButton);
}

void ReceiverApplication::HandleEvent(tui::Event& ev) {
  Application::HandleEvent(ev);
  if (ev.What != tui::EventKind::Command) return;
  try {
    if (RunCommand(ev.Command)) ClearEvent(ev);
  } catch (const std::bad_alloc&) {
    // A command that could not build what it needs does nothing else.
    ClearEvent(ev);
    try {
      OutOfMemory();
    } catch (const std::bad_alloc&) {
      // Not even the message fits: the program goes on without it.
    }
  }
}

bool ReceiverApplication::RunCommand(tui::Command command) {
  switch (command) {
    case CmCapture:
    case CmCalibrate:
    case CmFreeShow:
      RunReceivingOperation(command);
      return true;
    case CmSetSchedule:
      SetSchedule(*this, state_.Schedule, [this] { return AskInsertTime(*this); });
      return true;
    case CmWaitImages:
      WaitImages(*this, *this, state_.Schedule, clock_, state_.Settings.StartToneChoice() != 0);
      return true;
    case CmSetClock:
      if (SetClock(*this, clock_)) {
        timeView_->Forget();
        dateView_->Forget();
      }
      return true;
    default:
      return ShowNotAvailableYet(command);
  }
}

void ReceiverApplication::RunReceivingOperation(tui::Command command) {
  OperationResult result = 0;
  if (command == CmCapture) result = Operate(&ImageOperations::CaptureOperation);
  if (command == CmCalibrate) result = Operate(&ImageOperations::CalibrateOperation);
  if (command == CmFreeShow) result = Operate(&ImageOperations::FreeShowOperation);
  Redraw();
  if (result != 0) tui::MessageBox(*this, ReceivingResultMessage(result), tui::MfError | tui::MfOkButton);
}

OperationResult ReceiverApplication::Operate(OperationResult (ImageOperations::*driver)()) {
  if (screens_ == nullptr) return ResultNoGraphics;
  ImageOperations operations(state_.Reception(), state_.LastSavedName, screens_->Machine, screens_->Layer, clock_,
                             *this);
  const OperationResult result = (operations.*driver)();
  if (result == ResultNoSignal) ReportInputFault();
  return result;
}

// The message box only says that no signal came; when the input could not
// even be opened (no such serial device, no sound card), the reason goes to
// the terminal the program was started from.
void ReceiverApplication::ReportInputFault() const {
  const edges::EdgeSource* source = state_.Sampling.Source();
  if (source != nullptr && !source->Error().empty()) std::fprintf(stderr, "lumis: %s\n", source->Error().c_str());
}

// Commands whose work this build does not have yet say so; false for any
// other command.
bool ReceiverApplication::ShowNotAvailableYet(tui::Command command) {
  const char* name = nullptr;
  switch (command) {
    case CmAbout: name = "About"; break;
    case CmDeleteFile: name = "Delete file"; break;
    case CmChangeDir: name = "Change dir"; break;
    case CmDosShell: name = "DOS shell"; break;
    case CmShowImage: name = "Show image"; break;
    case CmHardware: name = "Hardware"; break;
    case CmReceiver: name = "Receiver"; break;
    case CmPreferences: name = "Preferences"; break;
    default: return false;
  }
  tui::MessageBox(*this, std::string("\x03") + name + "\r\x03" "is not available yet.",
                  tui::MfInformation | tui::MfOkButton);
  return true;
}

}  // namespace lumis
