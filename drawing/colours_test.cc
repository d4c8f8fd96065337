/*
 * Guards the drawing colours in two ways: some terrain colours are fixed to exact text, and
 * colours that must be told apart are held to a least distance. ColourDistance measures that
 * distance through ToLab, and has a test of its own. The terrain colours are tried both on small
 * values and on values that touch in a sample mission's map.
 */
#include "drawing/colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "drawing/hex_geometry.h"
#include "format/map_block.h"
#include "testing/fixtures.h"

namespace mapper {
namespace {

// Colours this far apart are told apart at a glance.
constexpr double kDistinct = 15;

// How far apart two colours look: their distance in CIE L*a*b* (CIE76).
double ColourDistance(Rgb a, Rgb b) {
  const Lab p = ToLab(a);
  const Lab q = ToLab(b);
  return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
}

// A value's colour is part of what a designer learns: it must not drift
// between versions.
TEST(TerrainColour, IsTheSameForAValueInEveryVersion) {
  // Values 0, 1 and 2 take the three lightness levels in turn. -1 counts as 65535, which 3
  // divides, so it gets the same level as 0.
  const std::pair<std::int16_t, std::string> kKnown[] = {
      {0, "#ab2b2b"}, {1, "#5c80d6"},  {2, "#c8e79d"},
      {7, "#61d65c"}, {-1, "#ab2b99"}, {300, "#2bab66"},
  };
  for (const auto& [value, text] : kKnown) {
    EXPECT_EQ(HexText(TerrainColour(value)), text) << value;
  }
}

// Tables hand out small values, one after the other.
TEST(TerrainColour, SeparatesAnyTwoOfTheFirstSixteenValues) {
  for (int a = 0; a < 16; ++a) {
    for (int b = a + 1; b < 16; ++b) {
      EXPECT_GE(ColourDistance(TerrainColour(static_cast<std::int16_t>(a)),
                               TerrainColour(static_cast<std::int16_t>(b))),
                kDistinct)
          << a << " and " << b;
    }
  }
}

TEST(TerrainColour, SeparatesTheSamplesNeighbours) {
  const std::string mission = testing::FileBytes(SAMPLE_MISSION_PATH);
  const MapSize size =
      DecodeMapSize(std::string_view(mission).substr(kMapBlockOffset, 4));
  // Values are stored row by row, two bytes each, so the cell's number is doubled to get its
  // offset.
  const auto value = [&](Cell cell) {
    return DecodeValue(mission.data() + kSegmentsOffset +
                       2 * (static_cast<std::size_t>(cell.row) *
                                static_cast<std::size_t>(size.width) +
                            static_cast<std::size_t>(cell.column)));
  };
  std::set<std::pair<std::int16_t, std::int16_t>> pairs;
  // The same cells touch differently when rows or columns are shifted, so pairs are gathered under
  // one layout of each sort.
  for (Layout layout : {Layout::kOddR, Layout::kOddQ}) {
    const HexGeometry geometry(layout, size);
    for (int row = 0; row < size.height; ++row) {
      for (int column = 0; column < size.width; ++column) {
        // The neighbours: the hexagons one hexagon's width away.
        const Point centre = geometry.Centre(Cell{row, column});
        // Steps to the right and down are enough: a neighbour above or to the left meets this pair
        // on its own turn.
        for (const Cell next :
             {Cell{row, column + 1}, Cell{row + 1, column - 1},
              Cell{row + 1, column}, Cell{row + 1, column + 1}}) {
          // This may lie outside the map, even in column -1; Centre only does arithmetic, and the
          // bounds are checked before a value is read.
          const Point there = geometry.Centre(next);
          // Touching centres are 14 apart along a line and about 13.9 (7 by 12) across lines; the
          // next nearest candidate is over 24 away.
          if (next.row >= size.height || next.column < 0 ||
              next.column >= size.width ||
              std::hypot(there.x - centre.x, there.y - centre.y) > 14) {
            continue;
          }
          const std::int16_t a = value({row, column});
          const std::int16_t b = value(next);
          // With the smaller value first, a pair met in either order is kept once.
          if (a != b) pairs.insert(std::minmax(a, b));
        }
      }
    }
  }
  // Without enough pairs the loop below would pass while checking next to nothing.
  ASSERT_GE(pairs.size(), 5u);
  for (const auto& [a, b] : pairs) {
    EXPECT_GE(ColourDistance(TerrainColour(a), TerrainColour(b)), kDistinct)
        << a << " and " << b;
  }
}

TEST(ColourDistance, MeasuresInLabUnits) {
  // The rounded matrix leaves white a trace of a and b, hence the tolerance.
  EXPECT_NEAR(ColourDistance({0, 0, 0}, {255, 255, 255}), 100, 0.1);
  EXPECT_EQ(ColourDistance({10, 20, 30}, {10, 20, 30}), 0);
  // Equal steps of green look far apart, of blue close together.
  EXPECT_GT(ColourDistance({0, 0, 0}, {0, 128, 0}),
            ColourDistance({0, 0, 0}, {0, 0, 128}));
}

TEST(NationalityColour, TellsEveryNationalityAndTheChangesApart) {
  // The change colour outlines hexagons in the same picture, so it must stand apart from the
  // counters too.
  std::vector<Rgb> colours = {kChangeColour};
  for (std::size_t k = 0; k < kNationalityCount; ++k) {
    colours.push_back(
        NationalityColour(UnitParts{static_cast<Nationality>(k), 0}));
  }
  for (std::size_t a = 0; a < colours.size(); ++a) {
    for (std::size_t b = a + 1; b < colours.size(); ++b) {
      EXPECT_GE(ColourDistance(colours[a], colours[b]), kDistinct)
          << a << " and " << b;
    }
  }
  // The two units share only their nationality, which alone decides the colour.
  EXPECT_EQ(NationalityColour(UnitParts{Nationality::kBlue, 3}),
            NationalityColour(SplitUnit(0x0100 + 40)));
}

TEST(TextColourOn, ReadsOnDarkAndLightFills) {
  EXPECT_EQ(TextColourOn({32, 80, 224}), (Rgb{255, 255, 255}));
  EXPECT_EQ(TextColourOn({240, 208, 32}), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace mapper
