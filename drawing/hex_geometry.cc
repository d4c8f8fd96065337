/*
 * Places hexagons on a grid of whole units, with rows and columns trading roles between the pointy
 * and the flat layouts.
 */
#include "drawing/hex_geometry.h"

namespace mapper {

bool HexGeometry::Pushed(int line) const {
  // Compared with 0, not 1, because -1 % 2 is -1 and line -1 must count as odd.
  const bool odd = line % 2 != 0;
  return ShiftsOdd(layout_) ? odd : !odd;
}

Point HexGeometry::Centre(Cell cell) const {
  if (pointy()) {
    return {kAcross / 2 + kAcross * cell.column +
                (Pushed(cell.row) ? kAcross / 2 : 0),
            kHalfHeight + kStep * cell.row};
  }
  return {kHalfHeight + kStep * cell.column,
          kAcross / 2 + kAcross * cell.row +
              (Pushed(cell.column) ? kAcross / 2 : 0)};
}

Point HexGeometry::Centre(std::size_t index) const {
  const auto width = static_cast<std::size_t>(size_.width);
  return Centre(
      Cell{static_cast<int>(index / width), static_cast<int>(index % width)});
}

// The corners repeat kAcross / 2 and kHalfHeight as digits and must change with them.
std::string_view HexGeometry::Outline() const {
  return pointy() ? "M0-8l7 4v8l-7 4-7-4v-8z" : "M-8 0l4-7h8l4 7-4 7h-8z";
}

int HexGeometry::Width() const {
  // Five flat columns reach 12 * 5 + 4 = 64, the last corner.
  return pointy() ? kAcross * size_.width + kAcross / 2
                  : kStep * size_.width + kHalfHeight / 2;
}

int HexGeometry::Height() const {
  return pointy() ? kStep * size_.height + kHalfHeight / 2
                  : kAcross * size_.height + kAcross / 2;
}

}  // namespace mapper
