#include "drawing/value_drawing.h"

#include <gtest/gtest.h>

#include "drawing/colours.h"
#include "format/unit_description.h"

namespace mapper {
namespace {

constexpr std::string_view kOutline = "M0-8l7 4v8l-7 4-7-4v-8z";

TEST(ValueShape, DrawsTerrainAsAHexagonOfItsColour) {
  EXPECT_EQ(ValueShape(SegmentKind::kTerrain, 2, 'A', kOutline, "t0"),
            "<path id=\"t0\" d=\"M0-8l7 4v8l-7 4-7-4v-8z\" fill=\"" +
                HexText(TerrainColour(2)) + "\"/>");
}

// A tile image places the piece as it is, without an id.
TEST(ValueShape, LeavesTheIdOutWhereThereIsNone) {
  const std::string shape =
      ValueShape(SegmentKind::kTerrain, 2, 'A', kOutline, "");
  EXPECT_EQ(shape.find("id="), std::string::npos) << shape;
  EXPECT_TRUE(shape.starts_with("<path d=")) << shape;
}

TEST(ValueShape, DrawsAnObjectAsItsCharacterOrElseItsNumber) {
  const std::string with =
      ValueShape(SegmentKind::kObject, 5, '<', kOutline, "o1");
  EXPECT_NE(with.find("id=\"o1\""), std::string::npos) << with;
  EXPECT_TRUE(with.ends_with(">&lt;</text>")) << with;
  const std::string without =
      ValueShape(SegmentKind::kObject, -12, 0, kOutline, "o2");
  EXPECT_TRUE(without.ends_with(">-12</text>")) << without;
}

TEST(ValueShape, DrawsAUnitAsACounterOfItsNationality) {
  const std::int16_t unit = 0x0100 + 40;
  const std::string shape =
      ValueShape(SegmentKind::kVehicle, unit, 'B', kOutline, "v0");
  EXPECT_NE(shape.find(HexText(NationalityColour(SplitUnit(unit)))),
            std::string::npos)
      << shape;
  // A value of no unit type gets a white counter with a question mark.
  const std::string unknown =
      ValueShape(SegmentKind::kVehicle, -1, 0, kOutline, "v1");
  EXPECT_NE(unknown.find("fill=\"#ffffff\""), std::string::npos) << unknown;
  EXPECT_NE(unknown.find(">?</text>"), std::string::npos) << unknown;
}

// A tile is the hexagon's box, whichever way the layout turns it, with the
// shape a picture places at its centre.
TEST(ValueTile, IsTheHexagonsBoxAroundTheShape) {
  struct Case {
    Layout layout;
    std::string_view box;
  };
  for (const Case c : {Case{Layout::kEvenR,
                            "width=\"42\" height=\"48\" "
                            "viewBox=\"-7 -8 14 16\""},
                       Case{Layout::kOddQ,
                            "width=\"48\" height=\"42\" "
                            "viewBox=\"-8 -7 16 14\""}}) {
    const HexGeometry geometry(c.layout, MapSize{3, 3});
    const std::string tile =
        ValueTile(SegmentKind::kTerrain, 2, 'A', geometry, 3);
    EXPECT_TRUE(tile.starts_with("<?xml ")) << tile;
    EXPECT_NE(tile.find(c.box), std::string::npos) << tile;
    EXPECT_NE(tile.find(ValueShape(SegmentKind::kTerrain, 2, 'A',
                                   geometry.Outline(), "") +
                        "</svg>\n"),
              std::string::npos)
        << tile;
  }
}

TEST(ValueDescription, GivesValueCharacterAndCommentWithoutTrailingBlanks) {
  EXPECT_EQ(ValueDescription(40, 'A', "12/15/2026 10:53:01   "),
            "40 'A' 12/15/2026 10:53:01");
  EXPECT_EQ(ValueDescription(40, 'A', "    "), "40 'A'");
  EXPECT_EQ(ValueDescription(7, 0, "ignored"), "7 (no character)");
  // Code page 437 in the comment and the character, UTF-8 out.
  EXPECT_EQ(ValueDescription(1, 0xB0, "\xB1"), "1 '\xE2\x96\x91' \xE2\x96\x92");
}

}  // namespace
}  // namespace mapper
