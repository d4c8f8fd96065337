/*
 * Writes small mission files into a scratch directory and reads them back through MissionReader
 * and its cursors, comparing the results with generated values. The cases are whole files, files
 * cut short inside a segment, and a file that shrinks while it is open.
 */
#include "files/mission_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/stop.h"
#include "testing/fixtures.h"
#include "testing/scratch_directory.h"

namespace mapper {
namespace {

using testing::MissionMap;

// Values that differ from hexagon to hexagon and from segment to segment,
// both bytes of them.
std::vector<std::int16_t> Pattern(std::size_t hexagons, int seed) {
  std::vector<std::int16_t> values;
  for (std::size_t i = 0; i < hexagons; ++i) {
    // 263 is 256 + 7, so both bytes change at each step, and the cast wraps large values: with
    // seed 1, hexagon 125 gives 32876, stored as -32660. As 263 is odd, values repeat only after
    // 65536 hexagons.
    values.push_back(static_cast<std::int16_t>(i * 263 + seed));
  }
  return values;
}

class MissionReaderTest : public ::testing::Test {
 protected:
  std::string Name() const { return (directory_.path() / "M.DAT").string(); }

  testing::ScratchDirectory directory_;
};

// 250 x 150 hexagons take a segment over two whole pieces and part of a
// third.
TEST_F(MissionReaderTest, CursorsGiveEverySegmentInOrderAndCanStartAgain) {
  const MissionMap map{250, 150, Pattern(37500, 1), Pattern(37500, -7),
                       Pattern(37500, 30000)};
  directory_.Write("M.DAT", testing::MissionFile(map));
  MissionReader mission(Name(), MissionReader::Access::kRead);
  const MapSize size = mission.ReadSize();
  ASSERT_EQ(size.width, 250);
  ASSERT_EQ(size.height, 150);
  SegmentCursor terrain = mission.Segment(SegmentKind::kTerrain, size);
  SegmentCursor object = mission.Segment(SegmentKind::kObject, size);
  SegmentCursor vehicle = mission.Segment(SegmentKind::kVehicle, size);
  SegmentCursor again = mission.Segment(SegmentKind::kTerrain, size);
  // Taking turns makes the four cursors fetch their pieces in between each other, which works only
  // if none relies on a shared file position.
  for (std::size_t i = 0; i < size.Hexagons(); ++i) {
    ASSERT_EQ(terrain.Next(), map.terrain[i]) << "hexagon " << i + 1;
    ASSERT_EQ(object.Next(), map.object[i]) << "hexagon " << i + 1;
    ASSERT_EQ(vehicle.Next(), map.vehicle[i]) << "hexagon " << i + 1;
    ASSERT_EQ(again.Next(), map.terrain[i]) << "hexagon " << i + 1;
  }
}

// The file ends one byte before the end of the given segment.
TEST_F(MissionReaderTest, RequireSegmentFailsForTheSegmentWhereTheFileEnds) {
  const MissionMap map{3, 2, Pattern(6, 1), Pattern(6, 2), Pattern(6, 3)};
  const std::string whole = testing::MissionFile(map, 0);
  for (SegmentKind cut : kSegmentKinds) {
    // Six values of two bytes make 12 bytes per segment, so the one with index 1 ends 24 bytes
    // after kSegmentsOffset.
    const std::size_t segment_end = kSegmentsOffset + 12 * (Index(cut) + 1);
    directory_.Write("M.DAT", whole.substr(0, segment_end - 1));
    MissionReader mission(Name(), MissionReader::Access::kRead);
    const MapSize size = mission.ReadSize();
    for (SegmentKind kind : kSegmentKinds) {
      // Segments before the cut are whole and must still pass.
      if (kind < cut) {
        EXPECT_NO_THROW(mission.RequireSegment(kind, size));
      }
    }
    // Caught by hand because the fields of the failure are checked too.
    try {
      mission.RequireSegment(cut, size);
      ADD_FAILURE() << Traits(cut).keyword << " passes";
    } catch (const FileFailure& failure) {
      EXPECT_EQ(failure.operation, "read");
      EXPECT_EQ(failure.name, Name());
      // The system reported no error; the file just ended.
      EXPECT_EQ(failure.error_number, 0);
    }
  }
}

TEST_F(MissionReaderTest, CursorOfAFileThatShrankIsAFileFailure) {
  const MissionMap map{3, 2, Pattern(6, 1), Pattern(6, 2), Pattern(6, 3)};
  directory_.Write("M.DAT", testing::MissionFile(map, 0));
  MissionReader mission(Name(), MissionReader::Access::kRead);
  const MapSize size = mission.ReadSize();
  // Passes while the file is whole, which is no promise for later reads.
  mission.RequireSegment(SegmentKind::kVehicle, size);
  directory_.Write("M.DAT", testing::MissionFile(map, 0).substr(0, 640));
  // Making a cursor reads nothing, so the failure comes with the first Next.
  SegmentCursor vehicle = mission.Segment(SegmentKind::kVehicle, size);
  EXPECT_THROW(vehicle.Next(), FileFailure);
}

}  // namespace
}  // namespace mapper
