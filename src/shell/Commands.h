// The program's command numbers and help contexts. 1, 3, 10 and 11 are the
// framework's quit, menu, OK and cancel, 800 its file dialogs' Open; the
// schedule dialog's own come from the schedule.
#pragma once

#include <cstdint>

#include "platform/tui/Commands.h"
#include "schedule/ScheduleCommands.h"

namespace lumis {

using tui::Command;
using tui::CmCancel;
using tui::CmFileOpen;
using tui::CmMenu;
using tui::CmOk;
using tui::CmQuit;

inline constexpr Command CmAbout = 100;
inline constexpr Command CmDeleteFile = 101;
inline constexpr Command CmChangeDir = 102;
inline constexpr Command CmDosShell = 103;
inline constexpr Command CmCapture = 105;
inline constexpr Command CmShowImage = 106;
inline constexpr Command CmSetSchedule = 110;
inline constexpr Command CmCalibrate = 111;
inline constexpr Command CmWaitImages = 112;
inline constexpr Command CmFreeShow = 113;
inline constexpr Command CmSetClock = 115;
inline constexpr Command CmHardware = 116;
inline constexpr Command CmReceiver = 117;
inline constexpr Command CmPreferences = 118;
inline constexpr Command CmPresetFax120 = 200;
inline constexpr Command CmPresetFax240 = 201;
inline constexpr Command CmPresetChart = 202;
inline constexpr Command CmPresetMeteosat = 203;
inline constexpr Command CmPresetPolar = 204;
inline constexpr Command CmLastImage = 820;
// The desktop's own dialogs beside the settings dialogs, numbered apart
// from the commands above.
inline constexpr Command CmChooseInput = 300;
inline constexpr Command CmMorePreferences = 301;

// Help contexts with a meaning of their own; the others are given where
// their controls are built.
inline constexpr std::uint16_t HcApplication = 1000;
inline constexpr std::uint16_t HcMenuTitle = 1001;
inline constexpr std::uint16_t HcSettingsOk = 1500;
inline constexpr std::uint16_t HcSettingsCancel = 1501;
// The desktop's own dialogs: Input (a cluster of three, the sound card
// list, the recording), More preferences (two clusters of two), and the
// buttons that open them.
inline constexpr std::uint16_t HcInputKind = 1600;
inline constexpr std::uint16_t HcInputSoundCard = 1603;
inline constexpr std::uint16_t HcInputRecording = 1604;
inline constexpr std::uint16_t HcInputButton = 1605;
inline constexpr std::uint16_t HcAutoSave = 1610;
inline constexpr std::uint16_t HcPngFormat = 1612;
inline constexpr std::uint16_t HcMoreButton = 1614;

}  // namespace lumis
