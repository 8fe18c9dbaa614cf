/*
 * Checks the matching and expanding of file names by themselves, then the file dialog with its
 * list and info pane over a disk held in memory. MadeUpDisk answers from a map whose keys are
 * directory names ending in a slash, so no test here touches real files. For a full run, a test
 * fills the script of a DialogRun, calls Run and compares what it left behind; steps within the
 * script reach the open dialog through the run's pointer. Tests that read rows or click rely on
 * the dialog being centred on the screen.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestDesktop.h"
#include "platform/tui/FileDialog.h"
#include "platform/tui/FileInfoPane.h"
#include "platform/tui/FileNames.h"

namespace lumis::tui {
namespace {

using testing::RowText;
using testing::ScriptedTerminal;

TEST(FileNames, WildcardsMatchInEitherCaseAndStarDotStarFindsEveryName) {
  struct Case {
    const char* Wildcard;
    const char* Name;
    bool Matches;
  } cases[] = {
      {"*.GIF", "chart.gif", true},       {"*.gif", "CHART.GIF", true},     {"*.FIG", "chart.gif", false},
      {"*.FIG", "fig", false},            {"*.*", "README", true},          {"*.*", "a.b.c", true},
      {"chart.*", "chart", true},         {"chart?.fig", "Chart1.FIG", true}, {"chart?.fig", "chart12.fig", false},
      {"*", "anything.at.all", true},     {"a*b*c", "aXXbYYc", true},       {"a*b*c", "aXXbYY", false},
      {"*.GIF", "chart.gif.bak", false},  {"?", "", false},                 {"*", "", true},
  };
  // A closing ".*" also matches a name without a dot, so *.* finds README and chart.* finds chart.
  // Other dots have to be there: *.FIG does not find fig.
  for (const Case& c : cases) EXPECT_EQ(MatchesWildcard(c.Wildcard, c.Name), c.Matches) << c.Wildcard << " " << c.Name;
}

TEST(FileNames, ATypedNameBecomesAFullOne) {
  struct Case {
    const char* Directory;
    const char* Text;
    const char* Full;
  } cases[] = {
      {"/home/u/", "x.gif", "/home/u/x.gif"},   {"/home/u/", "  x.gif  ", "/home/u/x.gif"},
      {"/home/u/", "/abs/y.fig", "/abs/y.fig"}, {"/home/u/", "..", "/home/"},
      {"/home/u/", "../a.tif", "/home/a.tif"}, {"/home/u/", "sub/", "/home/u/sub/"},
      {"/home/u/", "./sub/../b", "/home/u/b"},  {"/home/u/", "/..", "/"},
      {"/home/u/", "", "/home/u/"},             {"/home/u/", "a//b", "/home/u/a/b"},
      {"/home/u/", "*.GIF", "/home/u/*.GIF"},   {"/home/u/", "sub/.", "/home/u/sub/"},
      {"", "x.gif", "x.gif"},                   {"", "../x", "../x"},
  };
  // Each ".." takes away the directory before it and stops at the root, so "/.." is "/". With no
  // directory to take away, as in "../x" on an empty one, it stays. A result that names a
  // directory by "..", "." or a closing slash keeps the slash.
  for (const Case& c : cases) EXPECT_EQ(ExpandFileName(c.Directory, c.Text), c.Full) << c.Directory << " + " << c.Text;
  EXPECT_EQ(SplitFileName("/home/u/x.gif").Directory, "/home/u/");
  EXPECT_EQ(SplitFileName("/home/u/x.gif").Name, "x.gif");
  EXPECT_EQ(SplitFileName("x.gif").Directory, "");
}

FileEntry File(const std::string& name, std::uint64_t size = 100) {
  FileEntry e;
  e.Name = name;
  e.Size = size;
  // Hidden follows from the leading dot, as on a Unix disk, so Dir(".git") is hidden too.
  e.Hidden = name[0] == '.';
  e.Time = {1994, 3, 5, 12, 34};
  return e;
}

FileEntry Dir(const std::string& name) {
  FileEntry e = File(name, 0);
  e.Kind = FileKind::Directory;
  return e;
}

// A made-up disk: /fax/ with pictures, a text file, hidden entries, a
// subdirectory and a device; /fax/sub/ with one picture.
class MadeUpDisk : public FileSystem {
 public:
  MadeUpDisk() {
    FileEntry device = File("printer.gif");
    device.Kind = FileKind::Other;
    dirs["/fax/"] = {File("chart.gif", 12345), File("Beta.GIF"), File("notes.txt"), File(".hidden.gif"),
                     Dir("sub"),                Dir(".git"),       device,           File("a.FIG")};
    dirs["/fax/sub/"] = {File("deep.gif")};
    dirs["/"] = {Dir("fax")};
  }
  std::vector<FileEntry> ReadDirectory(const std::string& directory) override {
    auto it = dirs.find(directory);
    // An unknown directory gives an empty list, not an error.
    return it == dirs.end() ? std::vector<FileEntry>{} : it->second;
  }
  bool LookUp(const std::string& name, FileEntry& entry) override {
    // A directory is found with or without its closing slash, so "/fax/sub" finds the key
    // "/fax/sub/". The entry then carries the name as it was asked for.
    if (dirs.count(name) != 0 || dirs.count(name + "/") != 0) {
      entry = Dir(name);
      return true;
    }
    const SplitName split = SplitFileName(name);
    // Other names are looked for in the listing of their own directory. This also finds
    // directories without a key of their own, such as .git.
    for (const FileEntry& e : ReadDirectory(split.Directory))
      if (e.Name == split.Name) {
        entry = e;
        return true;
      }
    return false;
  }
  std::string CurrentDirectory() override { return cwd; }

  std::map<std::string, std::vector<FileEntry>> dirs;
  std::string cwd = "/fax/";
};

std::vector<std::string> Listed(const FileList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Range(); ++i) names.push_back(list.GetText(i, 20));
  return names;
}

TEST(FileList, MatchingFilesThenDirectoriesThenTheParentNamesAsOnDisk) {
  ScriptedTerminal t;
  TestDesktop app(t);
  MadeUpDisk disk;
  FileDialog d(disk, "*.GIF", "Open", "~N~ame", FdOpenButton, 100);
  // Hidden names and what is neither file nor directory are not listed.
  EXPECT_EQ(Listed(d.List()), (std::vector<std::string>{"Beta.GIF", "chart.gif", "sub/", "../"}));
  // Reads the list again at once; the dialog does not have to be running.
  d.SetWildcard("*.*");
  // Sorted without regard to case: in plain character order Beta.GIF would come before a.FIG.
  EXPECT_EQ(Listed(d.List()),
            (std::vector<std::string>{"a.FIG", "Beta.GIF", "chart.gif", "notes.txt", "sub/", "../"}));
  // Changed before the second dialog is built, because a dialog starts in the directory that is
  // current at that time.
  disk.cwd = "/";
  FileDialog root(disk, "*.GIF", "Open", "~N~ame", FdOpenButton, 100);
  EXPECT_EQ(Listed(root.List()), (std::vector<std::string>{"fax/"}));  // no parent above the root
}

TEST(FileInfoPane, ShowsTheDirectoryWildcardAndTheFocusedEntry) {
  MadeUpDisk disk;
  // name, then size (or Directory), day month year and time at the right.
  EXPECT_EQ(FileInfoPane::EntryLine(File("chart.gif", 12345), 47),
            "chart.gif           12345   5 Mar 1994  12:34");
  EXPECT_EQ(FileInfoPane::EntryLine(Dir("sub"), 47), "sub             Directory   5 Mar 1994  12:34");
  // A name gets 14 cells and is cut there, so the size and the date stay in their columns.
  EXPECT_EQ(FileInfoPane::EntryLine(File("a-very-long-picture-name.gif", 7), 47),
            "a-very-long-pi          7   5 Mar 1994  12:34");

  ScriptedTerminal t;
  TestDesktop app(t);
  FileDialog d(disk, "*.GIF", "Open", "~N~ame", FdOpenButton, 100);
  app.DesktopView().InsertView(d);
  // The dialog is centred: its pane's lines are screen rows 19 and 20 from
  // column 17.
  EXPECT_EQ(RowText(app.Screen(), 19, 17, 12), "/fax/*.GIF  ");
  EXPECT_EQ(RowText(app.Screen(), 20, 17, 45), "Beta.GIF              100   5 Mar 1994  12:34");
  // The list holds Beta.GIF, chart.gif, sub/ and ../, so item 2 is the subdirectory. The pane
  // follows the focus without an event loop running.
  d.List().FocusItem(2);
  EXPECT_EQ(RowText(app.Screen(), 20, 17, 45), "sub             Directory   5 Mar 1994  12:34");
}

// Runs the standard dialog over the made-up disk with a script.
struct DialogRun {
  ScriptedTerminal t;
  MadeUpDisk disk;
  Command ended = 0;
  std::string name;

  // Plays the script filled in beforehand and keeps the results in the members, since the desktop
  // and the dialog are gone when it returns.
  void Run(std::uint16_t options = FdOpenButton) {
    TestDesktop app(t);
    FileDialog d(disk, "*.GIF", "Open a picture", "~N~ame", options, 100);
    // Set before ExecView, as the script's steps use it to look at the open dialog.
    dialog = &d;
    ended = app.DesktopView().ExecView(d);
    name = d.FileName();
    // The history belongs to the application, so it is copied out here; 100 is the number the
    // dialog was given for it.
    history = app.Histories().Entries(100);
    // The dialog is destroyed at the end of this method, so the pointer must not outlive it.
    dialog = nullptr;
  }
  FileDialog* dialog = nullptr;
  std::vector<std::string> history;
};

TEST(FileDialog, ATypedNameOpensAndGoesIntoTheHistory) {
  DialogRun run;
  run.t.Type("chart.gif").Key(Key::Enter);
  run.Run();
  EXPECT_EQ(run.ended, CmFileOpen);
  EXPECT_EQ(run.name, "/fax/chart.gif");
  // The history keeps the text as it was typed, while the dialog's result is the full name.
  EXPECT_EQ(run.history, (std::vector<std::string>{"chart.gif"}));

  DialogRun ok;
  ok.t.Type("/fax/sub/deep.gif").Key(Key::Enter);
  // The button option decides the closing command: with FdOkButton the same Enter gives CmOk, not
  // CmFileOpen.
  ok.Run(FdOkButton);
  EXPECT_EQ(ok.ended, CmOk);
  EXPECT_EQ(ok.name, "/fax/sub/deep.gif");
}

TEST(FileDialog, AWildcardOrADirectoryListsInsteadOfClosing) {
  DialogRun run;
  std::vector<std::string> afterWildcard, afterDirectory, afterParent;
  std::string directory;
  run.t.Type("*.txt").Key(Key::Enter).Then([&] { afterWildcard = Listed(run.dialog->List()); });
  // The focus is on the list now; Shift-Tab goes back to the name line.
  run.t.Key(Key::ShiftTab).Then([&] {
    EXPECT_EQ(run.dialog->Current(), &run.dialog->NameLine());
  });
  // "sub" names a directory, so Enter goes into it instead of closing the dialog, and the focus is
  // on the list again.
  run.t.Type("sub").Key(Key::Enter).Then([&] {
    afterDirectory = Listed(run.dialog->List());
    directory = run.dialog->Directory();
  });
  // In the list: ".." is the last entry; Enter takes it.
  run.t.Key(Key::CtrlPgDn).Key(Key::Enter).Then([&] { afterParent = Listed(run.dialog->List()); });
  run.t.Key(Key::Esc);
  run.Run();
  EXPECT_EQ(run.ended, CmCancel);
  // Directories and the parent are listed whatever the wildcard is; it applies to files only.
  EXPECT_EQ(afterWildcard, (std::vector<std::string>{"notes.txt", "sub/", "../"}));
  EXPECT_EQ(directory, "/fax/sub/");
  EXPECT_EQ(afterDirectory, (std::vector<std::string>{"../"}));  // the wildcard is still *.txt
  EXPECT_EQ(afterParent, (std::vector<std::string>{"notes.txt", "sub/", "../"}));
}

TEST(FileDialog, TheListFocusFillsInTheNameAndTypingSearches) {
  DialogRun run;
  std::string onEntry, searched, onDirectory;
  // Tab: the history button is passed over, the list gets the focus.
  run.t.Key(Key::Tab).Then([&] { onEntry = run.dialog->NameLine().Text(); });
  // Letters typed in the list search it: "ch" moves the focus from Beta.GIF to chart.gif, and the
  // name line follows.
  run.t.Type("ch").Then([&] { searched = run.dialog->NameLine().Text(); });
  // The next entry is the subdirectory; the name line then shows it with the wildcard, so Enter
  // would list it and not open a file.
  run.t.Key(Key::Down).Then([&] { onDirectory = run.dialog->NameLine().Text(); });
  run.t.Key(Key::Up).Key(Key::Enter);
  run.Run();
  EXPECT_EQ(onEntry, "Beta.GIF");
  EXPECT_EQ(searched, "chart.gif");
  EXPECT_EQ(onDirectory, "sub/*.GIF");
  EXPECT_EQ(run.ended, CmFileOpen);
  EXPECT_EQ(run.name, "/fax/chart.gif");
}

TEST(FileDialog, ADoubleClickOnAnEntryOpensIt) {
  // The list's first column starts at screen column 19 of row 8.
  DialogRun once;
  // Row 9 is the list's second row, which holds chart.gif after Beta.GIF on row 8.
  once.t.Click(19, 9);
  once.Run();
  // A single click only focuses; the script then ran out (the window closed).
  EXPECT_EQ(once.ended, CmCancel);

  DialogRun twice;
  // The third argument makes it a double click, which focuses the entry and opens it in one go.
  twice.t.Click(19, 9, true);
  twice.Run();
  EXPECT_EQ(twice.ended, CmFileOpen);
  EXPECT_EQ(twice.name, "/fax/chart.gif");
}

TEST(FileDialog, ANameThatCannotBeAFilesIsRefusedWithAMessage) {
  struct Case {
    const char* Typed;
    const char* Message;
  } cases[] = {
      {"nowhere/x.gif", "Invalid file name."},
      {"nowhere/*.gif", "Invalid drive or directory."},
      {"no*/x*.gif", "Invalid drive or directory."},
  };
  // A name with a wildcard asks for a listing, so its missing directory is what the message names;
  // a plain name in a missing directory is refused as a file name.
  for (const Case& c : cases) {
    DialogRun run;
    std::string box;
    run.t.Type(c.Typed).Key(Key::Enter).Then([&] {
      // Reads all 25 rows, so the test does not depend on where the message box stands.
      for (int y = 0; y < 25; ++y) box += RowText(run.t.LastPresented(), y);
    });
    run.t.Key(Key::Enter).Key(Key::Esc);  // the box's OK, then the dialog's Cancel
    run.Run();
    EXPECT_NE(box.find(c.Message), std::string::npos) << c.Typed;
    EXPECT_EQ(run.ended, CmCancel) << c.Typed;
  }
}

}  // namespace
}  // namespace lumis::tui
