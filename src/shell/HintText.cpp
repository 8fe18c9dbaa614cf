/*
 * Looks up the status line's hint by help context number in one switch, with no state and no
 * dependence on which dialog is open. The numbers are shared with the code that builds the
 * controls, so a control's context and its case here must change together. A cluster is given only
 * its base context, and its items take consecutive numbers from there.
 */
#include "shell/HintText.h"

namespace lumis {

std::string HintText(std::uint16_t helpContext) {
  switch (helpContext) {
    // The same number as HcMenuTitle. HcApplication, 1000, has no case and so gives an empty hint.
    case 1001: return "Select menu";
    case 1010: return "Show version information";
    case 1011: return "Delete a file";
    case 1012: return "Choose a new default directory";
    case 1013: return "Temporarily exit to DOS";
    case 1014: return "Exit";
    case 1015: return "Capture a new image";
    case 1016: return "Locate and show a image";
    case 1020: return "Edit schedule";
    case 1021: return "Calibrate the receiver";
    case 1022: return "Wait for schedule images ";
    case 1023: return "Free showing images";
    case 1025: return "Set system clock";
    case 1026: return "Configure hardware";
    case 1027: return "Set receiver features";
    case 1028: return "Specify other settings";
    case 1050: return "The new system time (hh:mm)";
    case 1051: return "The new system date (dd-mm-yy)";
    case 1052: return "Accept the setting in this box";
    case 1053: return "Close the box without making changes";
    // The Serial Port cluster of Set hardware has base 1060: COM1 is 1060 + 0 and COM2 is 1060 +
    // 1. A third port would land on 1062, which already belongs to the printer.
    case 1060: return "Hardware connected to COM1";
    case 1061: return "Hardware connected to COM2";
    // Base of the printer cluster, in the order of its items: EPSON 9, then EPSON 24.
    case 1062: return "Set printer EPSON 9 dot";
    case 1063: return "Set printer EPSON 24 dot";
    // The clock field, a single control with a single number.
    case 1064: return "Set internal clock frequency";
    case 1070: return "Set receiver to 60 line per minute";
    case 1071: return "Set receiver to 120 line per minute";
    case 1072: return "Set receiver to 240 line per minute";
    case 1073: return "Disable image compression";
    case 1074: return "Enable 3/4 image compression";
    case 1075: return "Enable 5/12 image compression";
    case 1076: return "Set receiver to ignore duty cycle";
    case 1077: return "Set receiver to 50 % duty cycle";
    case 1078: return "Set direction left to right";
    case 1079: return "Set direction right to left";
    case 1080: return "Set direction up to down";
    case 1081: return "Set direction down to up";
    case 1082: return "Set color palette";
    case 1083: return "Set black/white palette";
    case 1084: return "Disable start tone detection";
    case 1085: return "Enable start tone detection";
    case 1086: return "Disable stop tone detection";
    case 1087: return "Enable stop tone detection (450 Hz)";
    case 1088: return "Enable stop tone detection (200 Hz)";
    case 1089: return "Disable phasing";
    case 1090: return "Enable phasing (black signal)";
    case 1091: return "Enable phasing (white signal)";
    case 1092: return "Set receiver to FAX 120 lpm";
    case 1093: return "Set receiver to FAX 240 lpm";
    case 1094: return "Set receiver to meteorological chart";
    case 1095: return "Set receiver to ESA Meteosat";
    case 1096: return "Set receiver to Polar satellite";
    case 1100: return "The directory that store buffer";
    case 1101: return "Save image as FIG";
    case 1102: return "Save image as GIF";
    case 1103: return "Save image as TIF";
    case 1104: return "Print normal image";
    case 1105: return "Print inverted image";
    case 1200: return "A new time (hh:mm)";
    case 1201: return "A new date (dd-mm-yy)";
    case 1250: return "Entry directory path and file mask";
    case 1251: return "Type for search";
    case 1252: return "Open the specified image file";
    case 1253: return "Close the box without making changes";
    case 1254: return "Select the last received image";
    case 1255: return "Select FIG format";
    case 1256: return "Select GIF format";
    case 1257: return "Select TIF format";
    case 1300: return "Edit schedule";
    // HcSettingsOk and HcSettingsCancel, which AddOkCancel gives to the buttons of any dialog it
    // serves; their wording must therefore suit all of them.
    case 1500: return "Accept the setting in this box";
    case 1501: return "Close the box without making changes";
    // HcInputKind, the base of the input cluster, whose three items take 1600 to 1602. The sound
    // card list follows directly at 1603, so a fourth kind of input would need the numbers after
    // it moved.
    case 1600: return "Receive from the serial interface";
    case 1601: return "Receive from a sound card";
    case 1602: return "Receive from a recording";
    case 1603: return "The sound card to receive from";
    case 1604: return "The recording's file name";
    // The button in Set hardware that opens the Input dialog, not a control within that dialog.
    case 1605: return "Choose where the signal comes from";
    // The auto-save cluster, base 1610: Off, then On.
    case 1610: return "Save images only when asked";
    case 1611: return "Save each image ended by the stop tone";
    // The saving format cluster, base 1612: "As set" leaves the format to the Preferences, and
    // ".PNG" is 1613.
    case 1612: return "Save in the Preferences' format";
    case 1613: return "Save image as PNG";
    case 1614: return "Auto-save and PNG";
    // A new control without a case here shows no hint, and nothing reports it.
    default: return {};
  }
}

}  // namespace lumis
