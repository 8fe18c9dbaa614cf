/*
 * Builds a real temporary directory with a picture, a hidden file, a subdirectory, a pipe and two
 * links, and checks what HostFileSystem reports about it. One test reads the directory and looks
 * names up directly; the other runs a FileDialog over it with scripted keys, so the host's listing
 * and the dialog's choice of entries are checked together. Each test makes its own Folder, so
 * neither depends on files the other has made.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <map>

#include "platform/machine/HostFileSystem.h"
#include "platform/tui/Application.h"
#include "platform/tui/FileDialog.h"
#include "support/ScriptedTerminal.h"
#include "support/TempDir.h"

namespace lumis::frontend {
namespace {

using testing::TempDir;

// Sets a file's time of last writing to a local date and time.
void Touch(const std::string& path, int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // With -1 mktime works out itself whether summer time holds on that date, so the hour stays the
  // one given.
  t.tm_isdst = -1;
  const utimbuf times{std::mktime(&t), std::mktime(&t)};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

// A directory with a picture, a hidden file, a subdirectory, a pipe, a
// link to the subdirectory and a link that leads nowhere.
struct Folder {
  TempDir dir;
  Folder() {
    dir.Write("chart.gif", {1, 2, 3, 4, 5});
    dir.Write(".hidden.gif", {1});
    std::filesystem::create_directory(dir.File("sub"));
    ::mkfifo(dir.File("pipe.gif").c_str(), 0600);
    std::filesystem::create_directory_symlink(dir.File("sub"), dir.File("link"));
    std::filesystem::create_symlink(dir.File("gone"), dir.File("broken.gif"));
    // Comes after the write, which would otherwise set the time to the present.
    Touch(dir.File("chart.gif"), 1994, 3, 5, 12, 34);
  }
};

TEST(HostFileSystem, ListsEntriesWithWhatTheyAre) {
  Folder f;
  HostFileSystem files;
  std::map<std::string, tui::FileEntry> by;
  // Keyed by name, because the order in which a directory is read is not fixed.
  for (const tui::FileEntry& e : files.ReadDirectory(f.dir.Dir())) by[e.Name] = e;
  ASSERT_EQ(by.size(), 6u);  // no "." and ".."
  EXPECT_EQ(by["chart.gif"].Kind, tui::FileKind::File);
  EXPECT_EQ(by["chart.gif"].Size, 5u);
  EXPECT_EQ(by["chart.gif"].Time, (tui::FileStamp{1994, 3, 5, 12, 34}));
  EXPECT_FALSE(by["chart.gif"].Hidden);
  EXPECT_TRUE(by[".hidden.gif"].Hidden);
  EXPECT_EQ(by["sub"].Kind, tui::FileKind::Directory);
  // A link takes the kind of what it leads to; broken.gif below leads nowhere and so is Other.
  EXPECT_EQ(by["link"].Kind, tui::FileKind::Directory);
  EXPECT_EQ(by["pipe.gif"].Kind, tui::FileKind::Other);
  EXPECT_EQ(by["broken.gif"].Kind, tui::FileKind::Other);

  tui::FileEntry e;
  EXPECT_TRUE(files.LookUp(f.dir.File("chart.gif"), e));
  EXPECT_EQ(e.Name, "chart.gif");
  EXPECT_TRUE(files.LookUp(f.dir.Dir(), e));
  EXPECT_TRUE(e.IsDirectory());
  EXPECT_FALSE(files.LookUp(f.dir.File("missing.gif"), e));
  EXPECT_TRUE(files.ReadDirectory(f.dir.File("missing/")).empty());
  const std::string cwd = files.CurrentDirectory();
  EXPECT_EQ(cwd, std::filesystem::current_path().string() + "/");
}

TEST(HostFileSystem, TheFileDialogFindsLowerCaseNamesThroughAnUpperCaseWildcard) {
  Folder f;
  HostFileSystem files;
  testing::ScriptedTerminal t;
  tui::Application app(t);
  app.InitScreen();
  tui::FileDialog d(files, "*.FIG", "Open", "~N~ame", tui::FdOpenButton, 100);
  std::vector<std::string> listed;
  // The typed path replaces both the directory and the *.FIG the dialog was built with, and the
  // list is read while the dialog is still open.
  t.Type(f.dir.File("*.GIF")).Key(tui::Key::Enter).Then([&] {
    for (int i = 0; i < d.List().Range(); ++i) listed.push_back(d.List().GetText(i, 30));
  });
  app.DesktopView().ExecView(d);
  // The pipe, the broken link and the hidden file are no pictures to open.
  EXPECT_EQ(listed, (std::vector<std::string>{"chart.gif", "link/", "sub/", "../"}));
  EXPECT_EQ(d.Directory(), f.dir.Dir());
}

}  // namespace
}  // namespace lumis::frontend
