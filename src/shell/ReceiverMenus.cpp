/*
 * Builds the tables from which ReceiverApplication makes its menu bar and status line. A chosen
 * entry comes back as a command event, which ReceiverApplication::HandleEvent passes to
 * RunCommand. Help contexts link the two tables: the number an entry or dialog carries selects the
 * status definition shown and the hint text.
 */
#include "shell/ReceiverMenus.h"

#include "shell/Commands.h"
#include "shell/HintText.h"

namespace lumis {

using tui::MenuItem;
namespace Key = tui::Key;

// An entry holds its title, the key name to display, the command, the key code and the help
// context. The displayed name and the code are separate, so a changed key needs both. Calibration
// stands under two menus with the same command and context 1021, so both give the same hint.
std::vector<tui::SubMenu> ReceiverMenuBar() {
  std::vector<tui::SubMenu> menus;
  menus.push_back({"~\xF0~", HcMenuTitle, {{"~A~bout...", "", CmAbout, 0, 1010}}});
  menus.push_back({"~F~ile",
                   HcMenuTitle,
                   {{"D~e~lete file...", "", CmDeleteFile, 0, 1011},
                    MenuItem::Separator(),
                    {"~C~hange dir...", "", CmChangeDir, 0, 1012},
                    {"~D~OS shell", "", CmDosShell, 0, 1013},
                    {"E~x~it", "Alt-X", CmQuit, Key::AltX, 1014}}});
  menus.push_back({"~I~mage",
                   HcMenuTitle,
                   {{"C~a~libration", "", CmCalibrate, 0, 1021},
                    {"~C~apture image", "F4", CmCapture, Key::F4, 1015},
                    {"~S~how image..", "F3", CmShowImage, Key::F3, 1016}}});
  menus.push_back({"~P~rogram",
                   HcMenuTitle,
                   {{"~S~et schedule", "", CmSetSchedule, 0, 1020},
                    {"C~a~libration", "", CmCalibrate, 0, 1021},
                    {"~W~ait images", "", CmWaitImages, 0, 1022},
                    MenuItem::Separator(),
                    {"~F~ree show", "", CmFreeShow, 0, 1023}}});
  menus.push_back({"~O~ptions",
                   HcMenuTitle,
                   {{"Set ~c~lock", "", CmSetClock, 0, 1025},
                    MenuItem::Separator(),
                    {"~H~ardware", "", CmHardware, 0, 1026},
                    {"~R~eceiver", "", CmReceiver, 0, 1027},
                    {"~P~references", "", CmPreferences, 0, 1028}}});
  return menus;
}

// The first two numbers of a definition are the inclusive range of help contexts it serves: 1086,
// the Stop tone cluster, falls in 1050 to 1299 and gets ESC Cancel. The ranges leave gaps, such as
// 1029 to 1049, so a new context has to be placed inside a fitting range.
std::vector<tui::StatusDef> ReceiverStatusDefs() {
  return {
      {1000, 1001, {{"~Alt-X~ Exit", Key::AltX, CmQuit}, {"~F4~ Capture", Key::F4, CmCapture},
                    {"~F10~ Menu", Key::F10, CmMenu}}},
      {1010, 1028, {{"~Alt-X~ Exit", Key::AltX, CmQuit}}},
      {1050, 1299, {{"~ESC~ Cancel", Key::Esc, CmCancel}}},
      {1300, 1300, {{"~Ins~ Insert", Key::Ins, CmScheduleInsert}, {"~Del~ Delete", Key::Del, CmScheduleDelete}}},
      // A drawn Enter key: the arrow, the line and the corner of CP437.
      {1500, 1500, {{"~\x11\xC4\xD9~", Key::Enter, CmOk}}},
      {1501, 1501, {{"~ESC~", Key::Esc, CmCancel}}},
      {1600, 1699, {{"~ESC~ Cancel", Key::Esc, CmCancel}}},
  };
}

std::string ReceiverStatusLine::Hint(std::uint16_t helpContext) const { return HintText(helpContext); }

}  // namespace lumis
