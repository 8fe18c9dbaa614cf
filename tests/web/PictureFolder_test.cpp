/*
 * Builds small folders in temporary directories and checks which names and files PictureFolder
 * lets through. IsPlainName is tried first, on bare strings with no disk behind them. The later
 * tests put pictures, records, links and subfolders on disk, then ask the same folder in two ways:
 * List for what it offers and File for a single name. The two must agree, so a name that File
 * refuses must be missing from List as well. File times are set by hand wherever the order of the
 * list is compared.
 */
#include "web/PictureFolder.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/WebFixtures.h"

namespace lumis::web {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The table holds names that are refused for their form alone: a separator of either kind, a
// leading dot, a control character, or no text at all. Dots inside a name are allowed, so
// a.b.c.tif passes while .hidden.png does not.
TEST(PlainName, TakesOneFileNameAndNothingElse) {
  struct Case {
    const char* Name;
    bool Plain;
  };
  const Case cases[] = {
      {"04011422.PNG", true},  {"chart 1.gif", true},   {"a.b.c.tif", true},  {"..", false},
      {".", false},            {"../etc/passwd", false}, {"/etc/passwd", false}, {"a/b.png", false},
      {"a\\b.png", false},     {".hidden.png", false},  {"", false},          {"tab\there.png", false},
      {"del\x7f.png", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainName(c.Name), c.Plain) << c.Name;
  // The length is given because a string made from the bare literal would end at the zero byte and
  // test just "nul".
  EXPECT_FALSE(IsPlainName(std::string("nul\0.png", 8)));
  // One byte more than the 255 that common file systems allow for a name.
  EXPECT_FALSE(IsPlainName(std::string(256, 'a')));
}

// The directory folder.png and the dot file have a picture's extension and must still be left out,
// while new.PNG shows that the case of the extension does not matter.
TEST(PictureFolder, ListsPicturesNewestFirstAndNothingElse) {
  TempDir dir;
  const fs::path d = dir.Dir();
  const auto grey = [](std::uint32_t, std::uint32_t) { return std::uint8_t{128}; };
  testing::WriteGreyPngFixture(d / "old.png", 8, 8, grey);
  testing::WriteGreyPngFixture(d / "new.PNG", 8, 8, grey);
  testing::WriteText(d / "middle.gif", "GIF87a");
  testing::WriteText(d / "new.json", "{}");
  testing::WriteText(d / "notes.txt", "x");
  testing::WriteText(d / ".hidden.png", "x");
  fs::create_directory(d / "folder.png");
  // The times are set after all the writing, since a write would move them, and they run against
  // the order of creation: middle.gif was made last but belongs in the middle.
  testing::SetWritten(d / "old.png", 1000);
  testing::SetWritten(d / "middle.gif", 2000);
  testing::SetWritten(d / "new.PNG", 3000);

  const std::vector<PictureFile> list = PictureFolder(d).List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Name, "new.PNG");
  EXPECT_EQ(list[1].Name, "middle.gif");
  EXPECT_EQ(list[2].Name, "old.png");
  EXPECT_EQ(list[0].Modified, 3000);
  // Six bytes are the text GIF87a. The file holds nothing more, so listing does not depend on a
  // picture that can be decoded.
  EXPECT_EQ(list[1].Bytes, 6u);
}

// A link is judged by where its target lies. in.png leads to a file directly in the folder and
// counts as a picture; deep.png stays below the folder but ends in sub, and is refused like the
// links that leave it.
TEST(PictureFolder, RefusesLinksOutOfTheFolder) {
  TempDir outside, dir;
  const fs::path d = dir.Dir();
  testing::WriteText(fs::path(outside.Dir()) / "secret.png", "secret");
  testing::WriteText(d / "real.png", "picture");
  fs::create_symlink(fs::path(outside.Dir()) / "secret.png", d / "out.png");
  fs::create_symlink(d / "real.png", d / "in.png");
  fs::create_symlink("/etc/passwd", d / "passwd.png");
  fs::create_directory(d / "sub");
  testing::WriteText(d / "sub" / "deep.png", "x");
  fs::create_symlink(d / "sub" / "deep.png", d / "deep.png");

  const PictureFolder folder(d);
  EXPECT_FALSE(folder.File("out.png"));
  EXPECT_FALSE(folder.File("passwd.png"));
  EXPECT_FALSE(folder.File("deep.png"));  // the file lies in another folder
  EXPECT_FALSE(folder.File("sub"));
  EXPECT_TRUE(folder.File("in.png"));
  EXPECT_TRUE(folder.File("real.png"));
  std::vector<std::string> names;
  for (const PictureFile& p : folder.List()) names.push_back(p.Name);
  // No times were set here, so the order of the list is not fixed and the names are sorted before
  // they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"in.png", "real.png"}));
}

// One level of subfolder is accepted if its name has the form 2027-01-04. The other folders here
// each break one condition: 2027-1-4 lacks the zeros, 2027-01-05 lies a level too deep, and
// 2027-01-06 is a link to a directory outside.
TEST(PictureFolder, TakesAStationsDayFoldersAndNoOthers) {
  TempDir outside, dir;
  const fs::path d = dir.Dir(), o = outside.Dir();
  const auto grey = [](std::uint32_t, std::uint32_t) { return std::uint8_t{128}; };
  fs::create_directory(d / "2027-01-04");
  testing::WriteGreyPngFixture(d / "2027-01-04" / "a.png", 8, 8, grey);
  testing::WriteGreyPngFixture(d / "top.png", 8, 8, grey);
  fs::create_directory(d / "2027-01-04" / "2027-01-05");
  testing::WriteGreyPngFixture(d / "2027-01-04" / "2027-01-05" / "deeper.png", 8, 8, grey);
  fs::create_directory(d / "2027-1-4");
  testing::WriteGreyPngFixture(d / "2027-1-4" / "b.png", 8, 8, grey);
  fs::create_directory(o / "2027-01-06");
  testing::WriteGreyPngFixture(o / "2027-01-06" / "secret.png", 8, 8, grey);
  fs::create_directory_symlink(o / "2027-01-06", d / "2027-01-06");
  testing::SetWritten(d / "top.png", 1000);
  testing::SetWritten(d / "2027-01-04" / "a.png", 2000);

  const PictureFolder folder(d);
  std::vector<std::string> names;
  for (const PictureFile& p : folder.List()) names.push_back(p.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"2027-01-04/a.png", "top.png"}));
  EXPECT_TRUE(folder.File("2027-01-04/a.png"));
  // Several of these would reach an existing picture if the path were simply resolved, such as
  // 2027-01-04/../top.png. The name itself has to have the right form, whatever it leads to.
  const char* refused[] = {"2027-01-06/secret.png", "2027-1-4/b.png", "2027-01-04/2027-01-05/deeper.png",
                           "2027-01-04/../top.png", "2027-01-04/", "/2027-01-04/a.png", "2027-01-04//a.png",
                           "../2027-01-04/a.png"};
  for (const char* name : refused) EXPECT_FALSE(folder.File(name)) << name;
}

}  // namespace
}  // namespace lumis::web
