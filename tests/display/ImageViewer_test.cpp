#include "display/ImageViewer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "display/HardCopy.h"
#include "platform/host/DosFile.h"
#include "imagefiles/support/Pictures.h"
#include "imagefiles/support/ReferenceLibraries.h"
#include "support/DisplayRig.h"
#include "support/ManualClock.h"
#include "support/RecordingPrinter.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::DisplayRig;
using testing::Picture;
using testing::TempDir;

constexpr int Top = 10;  // ImageTop: picture row r is surface row 10 + r

// Different in every direction: each row differs from its neighbours, each
// column group of 8 from the next, and left from right.
std::uint8_t Level(int x, int y) { return static_cast<std::uint8_t>((x / 8 + 3 * y + (x > 600 ? 5 : 0)) % 16); }

Picture Pattern(std::uint16_t rows) {
  Picture p;
  p.Rows = rows;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < 640; ++x) p.Pixels.push_back(Level(x, y));
  return p;
}

testing::Palette48 AsBytes(const Palette& p) {
  testing::Palette48 bytes{};
  for (std::size_t i = 0; i < 16; ++i) {
    bytes[3 * i] = p[i].Red;
    bytes[3 * i + 1] = p[i].Green;
    bytes[3 * i + 2] = p[i].Blue;
  }
  return bytes;
}

// A viewing of a FIG picture in a folder of its own, the rig's frontend
// giving the keys.
struct Viewing {
  // twentyFourDot: the printer setting that makes hard copy shrink the
  // picture on the surface.
  explicit Viewing(std::uint16_t rows = 300, const std::string& adapter = "vga",
                   const Palette& colours = GreyRampPalette(), bool twentyFourDot = false)
      : rig(adapter), picture(Pattern(rows)) {
    rig.layer.EnterGraphics(GraphicsChoices{GreyRampPalette(), twentyFourDot});
    path = dir.File("chart.fig");
    EXPECT_EQ(testing::SavePictureFile(FormatFig, path, picture, AsBytes(colours)), ResultOk);
    choices.BufferDirectory = dir.Dir();
  }
  std::uint16_t View(PictureFormat format = FormatFig) {
    ImageViewer viewer(rig.layer, clock, printer, choices, stored, lastSaved);
    return result = viewer.View(path, format);
  }

  // Picture rows as the surface holds them now.
  Picture Surface(int rows) const {
    Picture p;
    p.Rows = static_cast<std::uint16_t>(rows);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 640; ++x) p.Pixels.push_back(rig.Pixel(x, Top + y));
    return p;
  }

  TempDir dir;
  DisplayRig rig;
  Picture picture;
  std::string path;
  testing::ManualClock clock;
  testing::RecordingPrinter printer;
  ViewerChoices choices;
  Palette stored = GreyRampPalette();
  std::string lastSaved;
  std::uint16_t result = 0xFFFF;
};

Picture Mirrored(const Picture& p) {
  Picture m = p;
  for (int y = 0; y < p.Rows; ++y)
    for (int x = 0; x < 640; ++x) m.Row(y)[x] = p.Row(y)[639 - x];
  return m;
}

Picture Flipped(const Picture& p) {
  Picture f = p;
  for (int y = 0; y < p.Rows; ++y) std::copy_n(p.Row(p.Rows - 1 - y), 640, f.Row(y));
  return f;
}

TEST(ImageViewer, LoadsThePictureWithItsPaletteAndShowsTheKeyBar) {
  Palette colours = GreyRampPalette();
  colours[3] = {40, 20, 10};
  Viewing v(300, "vga", colours);
  v.View();
  EXPECT_EQ(v.rig.display.ImageLines, 300);
  EXPECT_EQ(v.Surface(300), v.picture);
  EXPECT_EQ(v.rig.display.CurrentPalette, colours);
  EXPECT_EQ(v.rig.machine.Vga.Dac(3), (vga::DacEntry{40, 20, 10}));
  EXPECT_EQ(v.rig.machine.Vga.LineCompare(), 469);
  EXPECT_EQ(v.result, 0);
}

TEST(ImageViewer, AGif87aWrittenByGiflibOpens) {
  Viewing v;
  const Picture picture = testing::NoisyPicture(200);
  std::vector<std::uint8_t> colours8;
  for (int i = 0; i < 16; ++i) colours8.insert(colours8.end(), {std::uint8_t(16 * i), std::uint8_t(255 - 16 * i), 128});
  v.path = v.dir.File("giflib.gif");
  ASSERT_TRUE(testing::GiflibEncode(v.path, picture, colours8));
  v.View(FormatGif);
  EXPECT_EQ(v.Surface(200), picture);
  // 8-bit levels shown as the 6-bit ones they hold.
  EXPECT_EQ(v.rig.display.CurrentPalette[1], (PaletteEntry{4, 59, 32}));
}

TEST(ImageViewer, MirrorAndFlipTwiceGiveThePictureBack) {
  struct Case {
    const char* Keys;
    bool Mirror, Flip;
  } cases[] = {
      {"L", true, false},  {"l", true, false},   {"L L", false, false}, {"U", false, true},
      {"u", false, true},  {"U U", false, false}, {"L U", true, true},   {"L u l U", false, false},
  };
  for (const Case& c : cases) {
    Viewing v(300);
    v.rig.frontend.Keys(c.Keys);
    v.View();
    Picture expected = v.picture;
    if (c.Mirror) expected = Mirrored(expected);
    if (c.Flip) expected = Flipped(expected);
    EXPECT_EQ(v.Surface(300), expected) << c.Keys;
    // Below the picture the surface stays clear.
    EXPECT_EQ(v.rig.Pixel(5, Top + 300), 0) << c.Keys;
  }
}

TEST(ImageViewer, FlipNeedsMoreThanTenRows) {
  Viewing ten(10);
  ten.rig.frontend.Keys("U");
  ten.View();
  EXPECT_EQ(ten.Surface(10), ten.picture);
  Viewing eleven(11);
  eleven.rig.frontend.Keys("U");
  eleven.View();
  EXPECT_EQ(eleven.Surface(11), Flipped(eleven.picture));
}

TEST(ImageViewer, TheViewGlidesWithinItsLimits) {
  struct Case {
    std::string Keys;
    std::uint16_t Row, Column;  // of the view origin
    bool BarShown;
  } cases[] = {
      {"Up", 10, 0, true},          {"Down", 42, 0, true},        {"Down Down Up", 42, 0, true},
      {"End", 320, 0, true},        {"End Down", 321, 0, true},   {"End Down Down", 321, 0, true},
      {"End Up", 288, 0, true},     {"End Home", 10, 0, true},    {"KP2", 42, 0, true},
      {"KP1", 320, 0, true},        {"KP1 KP7", 10, 0, true},     {"2 2 8", 42, 0, true},
      {"1", 320, 0, true},          {"Left", 10, 8, false},       {"KP4 4", 10, 16, false},
      {"Left Right", 10, 0, false}, {"Left 6", 10, 0, false},     {"Left x", 10, 8, true},
      {"Left Down", 42, 8, true},   {"Right", 10, 0, true},       {"Left S", 10, 8, true},
  };
  for (const Case& c : cases) {
    Viewing v;
    v.rig.frontend.Keys(c.Keys);
    v.View();
    EXPECT_EQ(v.rig.machine.Vga.StartAddress(), c.Row * 80 + c.Column / 8) << c.Keys;
    EXPECT_EQ(v.rig.machine.Vga.PelPanning(), c.Column % 8) << c.Keys;
    EXPECT_EQ(v.rig.machine.Vga.LineCompare(), c.BarShown ? 469 : NoSplit) << c.Keys;
  }
  // Left stops at 640, where the view shows the rows one lower, unshifted;
  // Right from there comes back.
  std::string lefts;
  for (int i = 0; i < 80; ++i) lefts += "Left ";
  Viewing far;
  far.rig.frontend.Keys(lefts + "Left");
  far.View();
  EXPECT_EQ(far.rig.machine.Vga.StartAddress(), 11 * 80);
  EXPECT_EQ(far.rig.machine.Vga.PelPanning(), 0);
  Viewing back;
  back.rig.frontend.Keys(lefts + "Right");
  back.View();
  EXPECT_EQ(back.rig.machine.Vga.StartAddress(), 10 * 80 + 79);
}

TEST(ImageViewer, EveryStepOfAMoveWaitsForARetrace) {
  Viewing v;
  std::uint64_t before = 0, afterDown = 0, afterLeft = 0;
  v.rig.frontend.Then([&] { before = v.rig.frontend.Retraces(); }).Keys("Down");
  v.rig.frontend.Then([&] { afterDown = v.rig.frontend.Retraces(); }).Keys("Left");
  v.rig.frontend.Then([&] { afterLeft = v.rig.frontend.Retraces(); });
  v.View();
  // 32 rows, one per frame; 8 pixels after hiding the bar (one retrace
  // for the split line too).
  EXPECT_EQ(afterDown - before, 32u);
  EXPECT_EQ(afterLeft - afterDown, 9u);
}

TEST(ImageViewer, TheKeypadGivesDigitsWhileTheKeyboardFlagsAreKept) {
  Viewing v;
  v.rig.machine.Keys.SetFlags(0);
  std::uint8_t during = 0;
  v.rig.frontend.Keys("KP5").Then([&] { during = v.rig.machine.Keys.Flags(); });
  v.View();
  EXPECT_EQ(during, input::FlagNumLock);
  EXPECT_EQ(v.rig.machine.Keys.Flags(), 0);
}

// The picture as a save with the view moved x to the right stores it: each
// row from column x on, continued by the start of the next row (clear
// after the picture's last).
Picture Shifted(const Picture& p, int x) {
  Picture s = p;
  for (int y = 0; y < p.Rows; ++y)
    for (int c = 0; c < 640; ++c) {
      const int at = c + x;
      s.Row(y)[c] = at < 640 ? p.Row(y)[at] : (y + 1 < p.Rows ? p.Row(y + 1)[at - 640] : 0);
    }
  return s;
}

TEST(ImageViewer, SaveAfterMoving16PixelsStoresTheShiftedRowsUnderTheViewedName) {
  Viewing v;
  v.rig.frontend.Keys("Left Left S");
  v.View();
  const testing::Loaded saved = testing::LoadPictureFile(FormatFig, v.path);
  EXPECT_EQ(saved.Lines, 300);
  EXPECT_EQ(saved.Rows, Shifted(v.picture, 16));
  EXPECT_EQ(v.lastSaved, v.path);
  // The viewed file itself, not a second one with the extension in capitals.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(v.dir.Dir()), std::filesystem::directory_iterator()), 1);
}

TEST(ImageViewer, SaveInAnotherFormatGoesBesideIt) {
  Viewing v;
  v.choices.SaveFormat = FormatGif;
  v.rig.frontend.Keys("s");
  v.View();
  EXPECT_EQ(v.lastSaved, v.dir.File("chart.GIF"));
  const testing::GiflibImage gif = testing::GiflibDecode(v.dir.File("chart.GIF"));
  ASSERT_TRUE(gif.Ok);
  EXPECT_EQ(gif.Pixels, v.picture);
  EXPECT_EQ(testing::LoadPictureFile(FormatFig, v.path).Rows, v.picture);  // untouched
}

// The bottom ten lines of the screen (the key bar) of a frame.
std::vector<std::uint32_t> BarLines(const vga::Frame& f) {
  return {f.Pixels.end() - static_cast<std::ptrdiff_t>(10 * f.Width), f.Pixels.end()};
}

TEST(ImageViewer, AFailedSaveSaysSoInTheBarForASecond) {
  Viewing v;
  v.choices.SaveFormat = FormatTif;
  std::filesystem::create_directory(v.dir.File("chart.TIF"));  // no file can be made there
  const std::uint64_t before = v.rig.frontend.PausedMs();
  std::uint64_t paused = 0;
  v.rig.frontend.Then([&] { v.rig.frontend.KeepPresents(true); }).Keys("S").Then([&] {
    paused = v.rig.frontend.PausedMs() - before;
    v.rig.frontend.KeepPresents(false);
  });
  v.View();
  EXPECT_EQ(paused, 1000u);
  EXPECT_EQ(v.lastSaved, v.dir.File("chart.TIF"));
  // The bar as it shows the reason.
  DisplayRig shown;
  shown.layer.EnterGraphics();
  shown.layer.SetSplitLine(469);
  shown.layer.DrawStatusBar(0, 0, std::string(ViewerNotSavedText) + "access denied");
  const std::vector<std::uint32_t> expected = BarLines(shown.machine.ComposeFrame());
  const auto& frames = v.rig.frontend.Frames();
  EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const vga::Frame& f) { return BarLines(f) == expected; }));
}

TEST(ImageViewer, AHardCopyThatDidNotComeOutSaysWhyInTheBar) {
  // From the viewer and from the enlarged zoom alike.
  for (const char* keys : {"H", "Z Enter H"}) {
    Viewing v;
    v.printer.Ready = false;
    const std::uint64_t before = v.rig.frontend.PausedMs();
    std::uint64_t paused = 0;
    v.rig.frontend.Then([&] { v.rig.frontend.KeepPresents(true); }).Keys(keys).Then([&] {
      paused = v.rig.frontend.PausedMs() - before;
      v.rig.frontend.KeepPresents(false);
    });
    v.View();
    EXPECT_EQ(paused, 1500u) << keys;
    DisplayRig shown;
    shown.layer.EnterGraphics();
    shown.layer.SetSplitLine(469);
    shown.layer.DrawStatusBar(0, 0, std::string(NotPrintedText) + "the printer is not ready");
    const std::vector<std::uint32_t> expected = BarLines(shown.machine.ComposeFrame());
    const auto& frames = v.rig.frontend.Frames();
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](const vga::Frame& f) { return BarLines(f) == expected; }))
        << keys;
  }
}

// Level of surface row y, column c, once the zoom has enlarged the box at
// its start (170, 200) onto a cleared surface.
std::uint8_t Enlarged(const Picture& p, int c, int y) {
  if (y < 49 || y > 448 || c < 19 || c > 618) return 0;
  return p.Row(200 - Top + (y - 49) / 2)[170 + (c - 19) / 2];
}

TEST(ImageViewer, ZoomThenTildeKeepsTheEnlargedViewAndSaveStoresIt) {
  Viewing v(600);
  v.rig.frontend.Keys("Z Enter ~ S");
  v.View();
  const testing::Loaded saved = testing::LoadPictureFile(FormatFig, v.path);
  ASSERT_EQ(saved.Lines, 600);
  Picture expected = v.picture;
  for (int r = 0; r < 600; ++r)
    for (int c = 0; c < 640; ++c) expected.Row(r)[c] = Enlarged(v.picture, c, Top + r);
  EXPECT_EQ(saved.Rows, expected);
}

TEST(ImageViewer, ZoomEndedWithCrOffersThePaletteAndBringsThePictureBack) {
  Viewing v(600);
  Picture during;
  v.rig.frontend.Keys("Z Enter Enter").Then([&] { during = v.Surface(600); });
  v.rig.frontend.Keys("7 Enter");  // the palette editor: red of entry 0 up, kept
  v.View();
  EXPECT_EQ(during.Row(49 - Top)[19], Enlarged(v.picture, 19, 49));
  EXPECT_EQ(v.Surface(600), v.picture);
  EXPECT_EQ(v.rig.display.CurrentPalette[0], (PaletteEntry{1, 0, 0}));
  EXPECT_EQ(v.result, 0);
  EXPECT_EQ(std::filesystem::file_size(v.dir.File("LUMIS.$$$")),
            32u * v.rig.machine.Graphics.ImageSize(0, 0, 639, 24));
}

TEST(ImageViewer, ZoomGivenUpLeavesThePicture) {
  Viewing v(600);
  v.rig.frontend.Keys("Z Left Up Esc");
  v.View();
  EXPECT_EQ(v.Surface(600), v.picture);
  EXPECT_EQ(v.rig.display.CurrentPalette, GreyRampPalette());
}

TEST(ImageViewer, TheScratchCopyIsMadeOnceAndRenewedAfterTheSurfaceChanged) {
  // Made once: with its file gone, a second zoom has nothing to bring
  // back, and the enlarged view stays.
  Viewing once(600);
  const std::string scratch = once.dir.File("LUMIS.$$$");
  once.rig.frontend.Keys("Z Esc").Then([&] { std::filesystem::remove(scratch); });
  once.rig.frontend.Keys("Z Enter H");
  once.View();
  EXPECT_FALSE(std::filesystem::exists(scratch));
  EXPECT_EQ(once.rig.Pixel(19, 49), Enlarged(once.picture, 19, 49));

  // Mirrored or flipped after the copy was made, the picture comes back as
  // it is now, not as it was.
  for (const char* change : {"L", "U"}) {
    Viewing v(600);
    v.rig.frontend.Keys(std::string("Z Esc ") + change + " Z Enter H");
    v.View();
    EXPECT_EQ(v.Surface(600), change[0] == 'L' ? Mirrored(v.picture) : Flipped(v.picture)) << change;
  }
  // The enlarged view kept with ~ is the picture a later zoom brings back.
  Viewing kept(600);
  Picture enlarged;
  kept.rig.frontend.Keys("Z Enter ~").Then([&] { enlarged = kept.Surface(600); }).Keys("Z Enter H");
  kept.View();
  EXPECT_EQ(kept.Surface(600), enlarged);
}

TEST(ImageViewer, AScratchCopyThatCannotBeWrittenIsTheResultAndNeitherZoomNorHardCopyStarts) {
  // The keys of a zoom kept as the picture, then of a hard copy, then S:
  // without the copy the surface must still hold the file's picture, and
  // the save must write that back, not the enlarged part.
  Viewing v(600);
  v.choices.BufferDirectory = v.dir.File("no-such-folder/");
  v.rig.frontend.Keys("Z Enter ~ H S");
  v.View();
  EXPECT_EQ(v.result, host::DosPathNotFound);
  EXPECT_EQ(v.Surface(600), v.picture);
  EXPECT_TRUE(v.printer.Bytes.empty());
  EXPECT_EQ(testing::LoadPictureFile(FormatFig, v.path).Rows, v.picture);
}

TEST(ImageViewer, ACopyCutShortByAFullDiskStartsNoZoomAndKeepsThePicture) {
  // An earlier viewing left its copy (a surface at level 7) in the buffer
  // directory; this viewing's copy stops at 64 KB, as on a full disk.
  Viewing v(600);
  v.rig.machine.Graphics.SetFillStyle(vga::FillStyle::Solid, 7);
  v.rig.machine.Graphics.Bar(0, 0, 639, 799);
  ASSERT_EQ(v.rig.layer.SaveSurfaceToFile(v.dir.File("LUMIS.$$$")), 0);
  v.rig.frontend.Keys("Z Enter H");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    v.View();
    if (v.result == 0) ::_exit(3);
    // Neither the enlarged part nor the earlier viewing's picture: the
    // picture as loaded.
    if (!(v.Surface(600) == v.picture)) ::_exit(1);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ImageViewer, HardCopyChoosesThresholdForTheBwPaletteAndRestoresThePicture) {
  // Level 4 everywhere: inverted it is 11, all dots thresholded, half of
  // them dithered (column 1 of a strip 55h); not inverted a quarter
  // (column 1 none).
  struct Case {
    Palette Shown;
    bool PrintNormal;
    std::uint8_t Column0, Column1;
  } cases[] = {
      {BwPalette(), false, 0xFF, 0xFF},
      {BwPalette(), true, 0xFF, 0xFF},
      {GreyRampPalette(), true, 0xAA, 0x55},
      {GreyRampPalette(), false, 0xAA, 0x00},
  };
  for (const Case& c : cases) {
    Viewing v(100, "vga", c.Shown, true);
    for (std::uint8_t& px : v.picture.Pixels) px = 4;
    ASSERT_EQ(testing::SavePictureFile(FormatFig, v.path, v.picture, AsBytes(c.Shown)), ResultOk);
    v.choices.PrintNormal = c.PrintNormal;
    v.rig.frontend.Keys("H");
    v.View();
    ASSERT_GT(v.printer.Bytes.size(), 14u);
    constexpr std::size_t FirstColumn = 1 + 3 + 3 + 5;  // probe, ESC U 1, ESC 3 24, ESC * 4 128 2
    EXPECT_EQ(v.printer.Bytes[FirstColumn], c.Column0) << c.PrintNormal;
    EXPECT_EQ(v.printer.Bytes[FirstColumn + 1], c.Column1) << c.PrintNormal;
    EXPECT_EQ(v.Surface(790), [&] {
      Picture p = v.picture;
      p.Rows = 790;
      p.Pixels.resize(790 * 640, 0);
      return p;
    }());
  }
}

TEST(ImageViewer, OnAnEgaThereIsNoZoomAndNoPalette) {
  Viewing v(300, "ega");
  v.rig.frontend.Keys("Z P Z");
  v.View();
  EXPECT_FALSE(std::filesystem::exists(v.dir.File("LUMIS.$$$")));
  EXPECT_EQ(v.Surface(300), v.picture);
  EXPECT_EQ(v.rig.machine.Vga.LineCompare(), 339);
}

TEST(ImageViewer, AReadOnlyPictureCanBeViewed) {
  Viewing v;
  ASSERT_EQ(::chmod(v.path.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(v.dir.Dir().c_str(), 0755), 0);
  // Whoever runs the tests may write anything; the viewing runs as a user
  // who may only read the picture.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    if (::access(v.path.c_str(), W_OK) == 0) ::_exit(3);
    v.View();
    ::_exit(v.Surface(300) == v.picture && v.rig.display.ImageLines == 300 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace lumis
