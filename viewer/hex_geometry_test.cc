/*
 * Checks the hexagon geometry of the four layouts in picture coordinates. The parameterized tests
 * run over one table of cells, first against centres and neighbours worked out by hand, then
 * against distances measured between centres, so that a mistake in the table and one in the code
 * are unlikely to agree. The plain tests cover the layout names and the size of the whole map.
 */
#include "viewer/hex_geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mapper::viewer {
namespace {

using ::testing::UnorderedElementsAreArray;

struct CellCase {
  Layout layout;
  Cell cell;
  Point centre;
  std::vector<Cell> neighbours;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter of
// a failing case.
void PrintTo(const CellCase& c, std::ostream* os) {
  *os << LayoutName(c.layout) << " row " << c.cell.row << " column "
      << c.cell.column;
}

class Geometry : public ::testing::TestWithParam<CellCase> {};

TEST_P(Geometry, CentreAndNeighboursFollowTheLayout) {
  const CellCase& c = GetParam();
  const HexGeometry geometry(c.layout, MapSize{8, 8});
  EXPECT_EQ(geometry.Centre(c.cell), c.centre);
  // Neighbours are not clipped to the map: cell {0, 0} is expected to list cells in row -1 and
  // column -1. Their order is left open.
  const std::array<Cell, 6> neighbours = geometry.Neighbours(c.cell);
  EXPECT_THAT(neighbours, UnorderedElementsAreArray(c.neighbours));
}

// The neighbours are the six hexagons whose centres are nearest: one
// hexagon's width away, and every other one at least a row further.
TEST_P(Geometry, NeighboursAreTheNearestHexagons) {
  const CellCase& c = GetParam();
  const HexGeometry geometry(c.layout, MapSize{8, 8});
  const Point centre = geometry.Centre(c.cell);
  const std::array<Cell, 6> neighbours = geometry.Neighbours(c.cell);
  // Three steps each way take in all six neighbours, which differ by at most one in row and
  // column, and a ring of cells beyond them.
  for (int row = c.cell.row - 3; row <= c.cell.row + 3; ++row) {
    for (int column = c.cell.column - 3; column <= c.cell.column + 3;
         ++column) {
      const Cell other{row, column};
      if (other == c.cell) continue;
      const Point there = geometry.Centre(other);
      const double distance =
          std::hypot(there.x - centre.x, there.y - centre.y);
      const bool neighbour = std::find(neighbours.begin(), neighbours.end(),
                                       other) != neighbours.end();
      if (neighbour) {
        // In a pointy layout a neighbour in the same row is exactly 14 away and a diagonal one is
        // hypot(7, 12), about 13.9. The nearest other centre is 24 away, two rows straight up or
        // down, so the limits leave room between them.
        EXPECT_LE(distance, 14.0) << row << "," << column;
      } else {
        EXPECT_GE(distance, 20.0) << row << "," << column;
      }
    }
  }
}

// Neighbour offsets depend on whether the row or column is shifted, so each layout has one shifted
// and one unshifted cell. For odd-r, {1, 2} is shifted: x = 7 + 2 * 14 + 7 = 42 and y = 8 + 12 =
// 20.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Geometry,
    ::testing::Values(
        CellCase{Layout::kOddR,
                 {0, 0},
                 {7, 8},
                 {{0, -1}, {0, 1}, {-1, -1}, {-1, 0}, {1, -1}, {1, 0}}},
        CellCase{Layout::kOddR,
                 {1, 2},
                 {42, 20},
                 {{1, 1}, {1, 3}, {0, 2}, {0, 3}, {2, 2}, {2, 3}}},
        CellCase{Layout::kEvenR,
                 {0, 0},
                 {14, 8},
                 {{0, -1}, {0, 1}, {-1, 0}, {-1, 1}, {1, 0}, {1, 1}}},
        CellCase{Layout::kEvenR,
                 {1, 2},
                 {35, 20},
                 {{1, 1}, {1, 3}, {0, 1}, {0, 2}, {2, 1}, {2, 2}}},
        CellCase{Layout::kOddQ,
                 {0, 1},
                 {20, 14},
                 {{-1, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 2}, {1, 2}}},
        CellCase{Layout::kOddQ,
                 {2, 2},
                 {32, 35},
                 {{1, 2}, {3, 2}, {1, 1}, {2, 1}, {1, 3}, {2, 3}}},
        CellCase{Layout::kEvenQ,
                 {0, 0},
                 {8, 14},
                 {{-1, 0}, {1, 0}, {0, -1}, {1, -1}, {0, 1}, {1, 1}}},
        CellCase{Layout::kEvenQ,
                 {2, 1},
                 {20, 35},
                 {{1, 1}, {3, 1}, {1, 0}, {2, 0}, {1, 2}, {2, 2}}}));

TEST(Layouts, AreNamedByTheirWordsAndNothingElse) {
  for (Layout layout :
       {Layout::kOddR, Layout::kEvenR, Layout::kOddQ, Layout::kEvenQ}) {
    EXPECT_EQ(LayoutNamed(LayoutName(layout)), layout);
  }
  // A partial name, another letter case and an empty name must each give no layout rather than a
  // default.
  EXPECT_EQ(LayoutNamed("odd"), std::nullopt);
  EXPECT_EQ(LayoutNamed("ODD-R"), std::nullopt);
  EXPECT_EQ(LayoutNamed(""), std::nullopt);
}

// The map's extent holds every hexagon's outline, and no more than half a
// hexagon besides.
TEST(Extent, HoldsTheLastHexagonsOfEveryLayout) {
  for (Layout layout :
       {Layout::kOddR, Layout::kEvenR, Layout::kOddQ, Layout::kEvenQ}) {
    const HexGeometry geometry(layout, MapSize{5, 4});
    int right = 0;
    int bottom = 0;
    // Every cell is visited because the last row or column need not reach furthest: in even-r row
    // 3 is unshifted, and rows 0 and 2 set the right edge.
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 5; ++column) {
        const Point centre = geometry.Centre({row, column});
        // Half a hexagon is 7 across and 8 down when pointy, and the other way round when flat.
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
}  // namespace mapper::viewer
