/*
 * Checks how picture formats are looked up: by file name, by command-line name and by number. The
 * name lookups return whether they know the name and hand the format back through a reference, so
 * the tests preset that variable to a value no case expects. Further tests compare the extensions
 * and usage lists with fixed text, so adding a format means changing them too. The last one goes
 * through real files to show that an unknown number is refused in both saving and reading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "imagefiles/FileResult.h"
#include "imagefiles/FormatTable.h"
#include "imagefiles/PictureFile.h"
#include "imagefiles/PictureFormat.h"
#include "imagefiles/support/Pictures.h"
#include "platform/host/DosFile.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

// Format is compared just where a lookup accepts the name. In the rows with both flags false it is
// a filler.
struct NameCase {
  const char* Name;
  bool Desktop;      // the viewer opens it
  bool CommandLine;  // convert and decode take it
  PictureFormat Format;
};

// The program's own pictures are FIG, GIF and TIF; the command line also
// takes PNG; the extension's letter case does not matter, a dot in a
// directory's name is no extension.
constexpr NameCase Names[] = {
    {"chart.fig", true, true, FormatFig},
    {"CHART.FIG", true, true, FormatFig},
    {"a/b/sat.Gif", true, true, FormatGif},
    {"x.tIF", true, true, FormatTif},
    {"out.png", false, true, FormatPng},
    {"OUT.PNG", false, true, FormatPng},
    {"chart.bmp", false, false, FormatFig},
    {"chart.tiff", false, false, FormatFig},
    {"chart", false, false, FormatFig},
    {"dir.fig/chart", false, false, FormatFig},
    {"chart.fig.", false, false, FormatFig},
};

TEST(FormatTable, FileNamesAskForTheirExtensionsFormat) {
  for (const NameCase& c : Names) {
    // FormatGreyPng is the expected answer of no row, so a lookup that returns true without
    // setting the format fails.
    PictureFormat format = FormatGreyPng;
    EXPECT_EQ(FormatOfName(c.Name, format), c.Desktop) << c.Name;
    if (c.Desktop) {
      EXPECT_EQ(format, c.Format) << c.Name;
    }
    // Set again so that the answer of the first lookup cannot pass for that of the second.
    format = FormatGreyPng;
    EXPECT_EQ(CommandLineFormatOfName(c.Name, format), c.CommandLine) << c.Name;
    if (c.CommandLine) {
      EXPECT_EQ(format, c.Format) << c.Name;
    }
  }
}

// Unlike file extensions, these names must match in lower case: png is known and PNG is not. The
// empty name is refused too.
TEST(FormatTable, TheCommandLineNamesEachFormatOnceAndNothingElse) {
  struct Case {
    const char* Name;
    bool Known;
    PictureFormat Format;
  };
  for (const Case& c : {Case{"fig", true, FormatFig}, Case{"gif", true, FormatGif}, Case{"tif", true, FormatTif},
                        Case{"png", true, FormatPng}, Case{"", false, FormatFig}, Case{"PNG", false, FormatFig},
                        Case{"grey", false, FormatFig}, Case{"bmp", false, FormatFig}}) {
    PictureFormat format = FormatGreyPng;
    EXPECT_EQ(FormatOfCommandLineName(c.Name, format), c.Known) << '"' << c.Name << '"';
    if (c.Known) {
      EXPECT_EQ(format, c.Format) << c.Name;
    }
  }
}

TEST(FormatTable, SavesAppendTheFormatsExtension) {
  EXPECT_EQ(PictureExtension(FormatGif), ".GIF");
  EXPECT_EQ(PictureExtension(FormatFig), ".FIG");
  EXPECT_EQ(PictureExtension(FormatTif), ".TIF");
  EXPECT_EQ(PictureExtension(FormatPng), ".PNG");
  EXPECT_EQ(PictureExtension(FormatGreyPng), ".PNG");
  // A number outside the formats gives an empty extension.
  EXPECT_EQ(PictureExtension(static_cast<PictureFormat>(5)), "");
}

TEST(FormatTable, EveryFormatHasOneRowWithAReaderAndAWriter) {
  // The two PNG formats share an extension but need a row each.
  for (const PictureFormat f : {FormatGif, FormatFig, FormatTif, FormatPng, FormatGreyPng}) {
    const PictureFormatRow* row = FormatRow(f);
    ASSERT_NE(row, nullptr) << int{f};
    EXPECT_EQ(row->Format, f);
    EXPECT_NE(row->Read, nullptr);
    EXPECT_NE(row->Write, nullptr);
    EXPECT_FALSE(row->Help.empty());
  }
  // 5 and 255 name no format, and the lookup must answer null for them so that callers can refuse.
  EXPECT_EQ(FormatRow(static_cast<PictureFormat>(5)), nullptr);
  EXPECT_EQ(FormatRow(static_cast<PictureFormat>(255)), nullptr);
}

TEST(FormatTable, TheUsageListsFollowTheTable) {
  EXPECT_EQ(CommandLineExtensions(), ".fig, .gif, .tif or .png");
  // The first separator goes between names and the second before the last one, which is how the
  // same list serves both a syntax line and a sentence.
  EXPECT_EQ(CommandLineNames("|", "|"), "fig|gif|tif|png");
  EXPECT_EQ(CommandLineNames(", ", " or "), "fig, gif, tif or png");
  EXPECT_EQ(CommandLineFormatNames(", ", " and "), "FIG, GIF, TIF and PNG");
}

// A number that names no format is refused, never written or read as some
// other format.
TEST(FormatTable, ANumberThatIsNoFormatIsRefused) {
  testing::TempDir dir;
  const std::string path = dir.File("picture");
  for (const unsigned number : {5u, 9u, 255u}) {
    const auto format = static_cast<PictureFormat>(number);
    EXPECT_EQ(testing::SavePictureFile(format, path, testing::FlatPicture(20, 3)), ResultNoSuchFormat) << number;
    // The file exists after the refused save but is empty, so nothing was written before the
    // format was checked.
    EXPECT_EQ(std::filesystem::file_size(path), 0u) << number;
  }
  // Puts a valid FIG picture at the path, so that the refusal below is due to the number 7 and not
  // to the file's content.
  ASSERT_EQ(testing::SavePictureFile(FormatFig, path, testing::FlatPicture(20, 3)), ResultOk);
  host::DosFile file;
  ASSERT_EQ(file.Open(path, host::OpenMode::ReadOnly), host::DosOk);
  bool started = false;
  const FileResult r = ReadPicture(
      static_cast<PictureFormat>(7), file, [&](std::uint16_t, std::uint16_t, const Palette&) { started = true; },
      [](const RowBuffer&) { return true; });
  EXPECT_EQ(r, ResultNoSuchFormat);
  // The start callback must not run, so a caller that prepares its screen or output there is left
  // untouched by a refused format.
  EXPECT_FALSE(started);
  EXPECT_STREQ(FileResultText(ResultNoSuchFormat), "no such picture format");
}

}  // namespace
}  // namespace lumis
