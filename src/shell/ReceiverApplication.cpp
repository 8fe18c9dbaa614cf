#include "shell/ReceiverApplication.h"

#include <cctype>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/tui/MenuBar.h"
#include "platform/tui/MessageBox.h"
#include "schedule/ScheduleDialog.h"
#include "shell/AboutBox.h"
#include "shell/Commands.h"
#include "shell/DosShell.h"
#include "shell/FileCommands.h"
#include "shell/MorePreferences.h"
#include "shell/ReceiverMenus.h"
#include "shell/SetClock.h"
#include "shell/SettingsDialogs.h"
#include "shell/ShowImage.h"
#include "shell/TimeDateDialog.h"

namespace lumis {

namespace {

// The schedule's Insert asks with the time/date dialog.
std::optional<host::DateTime> AskInsertTime(tui::Application& app) {
  const std::optional<TimeDateRecord> r = AskTimeDate(app, tui::Rect(25, 8, 55, 16), "Insert", HcScheduleInsert);
  if (!r) return std::nullopt;
  return host::DateTime{r->Year, r->Month, r->Day, 0, r->Hour, r->Minute, 0, 0};
}

}  // namespace

ReceiverApplication::ReceiverApplication(tui::Terminal& terminal, ProgramState& state,
                                         const host::Clock& hostClock, const ImageScreens* screens,
                                         host::ChildShell* shell, const InputDevices* devices)
    : Application(terminal), terminal_(terminal), state_(state), clock_(hostClock), screens_(screens),
      shell_(shell), devices_(devices) {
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
    case CmShowImage:
      ShowImage(*this);
      return true;
    case CmAbout:
      ShowAbout(*this);
      return true;
    case CmDeleteFile:
      DeleteFileCommand(*this, files_);
      return true;
    case CmChangeDir:
      ChangeDirCommand(*this, files_);
      return true;
    case CmDosShell:
      RunDosShell(*this, terminal_, shell_);
      return true;
    case CmHardware:
      EditHardware(*this, state_.Settings,
                   devices_ == nullptr ? std::function<void()>() : [this] { ChooseInput(*this, state_, *devices_); });
      return true;
    case CmReceiver:
      EditReceiver(*this, state_.Settings);
      return true;
    case CmPreferences:
      EditPreferences(*this, state_.Settings, [this] { EditMorePreferences(*this, state_.Choices); });
      return true;
    case CmSetClock:
      if (SetClock(*this, clock_)) {
        timeView_->Forget();
        dateView_->Forget();
      }
      return true;
    default:
      return false;
  }
}

void ReceiverApplication::RunReceivingOperation(tui::Command command) {
  const auto driver = command == CmCapture     ? &ImageOperations::CaptureOperation
                      : command == CmCalibrate ? &ImageOperations::CalibrateOperation
                                               : &ImageOperations::FreeShowOperation;
  std::vector<std::string> saved;
  const OperationResult result = Operate(driver, &saved);
  Redraw();
  edges::EdgeSource* source = state_.Sampling.Source();
  if (result == ResultRecordingEnded && source != nullptr && source->CanRewind()) {
    // The next operation may take the recording from its beginning again.
    const std::string ask = ResultMessage(result) + "\r\x03" "Start it again from the beginning?";
    if (tui::MessageBox(*this, ask, tui::MfConfirmation | tui::MfOkCancel) == tui::CmOk) source->Rewind();
  } else if (result != 0) {
    tui::MessageBox(*this, ResultMessage(result), tui::MfError | tui::MfOkButton);
  }
  // The user pressed S (or auto-save saved) and is back on the desktop: the
  // name the picture got (a time stamp, or the next free name after it) is
  // what to look for.
  if (!saved.empty()) tui::MessageBox(*this, SavedPicturesMessage(saved), tui::MfInformation | tui::MfOkButton);
}

OperationResult ReceiverApplication::Operate(OperationResult (ImageOperations::*driver)(),
                                             std::vector<std::string>* saved) {
  if (screens_ == nullptr) return ResultNoGraphics;
  ImageOperations operations(state_.Reception(), state_.LastSavedName, screens_->Machine, screens_->Layer, clock_,
                             *this);
  operations.Saving = state_.Saving();
  const OperationResult result = (operations.*driver)();
  if (saved != nullptr) *saved = operations.SavedNames();
  return result;
}

std::string ReceiverApplication::ResultMessage(OperationResult result) const {
  std::string message = ReceivingResultMessage(result);
  if (result == ResultNoSignal) message += InputFault();
  return message;
}

// When no signal came because the input could not even be opened (no such
// serial device, no permission, no sound card), the box says why on a line
// of its own, and so does the terminal the program was started from.
std::string ReceiverApplication::InputFault() const {
  const edges::EdgeSource* source = state_.Sampling.Source();
  if (source == nullptr || source->Error().empty()) return {};
  std::string reason = source->Error();
  std::fprintf(stderr, "lumis: %s\n", reason.c_str());
  reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
  if (reason.back() != '.') reason += '.';
  return "\r\x03" + reason;
}

}  // namespace lumis
