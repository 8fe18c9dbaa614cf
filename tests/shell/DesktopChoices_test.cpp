// What the desktop keeps beside the settings file: the input chosen, auto-
// save and PNG, as lines of text, and whether a run writes it at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/DesktopChoices.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::TempDir;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DesktopChoices, TheFileSitsBesideTheSettingsFile) {
  EXPECT_EQ(DesktopChoicesFileName("/opt/lumis/LUMIS.CNF"), "/opt/lumis/lumis-desktop.conf");
  EXPECT_EQ(DesktopChoicesFileName("/home/u/.config/lumis/LUMIS.CNF"), "/home/u/.config/lumis/lumis-desktop.conf");
  EXPECT_EQ(DesktopChoicesFileName("LUMIS.CNF"), "lumis-desktop.conf");
}

TEST(DesktopChoices, LinesAreReadByTheirKeysAndAnythingElseIsPassedOver) {
  struct Case {
    const char* Text;
    DesktopChoices Choices;
  };
  const Case cases[] = {
      {"", {}},
      {"input=audio\nauto-save=on\npng=off\n", {"audio", true, false}},
      {"png=on\r\ninput=wav:/srv/fax/a b,c.wav\r\n", {"wav:/srv/fax/a b,c.wav", false, true}},
      // Comments, unknown keys, values that are neither on nor off, a line
      // without "=": the defaults stay.
      {"# a comment\ncolour=blue\nauto-save=yes\npng\n\n", {}},
      // The last line of a key counts; the value is what follows the first "=".
      {"input=serial\ninput=audio:a=b\nauto-save=on\nauto-save=off", {"audio:a=b", false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDesktopChoices(c.Text), c.Choices) << c.Text;
}

TEST(DesktopChoices, WrittenWholeAndReadBack) {
  TempDir dir;
  const std::string file = dir.File("lumis-desktop.conf");
  const DesktopChoices choices{"audio:alsa_input.usb-Sound_Device-00.mono-fallback", true, true};
  ASSERT_EQ(SaveDesktopChoices(file, choices), 0);
  EXPECT_EQ(ReadText(file),
            "# LUMIS: what the desktop remembers besides LUMIS.CNF\n"
            "input=audio:alsa_input.usb-Sound_Device-00.mono-fallback\n"
            "auto-save=on\n"
            "png=on\n");
  EXPECT_EQ(LoadDesktopChoices(file), choices);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), std::filesystem::directory_iterator()), 1);
  // Missing: the defaults.
  EXPECT_EQ(LoadDesktopChoices(dir.File("none.conf")), DesktopChoices{});
}

TEST(DesktopChoices, ANameWithALineBreakIsNotKeptSoThatNothingElseCanBeSlippedIn) {
  const DesktopChoices choices{"wav:/tmp/x\npng=on", false, false};
  const DesktopChoices back = ParseDesktopChoices(DesktopChoicesText(choices));
  EXPECT_EQ(back.Input, "");
  EXPECT_FALSE(back.Png);
}

TEST(DesktopChoices, AFileTooLargeForChoicesIsNotRead) {
  TempDir dir;
  std::string text = "png=on\n" + std::string(70 * 1024, '#');
  dir.Write("big.conf", std::vector<std::uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(LoadDesktopChoices(dir.File("big.conf")), DesktopChoices{});
}

}  // namespace
}  // namespace lumis
