// The program's single instances, created once by main and passed by
// reference; a test makes its own.
#pragma once

#include <string>

#include "core/SettingsRecord.h"
#include "display/DisplayState.h"
#include "platform/edges/InputChoice.h"
#include "platform/host/PrinterChannel.h"
#include "receiver/ReceiverState.h"
#include "receiver/SavingChoices.h"
#include "schedule/ScheduleList.h"
#include "shell/DesktopChoices.h"
#include "shell/SettingsLocation.h"
#include "signal/ReceiverParams.h"
#include "signal/ReceiverSampling.h"

namespace lumis {

struct ProgramState {
  SettingsRecord Settings;
  ReceiverParams Receiver;
  // What the settings choose for the image operations' pictures.
  PictureChoices Pictures;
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
  // The input the sampling has now, as chosen (--input, or in the desktop).
  edges::InputChoice Input;
  // What the desktop keeps beside the settings file.
  DesktopChoices Choices;
  // This run put the receiver settings on the HF base for an input that
  // hears the audio (InputDialog.h, FitReceiverSettings).
  bool HfBaseGiven = false;

  // The saving choices of the image operations.
  SavingChoices Saving() const { return {Choices.AutoSave, Choices.Png}; }

  // What the receiving operations are given.
  ReceiverState Reception() { return {Settings, Receiver, Pictures, Sampling}; }
};

}  // namespace lumis
