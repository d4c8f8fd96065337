/*
 * Checks hexagon centres against worked positions in the four layouts, and the map's extent
 * against the outlines it has to hold. The centre cases go through both forms of Centre, by cell
 * and by number, which must agree.
 */
#include "drawing/hex_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mapper {
namespace {

struct CellCase {
  Layout layout;
  Cell cell;
  Point centre;
};

void PrintTo(const CellCase& c, std::ostream* os) {
  *os << LayoutName(c.layout) << " row " << c.cell.row << " column "
      << c.cell.column;
}

class Geometry : public ::testing::TestWithParam<CellCase> {};

TEST_P(Geometry, CentreFollowsTheLayout) {
  const CellCase& c = GetParam();
  const HexGeometry geometry(c.layout, MapSize{8, 8});
  EXPECT_EQ(geometry.Centre(c.cell), c.centre);
  // The map is 8 wide, so row 1, column 2 is number 10.
  EXPECT_EQ(
      geometry.Centre(static_cast<std::size_t>(c.cell.row * 8 + c.cell.column)),
      c.centre);
}

// In an odd layout row 1 is pushed: column 2 stands at 7 + 28 + 7 = 42. In an even one row 0 is
// pushed instead, so its first centre is at 14, not 7.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Geometry,
    ::testing::Values(CellCase{Layout::kOddR, {0, 0}, {7, 8}},
                      CellCase{Layout::kOddR, {1, 2}, {42, 20}},
                      CellCase{Layout::kEvenR, {0, 0}, {14, 8}},
                      CellCase{Layout::kEvenR, {1, 2}, {35, 20}},
                      CellCase{Layout::kOddQ, {0, 1}, {20, 14}},
                      CellCase{Layout::kOddQ, {2, 2}, {32, 35}},
                      CellCase{Layout::kEvenQ, {0, 0}, {8, 14}},
                      CellCase{Layout::kEvenQ, {2, 1}, {20, 35}}));

// The map's extent holds every hexagon's outline, and no more than half a
// hexagon besides.
TEST(Extent, HoldsTheLastHexagonsOfEveryLayout) {
  for (Layout layout :
       {Layout::kOddR, Layout::kEvenR, Layout::kOddQ, Layout::kEvenQ}) {
    const HexGeometry geometry(layout, MapSize{5, 4});
    int right = 0;
    int bottom = 0;
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 5; ++column) {
        const Point centre = geometry.Centre({row, column});
        // Half a hexagon's width is added to the centre to reach its edge: 7 to a flat side, 8 to
        // a corner.
        right = std::max(right, centre.x + (geometry.pointy() ? 7 : 8));
        bottom = std::max(bottom, centre.y + (geometry.pointy() ? 8 : 7));
      }
    }
    SCOPED_TRACE(LayoutName(layout));
    EXPECT_GE(geometry.Width(), right);
    EXPECT_GE(geometry.Height(), bottom);
    EXPECT_LE(geometry.Width(), right + 7);
    EXPECT_LE(geometry.Height(), bottom + 7);
  }
}

}  // namespace
}  // namespace mapper
