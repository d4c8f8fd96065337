#include "viewer/svg_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace mapper::viewer {
namespace {

std::size_t Count(const std::string& text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos;
       at = text.find(piece, at + piece.size())) {
    ++count;
  }
  return count;
}

// A width x height map: terrain 1 and 2 in turn, object 0 on all but the
// first hexagon (5), no unit but on the last (vehicle 300).
MapPicture Picture(std::int16_t width, std::int16_t height) {
  MapPicture picture;
  picture.size = {width, height};
  const std::size_t hexagons = picture.size.Hexagons();
  for (std::size_t k = 0; k < hexagons; ++k) {
    picture.values[SegmentKind::kTerrain].push_back(
        static_cast<std::int16_t>(1 + k % 2));
    picture.values[SegmentKind::kObject].push_back(k == 0 ? 5 : 0);
    picture.values[SegmentKind::kVehicle].push_back(k + 1 == hexagons ? 300
                                                                      : -1);
  }
  picture.tables[SegmentKind::kTerrain].values['A'] = 1;
  picture.tables[SegmentKind::kTerrain].comments['A'] = "grass <&>";
  picture.heading = "MISS037.DAT";
  return picture;
}

std::string Svg(const MapPicture& picture, Layout layout = Layout::kOddR) {
  MemorySink sink;
  WriteSvgPicture(picture, layout, sink);
  return sink.bytes();
}

TEST(SvgPicture, PlacesEachDrawnValueOnceWithATitleOnEveryHexagon) {
  const std::string svg = Svg(Picture(4, 3));
  EXPECT_EQ(Count(svg, "<use href=\"#t"), 12u + 2);  // and the legend's
  EXPECT_EQ(Count(svg, "<title>hexagon "), 12u);
  // The most common object and "no unit" are left to the terrain.
  EXPECT_EQ(Count(svg, "<use href=\"#o"), 2u);  // a hexagon and the legend
  EXPECT_EQ(Count(svg, "<use href=\"#v"), 2u);
  EXPECT_NE(svg.find("<title>hexagon 12 (row 2, column 3)\nterrain 2"),
            std::string::npos);
  EXPECT_NE(svg.find("1 'A' grass &lt;&amp;&gt;</text>"), std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

TEST(SvgPicture, MarksChangesAndCharactersWithoutAValue) {
  MapPicture picture = Picture(4, 3);
  picture.marks.assign(12, 0);
  picture.marks[3] = ChangedMark(SegmentKind::kObject);
  picture.marks[5] =
      ChangedMark(SegmentKind::kTerrain) | ChangedMark(SegmentKind::kVehicle);
  picture.marks[7] = UndefinedMark(SegmentKind::kObject);
  picture.values[SegmentKind::kObject][7] = '?';
  picture.undefined.push_back({SegmentKind::kObject, 7, '?'});
  const std::string svg = Svg(picture);
  EXPECT_EQ(Count(svg, "<use href=\"#c\" x="), 2u);
  EXPECT_EQ(Count(svg, "<use href=\"#e\" x="), 1u);
  // The character without a value is neither drawn nor in the legend.
  EXPECT_EQ(Count(svg, "<use href=\"#o"), 2u);
  EXPECT_NE(svg.find("\nobject '?' has no value in the table"),
            std::string::npos);
  EXPECT_NE(svg.find("object 0 (no character), changed by an import"),
            std::string::npos);
}

// Past kMostHoverHexagons each row carries one line of markers for each
// value it shows, and the hexagons no title.
TEST(SvgPicture, DrawsLargeMapsAsRowsOfMarkers) {
  const std::string svg = Svg(Picture(300, 300));
  EXPECT_EQ(Count(svg, "<title>hexagon "), 0u);
  EXPECT_EQ(Count(svg, "<use href=\"#t"), 2u + 2);  // the legend and markers
  EXPECT_EQ(Count(svg, "style=\"marker:url(#mt"), 2u * 300);
  EXPECT_EQ(Count(svg, "style=\"marker:url(#mo"), 1u);
  // A row's lone unit still has a vertex to carry its marker.
  EXPECT_NE(svg.find("<path d=\"M4200 3596h0\" style=\"marker:url(#mv1)\"/>"),
            std::string::npos);
}

// Outlines too: a large map whose every hexagon an import changes gets a
// line of outline markers a row, not an element a hexagon.
TEST(SvgPicture, OutlinesALargeMapsChangesInRowsOfMarkers) {
  MapPicture picture = Picture(300, 300);
  picture.marks.assign(300 * 300, ChangedMark(SegmentKind::kTerrain));
  picture.marks[299] = UndefinedMark(SegmentKind::kVehicle);
  picture.undefined.push_back({SegmentKind::kVehicle, 299, '?'});
  const std::string svg = Svg(picture);
  EXPECT_EQ(Count(svg, "<use href=\"#c\" x="), 0u);
  EXPECT_EQ(Count(svg, "<marker id=\"mc\""), 1u);
  EXPECT_EQ(Count(svg, "style=\"marker:url(#mc)\""), 300u);
  // The first row: every hexagon but the last, whose unit has no value.
  std::string first_row = "<path d=\"M7 8";
  for (int column = 1; column < 299; ++column) first_row += "h14";
  EXPECT_NE(svg.find(first_row + "\" style=\"marker:url(#mc)\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<path d=\"M4193 8h0\" style=\"marker:url(#me)\"/>"),
            std::string::npos);
}

}  // namespace
}  // namespace mapper::viewer
