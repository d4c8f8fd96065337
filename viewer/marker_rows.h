#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "drawing/hex_geometry.h"
#include "drawing/svg_text.h"

namespace mapper::viewer {

// Shapes on many hexagons, drawn compactly: for each row and shape, one
// line through the hexagons' centres with the shape as a marker on every
// vertex, some 4 bytes a hexagon.
class MarkerRows {
 public:
  // The markers' ids, by shape number.
  explicit MarkerRows(std::vector<std::string> markers);

  // A hexagon of the row in hand, from left to right.
  void Add(std::size_t shape, Point at);
  // The row's lines, one for each shape it has.
  void EndRow(SvgText& out);

 private:
  std::vector<std::string> markers_;
  std::vector<std::string> paths_;
  std::vector<Point> last_;
  std::vector<char> lone_;
  std::string row_;
};

}  // namespace mapper::viewer
