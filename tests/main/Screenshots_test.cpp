// The guide's screenshots as `make screenshots` makes them: every screen
// the README shows, drawn by the program, as a PNG of the screen's size
// that libpng reads, and none of them a blank screen.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace lumis {
namespace {

TEST(Screenshots, TheScriptMakesEveryScreenOfTheGuide) {
  testing::TempDir dir;
  const std::string script = std::string(LUMIS_TEST_DATA) + "/../../scripts/screenshots";
  const std::string command = "'" + script + "' '" + LUMIS_BINARY + "' '" + LUMIS_SAMPLE_RECORDING + "' '" +
                              dir.File("screens") + "' >/dev/null 2>'" + dir.File("err.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << [&] {
    const auto err = dir.Read("err.txt");
    return std::string(err.begin(), err.end());
  }();
  struct Shot {
    const char* Name;
    std::uint32_t Width, Height;  // the text screen in its 8 x 16 cells, or graphics
  };
  const Shot shots[] = {{"desktop", 640, 400}, {"hardware", 640, 400}, {"input", 640, 400}, {"more", 640, 400},
                        {"receiving", 640, 480}, {"received", 640, 480}, {"saved", 640, 400}};
  for (const Shot& s : shots) {
    const std::string file = dir.File("screens/" + std::string(s.Name) + ".png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, file.c_str()), 0) << s.Name << ": " << image.message;
    EXPECT_EQ(image.width, s.Width) << s.Name;
    EXPECT_EQ(image.height, s.Height) << s.Name;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << s.Name;
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
      colours.insert(static_cast<std::uint32_t>(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]));
    // A desktop, a dialog or a picture: never one colour, nor two.
    EXPECT_GT(colours.size(), 3u) << s.Name;
  }
}

}  // namespace
}  // namespace lumis
