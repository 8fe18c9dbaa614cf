// Which settings file a run uses: the program's directory when a save there
// can work, otherwise the user's configuration directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/SettingsFile.h"
#include "shell/SettingsLocation.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::TempDir;

TEST(SettingsLocation, ChoiceByWhatCanBeWritten) {
  struct Case {
    const char* what;
    std::string programDirectory, configHome;
    ProgramDirectoryAccess access;
    std::string expected;
    SettingsPlace place;
  };
  const Case cases[] = {
      {"writable program directory", "/home/ann/lumis/", "/home/ann/.config", {false, true},
       "/home/ann/lumis/LUMIS.CNF", SettingsPlace::ProgramDirectory},
      {"writable LUMIS.CNF in a read-only directory", "/opt/lumis/", "/home/ann/.config", {true, false},
       "/opt/lumis/LUMIS.CNF", SettingsPlace::ProgramDirectory},
      {"both writable", "/home/ann/lumis/", "/home/ann/.config", {true, true}, "/home/ann/lumis/LUMIS.CNF",
       SettingsPlace::ProgramDirectory},
      {"read-only directory", "/usr/bin/", "/home/ann/.config", {false, false},
       "/home/ann/.config/lumis/LUMIS.CNF", SettingsPlace::UserConfig},
      {"read-only directory, XDG_CONFIG_HOME elsewhere", "/usr/local/bin/", "/srv/conf", {false, false},
       "/srv/conf/lumis/LUMIS.CNF", SettingsPlace::UserConfig},
      {"read-only directory and no home", "/usr/bin/", "", {false, false}, "/usr/bin/LUMIS.CNF",
       SettingsPlace::ProgramDirectory},
      {"no program path: the current directory", "", "/home/ann/.config", {false, true}, "LUMIS.CNF",
       SettingsPlace::ProgramDirectory},
      // Root may write a system program directory; settings never go there.
      {"root, /usr/bin", "/usr/bin/", "/root/.config", {true, true}, "/root/.config/lumis/LUMIS.CNF",
       SettingsPlace::UserConfig},
      {"root, /usr/local/bin", "/usr/local/bin/", "/root/.config", {false, true}, "/root/.config/lumis/LUMIS.CNF",
       SettingsPlace::UserConfig},
      {"root, /usr/local/bin//", "/usr/local/bin//", "/root/.config", {false, true},
       "/root/.config/lumis/LUMIS.CNF", SettingsPlace::UserConfig},
      {"root, a directory of its own", "/root/lumis/", "/root/.config", {false, true}, "/root/lumis/LUMIS.CNF",
       SettingsPlace::ProgramDirectory},
  };
  for (const Case& c : cases) {
    const SettingsLocation at = ChooseSettingsLocation(c.programDirectory, c.configHome, c.access);
    EXPECT_EQ(at.Name, c.expected) << c.what;
    EXPECT_EQ(at.Place, c.place) << c.what;
    // A system directory's file of an earlier run is still read.
    const bool system = c.programDirectory.starts_with("/usr/") && c.place == SettingsPlace::UserConfig;
    EXPECT_EQ(EarlierSettingsFile(c.programDirectory, at), system ? c.programDirectory + "LUMIS.CNF" : "") << c.what;
  }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SettingsLocation, TheHostDecidesAndTheFirstSaveMakesTheConfigurationDirectory) {
  TempDir config, program;
  const ScopedVariable xdg("XDG_CONFIG_HOME", config.File("xdg"));

  EXPECT_EQ(FindSettingsLocation(program.Dir()).Name, program.File("LUMIS.CNF"));

  // A directory nobody can write to, whoever runs the test: one that is not
  // there.
  const SettingsLocation at = FindSettingsLocation(program.File("gone") + "/");
  EXPECT_EQ(at.Place, SettingsPlace::UserConfig);
  ASSERT_EQ(at.Name, config.File("xdg/lumis/LUMIS.CNF"));

  SettingsRecord record;
  record.SetLpmChoice(0);
  EXPECT_EQ(SaveSettingsAt(record, at), 0);
  struct stat info {};
  ASSERT_EQ(::stat(config.File("xdg/lumis").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);  // the user's own
  SettingsRecord loaded;
  EXPECT_EQ(LoadSettings(loaded, at.Name), 0);
  EXPECT_EQ(loaded, record);
}

TEST(SettingsLocation, ANamedFileIsNeverCreatedSomewhereElse) {
  TempDir dir;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.Dir());
  const SettingsLocation named = NamedSettingsLocation("mine.cnf");
  std::filesystem::current_path(cwd);
  EXPECT_EQ(named.Place, SettingsPlace::Named);
  // Absolute, so that the desktop's change of directory does not move it.
  EXPECT_EQ(std::filesystem::path(named.Name), std::filesystem::path(dir.File("mine.cnf")));

  // Its directory is the user's to make: a save into a missing one fails.
  EXPECT_NE(SaveSettingsAt(SettingsRecord(), NamedSettingsLocation(dir.File("no-dir/mine.cnf"))), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File("no-dir")));
}

TEST(SettingsLocation, DirectoryOfProgramPath) {
  EXPECT_EQ(DirectoryOf("/usr/local/bin/lumis"), "/usr/local/bin/");
  EXPECT_EQ(DirectoryOf("/lumis"), "/");
  EXPECT_EQ(DirectoryOf("lumis"), "");
  EXPECT_EQ(DirectoryOf(""), "");
}

}  // namespace
}  // namespace lumis
