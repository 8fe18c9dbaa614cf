// The program's single instances, created once by main and passed by
// reference; a test makes its own.
#pragma once

#include <string>

#include "core/SettingsRecord.h"
#include "display/DisplayState.h"
#include "platform/host/PrinterChannel.h"
#include "receiver/ReceiverState.h"
#include "schedule/ScheduleList.h"
#include "shell/SettingsLocation.h"
#include "signal/ReceiverParams.h"
#include "signal/ReceiverSampling.h"

namespace lumis {

struct ProgramState {
  SettingsRecord Settings;
  ReceiverParams Receiver;
  // CurrentPalette, the layout values and ImageLines of the image screens.
  DisplayState Display;
  // The directory the program runs from, with its trailing "/".
  std::string ProgramDirectory;
  // The settings file the run reads at start and writes at the end.
  SettingsLocation SettingsFile;
  // The reception times to wait for; never written to disk.
  ScheduleList Schedule = MakeScheduleList();
  // The name of the most recently saved picture.
  std::string LastSavedName;
  // The receiver's sampling, with the input chosen for the run.
  ReceiverSampling Sampling;
  // Where hard copies go, opened at start-up.
  host::PrinterChannel Printer;

  // What the receiving operations are given.
  ReceiverState Reception() { return {Settings, Receiver, Sampling}; }
};

}  // namespace lumis
