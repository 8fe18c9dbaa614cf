// A hard copy printed into a file with the program's printer channel and
// shown with `lumis print-preview`, as a user without a dot-matrix printer
// does it; and the printer options of a desktop run.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/HardCopy.h"
#include "display/support/DisplayRig.h"
#include "platform/host/PrinterChannel.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

using testing::DisplayRig;
using testing::TempDir;

// ExitCode keeps -1 for a run that did not exit by itself, so a crash or a fatal signal matches
// none of the codes the tests expect.
struct Outcome {
  int ExitCode = -1;
  std::string Err;
};

Outcome Lumis(const TempDir& dir, const std::string& args, const std::string& environment = "") {
  // The environment text stands before the program's path, where the shell takes it as an
  // assignment for this one command, as in LUMIS_PRINTER=lp:. Standard input is empty, so a run
  // cannot wait for a terminal. Each call overwrites err.txt, which is why its text is copied into
  // the result.
  const std::string command = environment + " " + LUMIS_BINARY + " " + args + " >/dev/null 2>" + dir.File("err.txt") +
                              " </dev/null";
  const int status = std::system(command.c_str());
  const auto err = dir.Read("err.txt");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, {err.begin(), err.end()}};
}

struct Grey {
  std::uint32_t Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;
  // Rows lie one after another without padding; x and y are not checked, so the caller keeps them
  // inside the picture.
  std::uint8_t At(std::uint32_t x, std::uint32_t y) const { return Pixels[y * Width + x]; }
};

// Returns false when the file cannot be opened or decoded; the picture may then be partly filled.
bool ReadPng(const std::string& path, Grey& picture) {
  png_image image;
  // libpng's simplified interface wants the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  image.format = PNG_FORMAT_GRAY;
  picture.Width = image.width;
  picture.Height = image.height;
  // PNG_IMAGE_SIZE depends on the format, so the format has to be set first. With one grey byte a
  // pixel it gives Width * Height, and the row stride of 0 below packs the rows as At reads them.
  picture.Pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr) != 0;
}

TEST(PrintPreview, AHardCopyIntoAFileShowsAsTheDitheredPicture) {
  TempDir dir;
  DisplayRig rig;
  rig.layer.EnterGraphics();
  // A grey wedge across, 40 columns a level, over 60 rows.
  for (int y = 10; y < 70; ++y) {
    for (int x = 0; x < 640; ++x)
      rig.layer.PutImagePixel(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                              static_cast<std::uint8_t>(x / 40));
  }
  host::PrinterTarget target;
  std::string error;
  ASSERT_TRUE(host::ParsePrinterTarget(dir.File("out.prn"), target, error));
  host::PrinterChannel printer;
  printer.Open(target, nullptr);
  // The wedge fills rows 10 to 69, so the copy starts at row 10 and takes 60 rows.
  ASSERT_FALSE(HardCopy(rig.layer, printer, 10, 60, {.Dithered = true, .Inverted = true}));

  const Outcome run = Lumis(dir, "print-preview " + dir.File("out.prn") + " " + dir.File("out.png"));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  Grey page;
  ASSERT_TRUE(ReadPng(dir.File("out.png"), page));
  // No partial file may remain beside the finished picture.
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.png.partial")));
  // 12 rows fed by the probe's line feed, then three bands.
  ASSERT_EQ(page.Width, 640u);
  // 60 rows need two and a half bands of 24, so the page is 12 + 72 = 84 rows high and its last 12
  // stay white.
  ASSERT_EQ(page.Height, 12u + 3 * 24);
  for (std::uint32_t y = 0; y < page.Height; ++y) {
    for (std::uint32_t x = 0; x < 640; ++x) {
      // Inverted, level v prints as 15 - v: black (0) in every dot, white
      // (15) in none; the middle levels in the dither's tones.
      const int printed = 15 - static_cast<int>(x / 40);
      // The cast comes before the subtraction: in unsigned arithmetic the 12 fed rows would wrap
      // to huge numbers instead of going negative.
      const int r = static_cast<int>(y) - 12;
      bool dot = false;
      if (r >= 0 && r < 60) {
        // Across the page: columns 0 to 159 (printed 15 to 12) are solid, 160 to 319 a
        // checkerboard, 320 to 479 one dot in four, and from 480 on blank.
        dot = printed >= 12  ? true
              : printed >= 8 ? (x + static_cast<std::uint32_t>(r)) % 2 == 0
              : printed >= 4 ? x % 2 == 0 && r % 2 == 0
                             : false;
      }
      ASSERT_EQ(page.At(x, y), dot ? 0 : 255) << x << "," << y;
    }
  }
}

TEST(PrintPreview, ADamagedStreamIsRefusedAndNothingIsWritten) {
  TempDir dir;
  // The bit image command starts at offset 4, after a line feed and a three-byte command. Its
  // count 0x80 0x02, low byte first, is 640 columns, but only two data bytes follow.
  dir.Write("cut.prn", {0x0A, 0x1B, 0x55, 0x01, 0x1B, 0x2A, 0x04, 0x80, 0x02, 0xFF, 0xFF});
  Outcome run = Lumis(dir, "print-preview " + dir.File("cut.prn") + " " + dir.File("out.png"));
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "lumis print-preview: '" + dir.File("cut.prn") +
                         "': the stream ends inside the bit image at offset 4 (2 of its 640 column bytes)\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.png")));

  run = Lumis(dir, "print-preview " + dir.File("absent.prn") + " " + dir.File("out.png"));
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find("cannot open"), std::string::npos) << run.Err;
  // A missing argument is a wrong command line and gives 2, unlike the 1 for an input that cannot
  // be used.
  EXPECT_EQ(Lumis(dir, "print-preview only-one").ExitCode, 2);
}

TEST(PrinterOption, TheFileTargetIsOpenedAtStartUp) {
  TempDir dir;
  std::filesystem::copy_file(LUMIS_BINARY, dir.File("lumis"));
  const std::string run = dir.File("lumis") + " --frontend=headless --keys='Enter Enter' --printer " + dir.File("out.prn") +
                          " >/dev/null 2>&1";
  const int status = std::system(run.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Only the file's existence is checked, not what is in it.
  EXPECT_TRUE(std::filesystem::exists(dir.File("out.prn")));
}

TEST(PrinterOption, ASpoolerWithoutQueueIsRefused) {
  TempDir dir;
  Outcome run = Lumis(dir, "--printer lp: --frontend=headless");
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_NE(run.Err.find("printer 'lp:' names no queue"), std::string::npos) << run.Err;
  // The same setting from the environment; the message must also name the variable it came from.
  run = Lumis(dir, "--frontend=headless", "LUMIS_PRINTER=lp:");
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_NE(run.Err.find("LUMIS_PRINTER: printer 'lp:' names no queue"), std::string::npos) << run.Err;
}

}  // namespace
}  // namespace lumis
