#pragma once

#include <cstddef>
#include <string_view>

#include "format/layout.h"
#include "format/map_block.h"

namespace mapper {

struct Point {
  int x;
  int y;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Cell {
  int row;
  int column;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Where the hexagons of a map stand, in whole picture units: a pointy
// hexagon is 14 wide and 16 high and its rows 12 apart, a flat one the same
// turned, so that every corner falls on a whole unit.
class HexGeometry {
 public:
  HexGeometry(Layout layout, MapSize size) : layout_(layout), size_(size) {}

  bool pointy() const { return !ShiftsColumns(layout_); }
  // The centre of a hexagon, from the map's top left corner.
  Point Centre(Cell cell) const;
  // The centre of a hexagon numbered from 0, row by row.
  Point Centre(std::size_t index) const;
  // The outline of a hexagon around (0, 0), as SVG path data.
  std::string_view Outline() const;
  // One hexagon's box around its centre, and the length of its sides.
  int HexWidth() const { return pointy() ? kAcross : 2 * kHalfHeight; }
  int HexHeight() const { return pointy() ? 2 * kHalfHeight : kAcross; }
  static constexpr int HexSide() { return kHalfHeight; }
  // How far the map reaches.
  int Width() const;
  int Height() const;

 private:
  // Across a hexagon from flat side to flat side, half its height from
  // corner to corner, and the distance of its rows (pointy) or columns
  // (flat).
  static constexpr int kAcross = 14;
  static constexpr int kHalfHeight = 8;
  static constexpr int kStep = 12;

  // Whether the row (pointy) or column (flat) is pushed by half a hexagon.
  bool Pushed(int line) const;

  Layout layout_;
  MapSize size_;
};

}  // namespace mapper
