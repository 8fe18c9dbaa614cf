// Delete file and Change dir from the desktop, on directories of their own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ShellDesk.h"
#include "platform/host/DosFile.h"
#include "shell/FileCommands.h"
#include "support/AsOrdinaryUser.h"

namespace lumis {
namespace {

using testing::Has;
using testing::ShellDesk;
namespace Key = tui::Key;
namespace fs = std::filesystem;

// The desktop in its own directory, which is the current one while it runs.
struct FileDesk : ShellDesk {
  // Set before the constructor's body runs, so it holds the directory that was current before the
  // desk moved into its own.
  fs::path home = fs::current_path();
  FileDesk() {
    fs::current_path(dir.Dir());
    for (const char* name : {"a.gif", "b.txt"}) std::ofstream(dir.File(name)) << "x";
    fs::create_directory(dir.File("sub"));
    std::ofstream(dir.File("sub/deep.gif")) << "x";
  }
  // Runs before the base part is destroyed, so the process has left the temporary directory by the
  // time that goes, and the next test starts where this one did.
  ~FileDesk() { fs::current_path(home); }
  bool Exists(const std::string& name) const { return fs::exists(dir.File(name)); }
};

// These helpers just add keys to the script; the menu opens when Run plays them.
void OpenDeleteFile(testing::ScriptedTerminal& t) { t.Key(tui::AltKeyOf('f')).Type("e"); }
void OpenChangeDir(testing::ScriptedTerminal& t) { t.Key(tui::AltKeyOf('f')).Type("c"); }

TEST(DeleteFile, ListsEverythingAndDeletesTheChosenFileWithoutAsking) {
  FileDesk d;
  std::string listed, after;
  OpenDeleteFile(d.terminal);
  // Keep fills its string while the script plays: listed gets the screen before the name is typed,
  // after the screen once Enter was handled. Both are empty until Run.
  d.terminal.Then(d.Keep(listed)).Type("b.txt").Key(Key::Enter).Then(d.Keep(after));
  d.Run();
  EXPECT_TRUE(Has(listed, " Delete file ")) << listed;
  EXPECT_TRUE(Has(listed, " *.* ")) << listed;
  for (const char* name : {"a.gif", "b.txt", "sub/"}) EXPECT_TRUE(Has(listed, name)) << name;
  EXPECT_FALSE(d.Exists("b.txt"));
  EXPECT_TRUE(d.Exists("a.gif"));
  EXPECT_FALSE(Has(after, "Delete file")) << after;  // no question, no message
  EXPECT_FALSE(Has(after, "Error"));
}

TEST(DeleteFile, TheListChoosesAndSubdirectoriesAreEntered) {
  FileDesk d;
  OpenDeleteFile(d.terminal);
  // Into sub/ by its name, then the list's only file.
  d.terminal.Type("sub").Key(Key::Enter).Key(Key::Enter);
  d.Run();
  // The two files outside staying shows that the second Enter worked on the list of sub/, not on
  // the one the dialog opened with.
  EXPECT_FALSE(d.Exists("sub/deep.gif"));
  EXPECT_TRUE(d.Exists("a.gif"));
  EXPECT_TRUE(d.Exists("b.txt"));
}

TEST(DeleteFile, WhatCannotBeOpenedForReadingIsLeftAloneSilently) {
  FileDesk d;
  // A plain open of a FIFO for reading waits until somebody writes to it, so this also shows that
  // the command does not hang on one.
  ASSERT_EQ(::mkfifo(d.dir.File("pipe").c_str(), 0644), 0);
  for (const char* name : {"pipe", "missing.gif"}) {
    std::string after;
    ShellDesk& desk = d;
    // The desk runs once for each name, so each round starts with a fresh script.
    desk.terminal = testing::ScriptedTerminal();
    OpenDeleteFile(desk.terminal);
    desk.terminal.Type(name).Key(Key::Enter).Then(d.Keep(after));
    d.Run();
    EXPECT_FALSE(Has(after, "Error")) << name << "\n" << after;
    EXPECT_FALSE(Has(after, "Delete file")) << name;
  }
  EXPECT_TRUE(fs::exists(d.dir.File("pipe")));
}

TEST(DeleteFile, AFailedDeletionSaysWhyAndTheProgramGoesOn) {
  // The system's own files cannot be removed, whoever runs the program.
  ShellDesk d;
  std::string box, after;
  OpenDeleteFile(d.terminal);
  // The first Enter tries the deletion and brings up the message, the second closes it. The path
  // is absolute, so this test needs no directory of its own.
  d.terminal.Type("/proc/version").Key(Key::Enter).Then(d.Keep(box)).Key(Key::Enter).Then(d.Keep(after));
  d.Run();
  EXPECT_TRUE(Has(box, " Error ")) << box;
  EXPECT_TRUE(Has(box, "The file could not be deleted.")) << box;
  EXPECT_TRUE(Has(box, "Access denied (a read-only")) << box;
  EXPECT_FALSE(Has(after, " Error ")) << after;
  EXPECT_TRUE(fs::exists("/proc/version"));
}

TEST(DeleteFile, AReadOnlyDirectoryIsNamedAsTheReason) {
  // Root may delete in a read-only directory: as an ordinary user.
  testing::AsOrdinaryUser([] {
    // Made inside the callback, so that the user who makes the files is also the one who tries to
    // delete.
    FileDesk d;
    // Deleting needs write permission on the directory, not on the file. Read and execute stay, so
    // deep.gif can still be found and opened; without them this would be the silent case tested
    // above.
    fs::permissions(d.dir.File("sub"), fs::perms::owner_read | fs::perms::owner_exec);
    std::string box;
    OpenDeleteFile(d.terminal);
    d.terminal.Type("sub/deep.gif").Key(Key::Enter).Then(d.Keep(box)).Key(Key::Enter);
    d.Run();
    // Given back before the checks, since the desk's directory can be cleared away only when sub/
    // is writable again.
    fs::permissions(d.dir.File("sub"), fs::perms::owner_all);
    EXPECT_TRUE(Has(box, "Access denied (a read-only")) << box;
    EXPECT_TRUE(d.Exists("sub/deep.gif"));
  });
}

TEST(DeleteFile, EachFailureHasItsReason) {
  EXPECT_EQ(DeleteFailureText(host::DosFileNotFound), "\x03The file could not be deleted.\r\x03It is no longer there.");
  EXPECT_TRUE(Has(DeleteFailureText(host::DosWriteProtected), "read-only"));
  EXPECT_TRUE(Has(DeleteFailureText(host::DosPathNotFound), "directory"));
  // A code without wording of its own is shown by its number.
  EXPECT_TRUE(Has(DeleteFailureText(4), "System error 4."));
}

TEST(ChangeDir, TheTreeShowsThePathAndTheSubdirectories) {
  FileDesk d;
  fs::create_directory(d.dir.File("other"));
  fs::create_directory(d.dir.File(".hidden"));
  std::string shown;
  OpenChangeDir(d.terminal);
  d.terminal.Then(d.Keep(shown)).Key(Key::Esc);
  d.Run();
  // Dir() ends in a slash, so parent_path() takes off just that slash and filename() gives the
  // directory's own name: /tmp/x/ becomes /tmp/x, then x.
  const std::string base = fs::path(d.dir.Dir()).parent_path().filename().string();
  EXPECT_TRUE(Has(shown, " Change Directory ")) << shown;
  EXPECT_TRUE(Has(shown, " " + d.dir.Dir() + " ")) << shown;  // the name line
  EXPECT_TRUE(Has(shown, "\xC0\xC4" + base)) << shown;
  // The subdirectories in order, the last with the closing branch.
  const std::size_t other = shown.find("\xC3\xC4other"), sub = shown.find("\xC0\xC4sub");
  // Both must be found before they are compared: npos is the largest value, so a missing sub would
  // pass the test for order.
  ASSERT_NE(other, std::string::npos) << shown;
  ASSERT_NE(sub, std::string::npos) << shown;
  EXPECT_LT(other, sub);
  EXPECT_FALSE(Has(shown, "hidden"));
}

TEST(ChangeDir, OkMakesItCurrentAndTheFileDialogsListIt) {
  FileDesk d;
  std::string listed;
  OpenChangeDir(d.terminal);
  d.terminal.Type("sub").Key(Key::Enter);  // the line's text is selected: typing replaces it
  // Opened in the same run, so the listing shows that the file dialogs follow the new directory at
  // once.
  OpenDeleteFile(d.terminal);
  d.terminal.Then(d.Keep(listed)).Key(Key::Esc);
  d.Run();
  EXPECT_EQ(fs::current_path(), fs::path(d.dir.File("sub")));
  EXPECT_TRUE(Has(listed, "deep.gif")) << listed;
  EXPECT_FALSE(Has(listed, "b.txt")) << listed;
  EXPECT_TRUE(Has(listed, d.dir.File("sub/*.*"))) << listed;  // the information pane
  // The history of the name line keeps the directory entered.
  EXPECT_EQ(d.app->Histories().Entries(102).back(), d.dir.File("sub/"));
}

TEST(ChangeDir, TheTreeChdirAndRevertBrowseWithoutChangingTheDirectory) {
  FileDesk d;
  std::string afterMove, afterChdir, afterRevert;
  OpenChangeDir(d.terminal);
  // Into the tree (Alt-T), down to sub/: the line follows; Chdir shows sub/'s tree.
  d.terminal.Key(tui::AltKeyOf('t')).Key(Key::Down).Then(d.Keep(afterMove));
  d.terminal.Key(tui::AltKeyOf('c')).Then(d.Keep(afterChdir));
  d.terminal.Key(tui::AltKeyOf('r')).Then(d.Keep(afterRevert)).Key(Key::Esc);
  d.Run();
  // The highlighted directory reaches the name line before Chdir is pressed; Chdir then redraws
  // the tree for it, and Revert goes back to the directory the dialog opened with.
  EXPECT_TRUE(Has(afterMove, " " + d.dir.File("sub/") + " ")) << afterMove;
  EXPECT_TRUE(Has(afterChdir, "\xC0\xC4sub")) << afterChdir;
  EXPECT_TRUE(Has(afterChdir, " " + d.dir.File("sub/") + " ")) << afterChdir;
  EXPECT_TRUE(Has(afterRevert, " " + d.dir.Dir() + " ")) << afterRevert;
  // The parent here is the desk's own directory without its closing slash, the form current_path()
  // returns.
  EXPECT_EQ(fs::current_path(), fs::path(d.dir.Dir()).parent_path());  // Esc changed nothing
}

TEST(ChangeDir, ANameThatIsNoDirectoryIsRefusedWithAMessage) {
  FileDesk d;
  std::string box, after;
  OpenChangeDir(d.terminal);
  // The first Enter is refused, the second closes the message, and Esc is then needed to leave the
  // dialog, which is still open.
  d.terminal.Type("b.txt").Key(Key::Enter).Then(d.Keep(box)).Key(Key::Enter).Then(d.Keep(after)).Key(Key::Esc);
  d.Run();
  EXPECT_TRUE(Has(box, "Invalid directory.")) << box;
  EXPECT_TRUE(Has(after, " Change Directory ")) << after;  // still open
  EXPECT_EQ(fs::current_path(), fs::path(d.dir.Dir()).parent_path());
}

}  // namespace
}  // namespace lumis
