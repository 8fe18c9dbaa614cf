/*
 * Checks how pictures travel between the display surface and GIF, FIG and TIF files, in both
 * directions. A save test draws a position-dependent pattern, sets the line count and row order
 * that select the rows, saves, and compares the file as decoded again with the surface. A load
 * test writes a file with the test helpers and then looks at the surface, the palette, the colour
 * registers and the counter in the bar. The fixture moves the process into a temporary directory
 * and back, so two fixtures must not be alive at once.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "display/PictureTransfer.h"
#include "display/support/DisplayRig.h"
#include "imagefiles/support/Pictures.h"
#include "imagefiles/support/ReferenceLibraries.h"
#include "platform/vga/Font8x8.h"
#include "support/FileSizeLimit.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::DisplayRig;
using testing::Picture;

// A graphics screen, a clock and a working directory of its own.
struct TransferRig {
  // Graphics mode has to be entered before a test draws or loads.
  explicit TransferRig(const std::string& adapter = "vga") : screen(adapter) {
    screen.layer.EnterGraphics();
    // An empty name is turned into day, month, hour and minute, so this moment makes it 31122359
    // in the tests below.
    clock.Set(2026, 12, 31, 23, 59, 30);
    // Names without a directory, such as "chart", are created relative to the working directory,
    // so the saves land where dir.File() looks for them.
    std::filesystem::current_path(dir.Dir());
  }
  // The destructor body runs before the members are destroyed, so the process has left the
  // temporary directory by the time dir goes.
  ~TransferRig() { std::filesystem::current_path(home); }

  // Every surface pixel tells its place: (x / 8 + 3 y) mod 16.
  void MarkSurface() {
    // Rows 0 to 9 belong to the bar and stay unmarked. A step of one row changes the level by 3
    // and a step of 8 columns by 1, so (0, 10) holds 30 mod 16 = 14 and (0, 11) holds 1. A picture
    // saved one row off therefore cannot compare equal.
    for (int y = 10; y < 800; ++y) {
      for (int x = 0; x < 640; ++x) screen.machine.Graphics.PutPixel(x, y, static_cast<std::uint8_t>((x / 8 + 3 * y) % 16));
    }
  }
  // `rows` surface rows from `first` on, as a picture.
  Picture SurfaceRows(int first, int rows) const {
    Picture p = testing::FlatPicture(static_cast<std::uint16_t>(rows), 0);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < 640; ++x) p.Row(y)[x] = screen.Pixel(x, first + y);
    }
    return p;
  }
  // Keeps the name saved, as the callers of a save do.
  FileResult Save(PictureFormat format, const std::string& name, std::uint16_t offset = 0) {
    // A new file object for each save keeps state from an earlier or failed save out of the next
    // one.
    host::AtomicFile file;
    const SavedPicture saved = transfer.Save(format, file, name, offset, bottomUp, screen.display.CurrentPalette);
    // A refused format may return no name, and then the previous one stays. A save that fails
    // while writing still returns its name, which the full disk test relies on.
    if (!saved.Name.empty()) lastSavedName = saved.Name;
    return saved.Result;
  }
  // The palette is an output: a load overwrites what the caller had in it, even when the file
  // cannot be opened.
  FileResult Load(PictureFormat format, const std::string& name, Palette& palette, std::uint8_t apply = 1) {
    host::DosFile file;
    return transfer.Load(format, file, name, apply, palette);
  }

  // Initialised before the constructor body changes the directory, so it holds the place to return
  // to.
  std::filesystem::path home = std::filesystem::current_path();
  testing::TempDir dir;
  DisplayRig screen;
  testing::ManualClock clock;
  // Must stay declared after screen and clock, because members are built in declaration order and
  // this one is built from both.
  PictureTransfer transfer{screen.layer, clock};
  bool bottomUp = false;
  std::string lastSavedName;
};

// The 8 x 8 glyphs of `text` at (x, 2) of the bar, in colour 9 on 0.
bool BarShows(const DisplayRig& rig, int x, const std::string& text) {
  // Unlit dots are compared as well as lit ones, so remains of an earlier text under the new one
  // make the check fail.
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // Without the cast a character above 127 could be negative where char is signed, and would
        // index before the font table.
        const auto ch = static_cast<std::uint8_t>(text[i]);
        // A glyph is 8 bytes, one per row, with the leftmost dot in the top bit. Shifting left by
        // col brings the wanted dot to bit 7: for col 3 the mask tests what was bit 4.
        const bool on = (vga::Font8x8[ch * 8u + static_cast<unsigned>(row)] << col) & 0x80;
        if (rig.Pixel(x + 8 * static_cast<int>(i) + col, 2 + row) != (on ? 9 : 0)) return false;
      }
    }
  }
  return true;
}

// The extension is spelled as a save appends it, dot and capitals included, since file names are
// matched exactly on a case-sensitive system.
struct FormatCase {
  PictureFormat Format;
  const char* Extension;
};
const FormatCase Formats[] = {{FormatGif, ".GIF"}, {FormatFig, ".FIG"}, {FormatTif, ".TIF"}};

// Our file read back by the reference library (FIG by our own reader).
Picture ReadBack(PictureFormat format, const std::string& path) {
  if (format == FormatGif) return testing::GiflibDecode(path).Pixels;
  if (format == FormatTif) return testing::LibtiffDecode(path).Pixels;
  return testing::LoadPictureFile(FormatFig, path).Rows;
}

TEST(PictureSave, TenRowsAreRefusedBeforeAnyFileAndElevenAreSaved) {
  for (const FormatCase& f : Formats) {
    TransferRig rig;
    rig.MarkSurface();
    rig.bottomUp = false;
    // The limit depends on the line count alone; the same surface is saved once it says 11.
    rig.screen.display.ImageLines = 10;
    EXPECT_EQ(rig.Save(f.Format, "small"), ResultTooSmall);
    EXPECT_FALSE(std::filesystem::exists(rig.dir.File(std::string("small") + f.Extension)));

    rig.screen.display.ImageLines = 11;
    ASSERT_EQ(rig.Save(f.Format, "small"), ResultOk);
    EXPECT_EQ(ReadBack(f.Format, rig.dir.File(std::string("small") + f.Extension)), rig.SurfaceRows(10, 11))
        << f.Extension;
    // The counter ends on the row count, over the placeholder digits.
    EXPECT_TRUE(BarShows(rig.screen, 536, " 11"));
  }
}

// A number that names no format saves nothing, under no name.
TEST(PictureSave, ANumberThatIsNoFormatLeavesNoFile) {
  TransferRig rig;
  rig.MarkSurface();
  rig.screen.display.ImageLines = 50;
  EXPECT_EQ(rig.Save(static_cast<PictureFormat>(6), "chart"), ResultNoSuchFormat);
  // An empty name would otherwise become a time stamp, so this also shows that no stamped file is
  // made.
  EXPECT_EQ(rig.Save(static_cast<PictureFormat>(6), ""), ResultNoSuchFormat);
  EXPECT_TRUE(std::filesystem::is_empty(rig.dir.Dir()));
}

TEST(PictureSave, AnEmptyNameIsTheTimeStampAndEveryNameGetsTheExtension) {
  for (const FormatCase& f : Formats) {
    TransferRig rig;
    rig.screen.display.ImageLines = 50;
    ASSERT_EQ(rig.Save(f.Format, ""), ResultOk);
    const std::string stamped = std::string("31122359") + f.Extension;
    EXPECT_TRUE(std::filesystem::exists(rig.dir.File(stamped)));
    EXPECT_EQ(rig.lastSavedName, stamped);

    // The extension is appended without looking at the name, so chart.GIF becomes chart.GIF.GIF.
    ASSERT_EQ(rig.Save(f.Format, std::string("chart") + f.Extension), ResultOk);
    const std::string doubled = std::string("chart") + f.Extension + f.Extension;
    EXPECT_TRUE(std::filesystem::exists(rig.dir.File(doubled)));
    EXPECT_EQ(rig.lastSavedName, doubled);
  }
}

TEST(PictureSave, TimeStampNamesHaveTwoDigitsPerField) {
  // Day, month, hour and minute make the name. The year, the fourth field and everything after the
  // minute leave no trace, so different moments can share a stamp.
  EXPECT_EQ(TimeStampName({2026, 1, 7, 3, 9, 5, 0, 0}), "07010905");
  EXPECT_EQ(TimeStampName({2026, 12, 31, 4, 23, 59, 59, 99}), "31122359");
  EXPECT_EQ(TimeStampName({2026, 6, 1, 1, 0, 0, 0, 0}), "01060000");
}

TEST(PictureSave, ABottomUpPictureIsSavedFromItsTopRowToTheSurfacesLast) {
  for (const FormatCase& f : Formats) {
    TransferRig rig;
    rig.MarkSurface();
    rig.bottomUp = true;
    // A bottom-up picture ends at surface row 799, so 300 lines begin at row 800 - 300 = 500.
    rig.screen.display.ImageLines = 300;
    ASSERT_EQ(rig.Save(f.Format, "up"), ResultOk);
    EXPECT_EQ(ReadBack(f.Format, rig.dir.File(std::string("up") + f.Extension)), rig.SurfaceRows(500, 300))
        << f.Extension;
  }
}

// What the pan screen showed is what is saved: each row from the column
// offset on, continued by the start of the next row; the row after the
// surface's last is empty.
TEST(PictureSave, TheColumnOffsetSavesTheRowsAsThePanShowedThem) {
  // No shift, a shift inside a byte, one of 12 bytes and 4 pixels, and a whole row.
  for (const std::uint16_t offset : {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{100}, std::uint16_t{640}}) {
    TransferRig rig;
    rig.MarkSurface();
    // Bottom-up rows reach the end of the surface, which brings in the case of a continuation with
    // no row after it.
    rig.bottomUp = true;
    rig.screen.display.ImageLines = 20;
    ASSERT_EQ(rig.Save(FormatFig, "pan", offset), ResultOk);
    const Picture saved = testing::LoadPictureFile(FormatFig, rig.dir.File("pan.FIG")).Rows;
    ASSERT_EQ(saved.Rows, 20);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 640; ++x) {
        // The surface is treated as one run of pixels, beginning at row 800 - 20 = 780. With
        // offset 100, the pixel at y 19, x 540 is number 799 * 640 + 640, which falls in row 800,
        // past the surface, and so must be 0.
        const long p = (780L + y) * 640 + offset + x;
        const std::uint8_t expected = p / 640 > 799 ? 0 : rig.screen.Pixel(static_cast<int>(p % 640), static_cast<int>(p / 640));
        ASSERT_EQ(saved.Row(y)[x], expected) << "offset " << offset << " row " << y << " x " << x;
      }
    }
  }
}

TEST(PictureSave, TheFileCarriesThePaletteAndVideoModeAndOtherProgramsReadIt) {
  TransferRig rig;
  rig.MarkSurface();
  rig.bottomUp = false;
  rig.screen.display.ImageLines = 400;
  Palette& shown = rig.screen.display.CurrentPalette;
  for (std::uint8_t i = 0; i < 16; ++i) shown[i] = {static_cast<std::uint8_t>(4 * i), static_cast<std::uint8_t>(63 - i), 7};
  ASSERT_EQ(rig.Save(FormatGif, "colours"), ResultOk);
  const testing::GiflibImage gif = testing::GiflibDecode(rig.dir.File("colours.GIF"));
  ASSERT_TRUE(gif.Ok);
  EXPECT_EQ(gif.Version, "GIF87a");
  // 6-bit levels widened: v x 4 + v div 16.
  for (std::size_t i = 0; i < 16; ++i) {
    // Red of entry 15 is 60, widened to 60 * 4 + 60 / 16 = 243. Blue is 7 throughout, giving 28 +
    // 0.
    EXPECT_EQ(gif.Colours[3 * i], 16 * i + (4 * i) / 16);
    EXPECT_EQ(gif.Colours[3 * i + 2], 28);
  }
  ASSERT_EQ(rig.Save(FormatFig, "colours"), ResultOk);
  const std::vector<std::uint8_t> fig = testing::ReadBytes(rig.dir.File("colours.FIG"));
  // Guards the fixed offsets read below; the rows of a FIG begin at byte 812.
  ASSERT_GE(fig.size(), 812u);
  EXPECT_EQ(fig[39], 0x12);  // the VGA's mode
  // The palette starts at byte 44 with three bytes to an entry, stored as 6-bit levels without
  // widening: entry 5 has red 4 * 5 = 20 and green 63 - 5 = 58.
  EXPECT_EQ(fig[44 + 3 * 5], 20);
  EXPECT_EQ(fig[44 + 3 * 5 + 1], 58);
}

// A save that fails leaves no partial picture under any name, and an
// earlier file of its name as it was; the name is still the last saved.
TEST(PictureSave, AFullDiskGivesTheWriteErrorAndLeavesNoPartialFile) {
  for (const FormatCase& f : Formats) {
    TransferRig rig;
    rig.MarkSurface();
    rig.screen.display.ImageLines = 200;
    // Three bytes that are no picture, so any overwriting or truncation of the earlier file would
    // show.
    rig.dir.Write(std::string("chart") + f.Extension, {1, 2, 3});
    for (const char* name : {"", "chart"}) {
      FileResult r = 0;
      {
        // The limit is scoped to this block, so that it covers the save and not the checks after
        // it.
        const testing::FileSizeLimit full(5000);
        r = rig.Save(f.Format, name);
      }
      EXPECT_EQ(r, ResultShortWrite) << f.Extension << " '" << name << "'";
      EXPECT_EQ(rig.lastSavedName, std::string(*name ? name : "31122359") + f.Extension);
    }
    EXPECT_EQ(rig.dir.Read(std::string("chart") + f.Extension), (std::vector<std::uint8_t>{1, 2, 3}));
    // One entry means that chart alone is left: no stamped file and no temporary one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.dir.Dir()), std::filesystem::directory_iterator()), 1);
  }
  // A name that leads to a device writes to it as it is.
  TransferRig rig;
  rig.screen.display.ImageLines = 200;
  // Every write to /dev/full fails for lack of space. Replacing the link with a regular file would
  // succeed, so the expected error shows that the device itself was written.
  std::filesystem::create_symlink("/dev/full", rig.dir.File("full.FIG"));
  EXPECT_EQ(rig.Save(FormatFig, "full"), ResultShortWrite);
}

// Two pictures saved in the same minute, and a file of the time stamp's
// name that was there before: none replaces another.
TEST(PictureSave, ATimeStampNameNeverReplacesAFile) {
  for (const FormatCase& f : Formats) {
    TransferRig rig;
    rig.MarkSurface();
    const std::string stamp = "31122359";
    const std::vector<std::uint8_t> theirs = {7, 7, 7};
    rig.dir.Write(stamp + f.Extension, theirs);
    rig.screen.display.ImageLines = 40;
    ASSERT_EQ(rig.Save(f.Format, ""), ResultOk);
    EXPECT_EQ(rig.lastSavedName, stamp + "_1" + f.Extension);
    // A different line count from the first save lets the two files be told apart when read back.
    rig.screen.display.ImageLines = 60;
    ASSERT_EQ(rig.Save(f.Format, ""), ResultOk);
    EXPECT_EQ(rig.lastSavedName, stamp + "_2" + f.Extension);
    EXPECT_EQ(rig.dir.Read(stamp + f.Extension), theirs);
    EXPECT_EQ(ReadBack(f.Format, rig.dir.File(stamp + "_1" + f.Extension)), rig.SurfaceRows(10, 40)) << f.Extension;
    EXPECT_EQ(ReadBack(f.Format, rig.dir.File(stamp + "_2" + f.Extension)), rig.SurfaceRows(10, 60)) << f.Extension;
  }
}

TEST(PictureSave, FreeNamesFollowTheStamp) {
  EXPECT_EQ(FreeNameCandidate("31122359", 0, ".FIG"), "31122359.FIG");
  EXPECT_EQ(FreeNameCandidate("31122359", 1, ".GIF"), "31122359_1.GIF");
  EXPECT_EQ(FreeNameCandidate("07010905", 999, ".TIF"), "07010905_999.TIF");
  // Suffixes end at 999; the empty string tells the caller that there are no more candidates.
  EXPECT_EQ(FreeNameCandidate("07010905", 1000, ".TIF"), "");
}

TEST(PictureSave, AFileThatCannotBeCreatedGivesTheOpensCode) {
  TransferRig rig;
  rig.screen.display.ImageLines = 200;
  const FileResult r = rig.Save(FormatTif, rig.dir.File("no-such-dir/pic"));
  // A range is accepted, so the test does not depend on which error the open reports.
  EXPECT_TRUE(r >= 1 && r <= 249) << r;
  EXPECT_EQ(rig.lastSavedName, rig.dir.File("no-such-dir/pic.TIF"));
}

TEST(PictureLoad, RowsComeOnTheSurfaceFromTheTopWithTheCounter) {
  for (const FormatCase& f : Formats) {
    TransferRig rig;
    // A single row makes the counter end on one digit, which shows how it is padded.
    const Picture picture = testing::NoisyPicture(1);
    const std::string path = rig.dir.File(std::string("one") + f.Extension);
    testing::SavePictureFile(f.Format, path, picture, testing::TestPalette());
    Palette palette;
    ASSERT_EQ(rig.Load(f.Format, path, palette), ResultOk);
    EXPECT_EQ(rig.screen.display.ImageLines, 1);
    EXPECT_EQ(rig.SurfaceRows(10, 1), picture) << f.Extension;
    // Two spaces and a 1, not 001.
    EXPECT_TRUE(BarShows(rig.screen, 536, "  1")) << f.Extension;
    EXPECT_TRUE(BarShows(rig.screen, 2 + 8 * 71, "  1")) << f.Extension;  // the total
    // The view starts at the first picture row, surface row 10, at 80 address steps to a row.
    EXPECT_EQ(rig.screen.machine.Vga.StartAddress(), 10 * 80);
  }
}

TEST(PictureLoad, TifShowsTheGreyRampOnVgaAndEgaOnlyReturnsTheFilesPalette) {
  const Palette grey = GreyRampPalette();
  {
    TransferRig rig("vga");
    testing::SavePictureFile(FormatTif, rig.dir.File("a.TIF"), testing::ChartPicture(40));
    // Both the screen and the variable start with another palette, so a grey ramp found afterwards
    // must come from the load.
    rig.screen.layer.ApplyPalette(BwPalette());
    Palette palette = BwPalette();
    // Passing 0 for apply does not hold back the grey ramp: a TIF sets it on a VGA regardless.
    ASSERT_EQ(rig.Load(FormatTif, rig.dir.File("a.TIF"), palette, 0), ResultOk);
    EXPECT_EQ(palette, grey);
    for (std::uint8_t i = 0; i < 16; ++i) {
      EXPECT_EQ(rig.screen.machine.Vga.Dac(i), (vga::DacEntry{grey[i].Red, grey[i].Green, grey[i].Blue}));
    }
  }
  for (const PictureFormat format : {FormatFig, FormatGif}) {
    TransferRig rig("ega");
    // The name has no extension and is opened as given; unlike a save, a load appends nothing.
    const std::string path = rig.dir.File("b");
    if (format == FormatFig) testing::SavePictureFile(FormatFig, path, testing::ChartPicture(40), testing::TestPalette());
    if (format == FormatGif) testing::SavePictureFile(FormatGif, path, testing::ChartPicture(40), testing::TestPalette());
    std::array<vga::DacEntry, 16> before;
    for (std::uint8_t i = 0; i < 16; ++i) before[i] = rig.screen.machine.Vga.Dac(i);
    Palette palette;
    // Here apply is 1, yet on an EGA the registers must stay as they were and the palette is just
    // returned.
    ASSERT_EQ(rig.Load(format, path, palette, 1), ResultOk);
    const testing::Palette48 expected = testing::TestPalette();
    // GIF's 8-bit levels come back to the same 6-bit ones.
    EXPECT_EQ(BytesOfPalette(palette), expected);
    for (std::uint8_t i = 0; i < 16; ++i) EXPECT_EQ(rig.screen.machine.Vga.Dac(i), before[i]);
  }
}

TEST(PictureLoad, APaletteIsShownOnVgaOnlyWhenAsked) {
  for (const std::uint8_t apply : {std::uint8_t{0}, std::uint8_t{1}}) {
    TransferRig rig("vga");
    testing::SavePictureFile(FormatFig, rig.dir.File("c.FIG"), testing::ChartPicture(20), testing::TestPalette());
    const vga::DacEntry before = rig.screen.machine.Vga.Dac(3);
    Palette palette;
    ASSERT_EQ(rig.Load(FormatFig, rig.dir.File("c.FIG"), palette, apply), ResultOk);
    const vga::DacEntry wanted{palette[3].Red, palette[3].Green, palette[3].Blue};
    EXPECT_EQ(rig.screen.machine.Vga.Dac(3), apply ? wanted : before);
  }
}

TEST(PictureLoad, RowsBeyondTheSurfaceAreNotStoredAndTheRestIsKept) {
  TransferRig rig;
  // The surface has 800 rows and the picture starts at row 10, so 790 of these 1000 fit. The load
  // still counts as a success, and the line count is what was stored, not what the file holds.
  const Picture picture = testing::NoisyPicture(1000, 7);
  testing::SavePictureFile(FormatFig, rig.dir.File("tall.FIG"), picture, testing::TestPalette());
  Palette palette;
  EXPECT_EQ(rig.Load(FormatFig, rig.dir.File("tall.FIG"), palette), ResultOk);
  EXPECT_EQ(rig.screen.display.ImageLines, 790);
  Picture first = picture;
  first.Rows = 790;
  first.Pixels.resize(790 * 640);
  EXPECT_EQ(rig.SurfaceRows(10, 790), first);
  EXPECT_TRUE(BarShows(rig.screen, 536, "790"));
}

TEST(PictureLoad, FailuresGiveTheirCodesAndLeaveWhatWasRead) {
  TransferRig rig;
  Palette palette = GreyRampPalette();
  // An arbitrary count that shows whether a failed open touches it. The palette, by contrast,
  // comes back zeroed.
  rig.screen.display.ImageLines = 123;
  EXPECT_EQ(rig.Load(FormatGif, rig.dir.File("missing.GIF"), palette), host::DosFileNotFound);
  EXPECT_EQ(palette, Palette{});
  EXPECT_EQ(rig.screen.display.ImageLines, 123);

  // A FIG cut inside its rows: the complete rows are on the surface.
  const Picture picture = testing::NoisyPicture(30, 3);
  testing::SavePictureFile(FormatFig, rig.dir.File("cut.FIG"), picture, testing::TestPalette());
  std::vector<std::uint8_t> bytes = testing::ReadBytes(rig.dir.File("cut.FIG"));
  // Keeps the 812 bytes before the rows, 12 rows of 321 bytes and 100 bytes of the thirteenth,
  // 4764 in all.
  bytes.resize(812 + 321 * 12 + 100);
  testing::WriteBytes(rig.dir.File("cut.FIG"), bytes);
  EXPECT_EQ(rig.Load(FormatFig, rig.dir.File("cut.FIG"), palette), ResultShortRead);
  // The line count is the file's declared 30, although just 12 rows arrived, so after a short read
  // it does not tell how many rows are valid.
  EXPECT_EQ(rig.screen.display.ImageLines, 30);
  Picture first = picture;
  first.Rows = 12;
  first.Pixels.resize(12 * 640);
  EXPECT_EQ(rig.SurfaceRows(10, 12), first);

  // Not a GIF87a: the header's code, nothing loaded.
  testing::WriteBytes(rig.dir.File("bad.GIF"), std::vector<std::uint8_t>(800, 'x'));
  EXPECT_EQ(rig.Load(FormatGif, rig.dir.File("bad.GIF"), palette), ResultGifBadSignature);
}

}  // namespace
}  // namespace lumis
