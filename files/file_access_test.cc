/*
 * Checks the names, folders and contents that the file helpers deal in. The parameterized suite
 * runs one assertion body over a table of targets and expected sibling names, while the other
 * tests act on real entries in a scratch directory of their own. Within a folder test the steps
 * build on each other, so their order matters.
 */
#include "files/file_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/stop.h"
#include "testing/scratch_directory.h"

namespace mapper {
namespace {

struct SiblingCase {
  std::string target;
  std::string expected;
};

class SiblingNames : public ::testing::TestWithParam<SiblingCase> {};

TEST_P(SiblingNames, FitTheDirectoryWhateverTheTarget) {
  const SiblingCase& c = GetParam();
  const std::string name = SiblingName(c.target, "/", "XXXXXX");
  EXPECT_EQ(name, c.expected);
  // The limit is for the last part of the path. Where there is no slash, rfind gives npos, and
  // adding 1 wraps it to 0, so the whole name counts.
  EXPECT_LE(name.size() - (name.rfind('/') + 1), 255u);
}

const std::string kLong(255, 'a');
// 127 two-byte characters and one byte: 255 bytes.
const std::string kAccents = [] {
  std::string name;
  for (int k = 0; k < 127; ++k) name += "\xC3\xA9";
  return name + "x";
}();

// Two dots and six X take 8 of the 255 bytes, which leaves 247 for the target's own name. The
// accented name keeps 246, or 123 whole characters, and its result is 254 bytes long.
INSTANTIATE_TEST_SUITE_P(
    Targets, SiblingNames,
    ::testing::Values(
        SiblingCase{"37.TER", ".37.TER.XXXXXX"},
        SiblingCase{"game/MISS037.DAT", "game/.MISS037.DAT.XXXXXX"},
        SiblingCase{"/a/" + kLong,
                    std::string("/a/.").append(247, 'a').append(".XXXXXX")},
        // 247 bytes would end inside the 124th character.
        SiblingCase{
            kAccents,
            std::string(".").append(kAccents, 0, 246).append(".XXXXXX")}));

// A folder the run makes is told apart from one that was there, and only
// an empty one is removed again.
TEST(Folders, AreMadeOnceAndRemovedOnlyEmpty) {
  const testing::ScratchDirectory directory;
  const std::string folder = (directory.path() / "37.tiles").string();
  EXPECT_TRUE(MakeFolder(folder));
  EXPECT_EQ(KindOf(folder), FileKind::kDirectory);
  EXPECT_FALSE(MakeFolder(folder)) << "there already";
  directory.Write("37.tiles/terrain-065.svg", "<svg/>");
  // A folder in use is an ordinary answer here, not an exception, and its contents must survive
  // the attempt.
  EXPECT_FALSE(RemoveEmptyFolder(folder));
  EXPECT_EQ(KindOf(folder), FileKind::kDirectory);
  std::filesystem::remove(directory.path() / "37.tiles/terrain-065.svg");
  EXPECT_TRUE(RemoveEmptyFolder(folder));
  EXPECT_EQ(KindOf(folder), FileKind::kAbsent);

  directory.Write("37.tmj", "{}");
  EXPECT_THROW(MakeFolder((directory.path() / "37.tmj").string()), FileFailure)
      << "a name a file has";
}

TEST(Folders, ListTheirNames) {
  const testing::ScratchDirectory directory;
  const std::string folder = (directory.path() / "37.tiles").string();
  ASSERT_TRUE(MakeFolder(folder));
  EXPECT_EQ(NamesInFolder(folder), std::vector<std::string>{});
  directory.Write("37.tiles/terrain-065.svg", "<svg/>");
  std::filesystem::create_directory(directory.path() / "37.tiles/old");
  std::vector<std::string> names = NamesInFolder(folder);
  // The order in which a folder lists its names is up to the file system.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"old", "terrain-065.svg"}));
  EXPECT_THROW(NamesInFolder(folder + "/terrain-065.svg"), FileFailure)
      << "a file";
}

// Only a regular file of exactly the bytes holds them: not one that
// begins or ends with them, nor a folder, nor nothing.
TEST(FileHolds, OnlyTheSameBytes) {
  const testing::ScratchDirectory directory;
  const auto name = [&](const char* own) {
    return (directory.path() / own).string();
  };
  directory.Write("tile.svg", "<svg/>");
  directory.Write("empty.svg", "");
  std::filesystem::create_directory(directory.path() / "folder");
  EXPECT_TRUE(FileHolds(name("tile.svg"), "<svg/>"));
  EXPECT_TRUE(FileHolds(name("empty.svg"), ""));
  // One byte less than the file has, then one more, then the same length with other letters.
  EXPECT_FALSE(FileHolds(name("tile.svg"), "<svg/"));
  EXPECT_FALSE(FileHolds(name("tile.svg"), "<svg/>\n"));
  EXPECT_FALSE(FileHolds(name("tile.svg"), "<SVG/>"));
  // Empty contents must not be mistaken for a missing file or a folder.
  EXPECT_FALSE(FileHolds(name("absent.svg"), ""));
  EXPECT_FALSE(FileHolds(name("folder"), ""));
}

}  // namespace
}  // namespace mapper
