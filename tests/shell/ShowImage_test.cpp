// Show image from the desktop, headless: the picture-open dialog, its
// format buttons and Last, its checks, the viewer and what is left after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "imagefiles/PictureFile.h"
#include "platform/machine/MachineTerminal.h"
#include "shell/ReceiverApplication.h"
#include "shell/SettingsFile.h"
#include "shell/SettingsLocation.h"
#include "shell/StartUp.h"
#include "support/ManualClock.h"
#include "support/ScriptedTerminal.h"
#include "support/SteppedFrontend.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::RowText;

// Bars 40 pixels wide, moved on by one level per row, so a wrong row or column shows up as a wrong
// level: Level(85, 7) is (2 + 7) % 16 = 9.
std::uint8_t Level(int x, int y) { return static_cast<std::uint8_t>((x / 40 + y) % 16); }

// A palette of the file's own: entry i is (i, 3i, 60 - i).
Palette FilePalette() {
  Palette p{};
  // Entry 15 is (15, 45, 45) and entry 0 is (0, 0, 60): each part stays within the 0 to 63 a VGA
  // palette register holds.
  for (std::uint8_t i = 0; i < 16; ++i) p[i] = {i, static_cast<std::uint8_t>(3 * i), static_cast<std::uint8_t>(60 - i)};
  return p;
}

// The desktop with its image screens on one headless machine, in a folder
// of its own that is also the current directory.
struct PictureDesk {
  PictureDesk() {
    // The current directory belongs to the whole process, so the destructor has to put it back for
    // the tests that follow.
    std::filesystem::current_path(dir.Dir());
    // Run() builds the application directly, without the start-up that gets DetectAdapter as a
    // callback, so the driver and the adapter are set up here.
    layer.RegisterDisplayDriver();
    layer.DetectAdapter();
    state.ProgramDirectory = dir.Dir();
    state.SettingsFile = {dir.File("LUMIS.CNF"), SettingsPlace::ProgramDirectory};
    clock.Set(2026, 12, 31, 23, 59, 0);
    for (const char* name : {"a.fig", "b.FIG"}) Picture(name, FormatFig, 100);
    Picture("c.gif", FormatGif, 120);
    Picture("d.tif", FormatTif, 80);
    Picture(".hidden.fig", FormatFig, 20);
    // FIG data under another extension: what refuses this file is its name, not its content.
    Picture("notes.bmp", FormatFig, 20);
    std::filesystem::create_directory(dir.File("sub"));
  }
  // The body runs before the members are destroyed, so the process has left the folder by the time
  // dir goes.
  ~PictureDesk() { std::filesystem::current_path(home); }

  // A failed ASSERT returns from this function only; the constructor goes on with the next file
  // and the test counts as failed.
  void Picture(const std::string& name, PictureFormat format, std::uint16_t rows) {
    host::DosFile file;
    ASSERT_EQ(file.Create(dir.File(name)), 0);
    std::uint16_t y = 0;
    const FileResult r = WritePicture(format, file, PictureLayout{640, rows, 0x12, 16}, FilePalette(), [] {},
                                      [&y](RowBuffer& row) {
                                        // y lives outside the callback and counts its calls, so
                                        // the pattern is right only if the writer asks for each
                                        // row once, from the top down.
                                        for (int x = 0; x < 640; ++x) row[static_cast<std::size_t>(x)] = Level(x, y);
                                        ++y;
                                      });
    ASSERT_EQ(r, ResultOk);
    file.Close();
  }

  // Plays the steps queued on the frontend so far, so a test queues its script first and checks
  // what the steps kept afterwards.
  void Run() {
    ReceiverApplication app(terminal, state, clock, &screens);
    app.Run();
  }
  // The whole program, from the notice to the settings written at the end.
  int RunProgram() {
    // The program's text output goes to a temporary file that vanishes on closing; it is closed
    // only after the program, which holds the pointer, has returned.
    std::FILE* out = std::tmpfile();
    DesktopPlatform platform{terminal, clock, [this] { return layer.DetectAdapter(); }, out, &screens};
    const int code = RunReceiverProgram(state, platform);
    std::fclose(out);
    return code;
  }

  std::string Row(int y) const { return RowText(machine.Screen, y); }
  std::string Screen() const {
    std::string s;
    for (int y = 0; y < 25; ++y) s += Row(y) + "\n";
    return s;
  }
  // The file list's entries as shown: its first column from screen row 8.
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    // Two columns of nine rows, from screen columns 19 and 34, read down the first and then down
    // the second.
    for (int c = 0; c < 2; ++c)
      for (int y = 8; y < 17; ++y) {
        std::string cell = RowText(machine.Screen, y, 19 + 15 * c, 13);
        // In a blank cell find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole cell
        // is erased and then skipped.
        cell.erase(cell.find_last_not_of(' ') + 1);
        if (!cell.empty()) names.push_back(cell);
      }
    return names;
  }
  std::string Status() const { return Row(24); }

  // Taken by its initializer, before the constructor's body changes the directory.
  std::filesystem::path home = std::filesystem::current_path();
  testing::TempDir dir;
  testing::SteppedFrontend frontend;
  // Members are built in the order declared: the machine needs the frontend, the terminal the
  // machine, and the layer both the machine and state.Display. Keep each below what it refers to.
  frontend::Machine machine{frontend};
  frontend::MachineTerminal terminal{machine};
  testing::ManualClock clock;
  ProgramState state;
  GraphicsLayer layer{machine, state.Display};
  const ImageScreens screens{machine, layer};
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ShowImage, TheDialogListsFigPicturesWithoutLastBeforeAnythingWasSaved) {
  PictureDesk desk;
  std::string screen;
  std::vector<std::string> listed;
  desk.frontend.Keys("F3").Then([&] {
    screen = desk.Screen();
    listed = desk.Listed();
  });
  desk.Run();
  EXPECT_TRUE(Has(screen, " Show a image ")) << screen;
  EXPECT_TRUE(Has(screen, "Open")) << screen;
  // LastSavedName was left unset, and that is what keeps the button away.
  EXPECT_FALSE(Has(screen, "Last")) << screen;
  // Names in any case, hidden ones left out, then the folders.
  EXPECT_EQ(listed, (std::vector<std::string>{"a.fig", "b.FIG", "sub/", "../"}));
  EXPECT_TRUE(Has(screen, desk.dir.Dir() + "*.FIG")) << screen;
}

TEST(ShowImage, FormatButtonsListTheirFormatAndAWildcardTypedListsInsteadOfOpening) {
  PictureDesk desk;
  std::vector<std::string> gif, tif, backToFig, typed;
  // Choosing a format button relists at once, without Enter; the arrow keys then move between the
  // buttons, so Up twice goes from TIF past GIF to FIG.
  desk.frontend.Keys("F3 Alt-G").Then([&] { gif = desk.Listed(); });
  desk.frontend.Keys("Down").Then([&] { tif = desk.Listed(); });
  desk.frontend.Keys("Up Up").Then([&] { backToFig = desk.Listed(); });
  desk.frontend.Keys("Alt-N \"*.tif\" Enter").Then([&] { typed = desk.Listed(); });
  desk.Run();
  EXPECT_EQ(gif, (std::vector<std::string>{"c.gif", "sub/", "../"}));
  EXPECT_EQ(tif, (std::vector<std::string>{"d.tif", "sub/", "../"}));
  EXPECT_EQ(backToFig, (std::vector<std::string>{"a.fig", "b.FIG", "sub/", "../"}));
  EXPECT_EQ(typed, (std::vector<std::string>{"d.tif", "sub/", "../"}));
  EXPECT_EQ(desk.frontend.PausedMs(), 0u);  // no picture was shown
}

TEST(ShowImage, ANameThatIsNoPictureFileToChooseIsNotFound) {
  // A name that does not exist, a hidden file that does, and a folder; each gets a fresh desk.
  for (const char* typed : {"nothere.fig", ".hidden.fig", "sub"}) {
    PictureDesk desk;
    std::string box, after;
    desk.frontend.Keys(std::string("F3 \"") + typed + "\" Enter").Then([&] { box = desk.Screen(); });
    desk.frontend.Keys("Enter").Then([&] { after = desk.Screen(); });
    desk.Run();
    if (std::string(typed) == "sub") {
      // A folder's name lists the folder.
      EXPECT_TRUE(Has(box, desk.dir.Dir() + "sub/*.FIG")) << box;
    } else {
      EXPECT_TRUE(Has(box, "File not found.")) << typed << "\n" << box;
      EXPECT_TRUE(Has(after, " Show a image ")) << typed;  // the dialog stays
      EXPECT_FALSE(Has(after, "File not found.")) << typed;
    }
    EXPECT_EQ(desk.frontend.PausedMs(), 0u) << typed;
  }
}

TEST(ShowImage, AnUnknownExtensionGivesItsOwnMessageWithoutGraphics) {
  PictureDesk desk;
  std::string box;
  desk.frontend.Keys("F3 \"notes.bmp\" Enter").Then([&] { box = desk.Screen(); });
  desk.Run();
  EXPECT_TRUE(Has(box, "Unknown image format.")) << box;
  EXPECT_TRUE(Has(box, "Only FIG, GIF and TIF files")) << box;
  EXPECT_EQ(desk.frontend.PausedMs(), 0u);  // entering graphics would have paused
}

TEST(ShowImage, APictureChosenIsShownAndTheDesktopComesBack) {
  PictureDesk desk;
  bool graphics = false, textAgain = false;
  std::uint16_t lines = 0;
  // Outside the levels 0 to 15, so the check cannot pass if the step never ran.
  std::uint8_t pixel = 0xFF;
  Palette shown{};
  std::string notFound;
  // Letter case counts in a name.
  desk.frontend.Keys("F3 \"C.GIF\" Enter").Then([&] { notFound = desk.Screen(); });
  desk.frontend.Keys("Enter Ctrl-Y \"c.gif\" Enter").Then([&] {
    // Read while the viewer is up, since the Esc that follows returns the machine to text mode.
    graphics = desk.machine.Vga.InGraphicsMode();
    lines = desk.state.Display.ImageLines;
    pixel = desk.layer.Library().GetPixel(85, 10 + 7);
    shown = desk.state.Display.CurrentPalette;
  });
  desk.frontend.Keys("Esc").Then([&] { textAgain = !desk.machine.Vga.InGraphicsMode() && Has(desk.Row(0), "File"); });
  desk.Run();
  EXPECT_TRUE(Has(notFound, "File not found.")) << notFound;
  EXPECT_TRUE(graphics);
  EXPECT_EQ(lines, 120);
  EXPECT_EQ(pixel, Level(85, 7));
  EXPECT_EQ(shown, FilePalette());
  EXPECT_TRUE(textAgain);
}

TEST(ShowImage, AFileThatGivesNothingToShowSaysWhyInsteadOfABlackViewer) {
  // As the command line says it: no GIF at all, or one cut inside its
  // header.
  const struct {
    std::string Bytes;
    // Screen() puts a line break after each row, so a message spread over several rows can only be
    // found piece by piece.
    const char* Says[2];
  } cases[] = {
      {std::string(40, 'x'), {"Unknown image format.", "not a GIF file (neither GIF87a nor"}},
      {"GIF87a", {"The picture could not be read:", "the file ended early."}},
  };
  for (const auto& c : cases) {
    PictureDesk desk;
    desk.dir.Write("junk.gif", std::vector<std::uint8_t>(c.Bytes.begin(), c.Bytes.end()));
    std::string box;
    desk.frontend.Keys("F3 \"junk.gif\" Enter").Then([&] { box = desk.Screen(); });
    desk.Run();
    for (const char* line : c.Says) EXPECT_TRUE(Has(box, line)) << box;
  }
}

TEST(ShowImage, TypingAfterANameWasRefusedReplacesIt) {
  // Back in the name line after the box, the refused name is selected
  // again, so that the new one replaces it.
  PictureDesk desk;
  bool graphics = false;
  // The first Enter brings up the box and the second closes it. Were the old name not selected,
  // the new one would be added to it and no picture would open.
  desk.frontend.Keys("F3 \"C.GIF\" Enter Enter \"c.gif\" Enter").Then([&] {
    graphics = desk.machine.Vga.InGraphicsMode();
  });
  desk.frontend.Keys("Esc");
  desk.Run();
  EXPECT_TRUE(graphics);
}

TEST(ShowImage, LastOffersTheSavedPictureWhateverItsFormatWithFigListed) {
  PictureDesk desk;
  desk.state.LastSavedName = desk.dir.File("c.gif");
  std::string dialog, afterLast, nameLine;
  std::uint8_t figMark = 0;
  std::uint16_t lines = 0;
  desk.frontend.Keys("F3").Then([&] { dialog = desk.Screen(); });
  // TIF is chosen first, so that finding FIG marked afterwards shows that Last moved the mark.
  desk.frontend.Keys("Alt-T Alt-L").Then([&] {
    afterLast = desk.Screen();
    nameLine = desk.Row(5);
    figMark = desk.machine.Screen.At(53, 15).Char;
  });
  desk.frontend.Keys("Enter").Then([&] { lines = desk.state.Display.ImageLines; });
  desk.Run();
  EXPECT_TRUE(Has(dialog, "Last")) << dialog;
  // The name line ends with the name; the format buttons are on Fig again.
  EXPECT_TRUE(Has(nameLine, "/c.gif ")) << afterLast;
  EXPECT_EQ(figMark, 0x07) << afterLast;
  EXPECT_TRUE(Has(afterLast, desk.dir.Dir() + "*.FIG")) << afterLast;
  // The row count tells the files apart: c.gif has 120 rows, a.fig 100 and d.tif 80.
  EXPECT_EQ(lines, 120);  // Open showed the GIF
}

TEST(ShowImage, EachControlOfTheDialogHasItsHint) {
  PictureDesk desk;
  // Without a saved name there is no Last button, and the Tab steps below would meet one control
  // fewer.
  desk.state.LastSavedName = desk.dir.File("a.fig");
  std::vector<std::string> hints;
  const auto keep = [&] { hints.push_back(desk.Status()); };
  desk.frontend.Keys("F3").Then(keep);
  // One hint on opening, five by Tab up to the format buttons and two by Down within them make the
  // eight expected.
  for (int i = 0; i < 5; ++i) desk.frontend.Keys("Tab").Then(keep);
  desk.frontend.Keys("Down").Then(keep).Keys("Down").Then(keep);
  desk.Run();
  const char* expected[] = {"Entry directory path and file mask",   "Type for search",
                            "Open the specified image file",        "Close the box without making changes",
                            "Select the last received image",       "Select FIG format",
                            "Select GIF format",                    "Select TIF format"};
  // Must stop the test on a mismatch: the loop indexes expected by the number of hints, and a
  // ninth would read past its end.
  ASSERT_EQ(hints.size(), std::size(expected));
  for (std::size_t i = 0; i < hints.size(); ++i) {
    EXPECT_TRUE(Has(hints[i], "ESC Cancel")) << hints[i];
    EXPECT_TRUE(Has(hints[i], expected[i])) << i << ": " << hints[i];
  }
}

TEST(ShowImage, PaletteSavedThenDroppedChangesOnlyTheStoredPaletteAndTheSettingsFileHoldsIt) {
  PictureDesk desk;
  Palette afterEditor{};
  // The first two Enters get past what the whole program shows before the desktop. In the viewer,
  // P opens the palette editor, 7 raises the red of entry 0 by one, S stores the palette and Esc
  // drops the edit from the screen.
  desk.frontend.Keys("Enter Enter F3 \"a.fig\" Enter P 7 S Esc").Then([&] {
    afterEditor = desk.state.Display.CurrentPalette;
  });
  // Esc leaves the viewer and Alt-X ends the program normally, after which the settings are
  // written.
  desk.frontend.Keys("Esc Alt-X");
  EXPECT_EQ(desk.RunProgram(), ExitNormal);
  // The palette shown is the file's again; the stored one has the edit.
  EXPECT_EQ(afterEditor, FilePalette());
  Palette saved = FilePalette();
  // Entry 0 goes from (0, 0, 60) to (1, 0, 60); the other entries must stay as the file had them.
  saved[0].Red = 1;
  EXPECT_EQ(desk.state.Settings.StoredPalette(), saved);
  // A fresh record filled from disk shows that the palette reached the file and not just the
  // settings in memory.
  SettingsRecord fromFile;
  LoadSettings(fromFile, desk.dir.File("LUMIS.CNF"));
  EXPECT_EQ(fromFile.StoredPalette(), saved);
}

}  // namespace
}  // namespace lumis
