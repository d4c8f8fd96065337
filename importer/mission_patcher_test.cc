/*
 * Runs the whole patching sequence on a mission file in a scratch directory and compares the
 * resulting file byte for byte with one built from the expected map. A second test cuts the file
 * short and checks that the failure leaves it untouched.
 */
#include "importer/mission_patcher.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/stop.h"
#include "testing/caught.h"
#include "testing/fixtures.h"
#include "testing/scratch_directory.h"

namespace mapper::importer {
namespace {

using testing::MissionFile;
using testing::MissionMap;
using testing::ScratchDirectory;

class PatchMissionFileTest : public ::testing::Test {
 protected:
  // The segments go into the copy as the conversion writes them.
  void Patch(const MissionMap& map) {
    const MapSize size{map.width, map.height};
    SystemFile mission(Name(), SystemFile::Access::kRead);
    StagedFile copy(Name());
    StartMissionCopy(mission, size, copy);
    // Builds a complete file without a tail and cuts off everything before the segments, since
    // StartMissionCopy has already written that part.
    const std::string block = MissionFile(map, 0).substr(kSegmentsOffset);
    copy.Write(block);
    Console console(screen_, -1, Rendering::kPlain);
    PatchMissionFile(console, mission, size, copy);
  }
  std::string Name() const { return (directory_.path() / "M.DAT").string(); }

  ScratchDirectory directory_;
  std::ostringstream screen_;
};

TEST_F(PatchMissionFileTest, CopiesEveryByteAroundTheBlock) {
  // A tail longer than one piece of the copy.
  constexpr std::size_t kTail = 150001;
  // The old map has the same size as the new one, so the block keeps its length and the tail its
  // offset.
  directory_.Write("M.DAT", MissionFile(MissionMap{3,
                                                   2,
                                                   {1, 2, 3, 4, 5, 6},
                                                   {7, 8, 9, 10, 11, 12},
                                                   {-1, -1, -1, -1, -1, -1}},
                                        kTail));
  // The values include both ends of the 16-bit range, and 255 and 256, whose bytes FF 00 and 00 01
  // would show a wrong byte order.
  const MissionMap patched{3,
                           2,
                           {-6, -5, -4, -3, -2, -1},
                           {32767, -32768, 0, 0, 0, 1},
                           {256, 255, 1, -1, -257, 2}};
  Patch(patched);
  EXPECT_EQ(directory_.Read("M.DAT"), MissionFile(patched, kTail));
  // Six hexagons are too few for a progress dot.
  EXPECT_EQ(screen_.str(),
            "Terrain segment done.\nObject segment done.\n"
            "Vehicle segment done.\n");
  EXPECT_EQ(directory_.Snapshot().size(), 1u) << "no temporary file is left";
}

TEST_F(PatchMissionFileTest, FileThatShrankBeforeTheBlockIsAFileFailure) {
  // 600 bytes end before the map block starts, so the very first read comes up short.
  const std::string shrunk = testing::Filler(600, 3);
  directory_.Write("M.DAT", shrunk);
  const auto failure = testing::Caught<FileFailure>([&] {
    Patch(MissionMap{1, 1, {1}, {2}, {3}});
  });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->operation, "read");
  EXPECT_EQ(failure->name, Name());
  EXPECT_EQ(failure->error_number, 0) << "the file ends too early";
  // The snapshot must hold this one file with its old bytes, which also shows that the abandoned
  // copy is gone.
  EXPECT_EQ(
      directory_.Snapshot(),
      (std::vector<std::pair<std::string, std::string>>{{"M.DAT", shrunk}}));
}

}  // namespace
}  // namespace mapper::importer
