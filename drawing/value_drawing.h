#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/hex_geometry.h"
#include "format/segment.h"

namespace mapper {

// One value of a segment drawn as a piece of SVG around (0, 0), the same in
// every picture that places it: a terrain value as a hexagon of its colour
// (the outline from HexGeometry), an object as its character (its number
// where the table gives it none: code 0), a unit as a counter in its
// nationality's colour with the first letters of its type. With an id, the
// piece is a definition that <use> places.
std::string ValueShape(SegmentKind kind, std::int16_t value, unsigned char code,
                       std::string_view outline, std::string_view id);

// A value as a picture of its own: an SVG document of one hexagon's box,
// `scale` pixels to a picture unit, with the value's shape at its centre; a
// Tiled map's tile.
std::string ValueTile(SegmentKind kind, std::int16_t value, unsigned char code,
                      const HexGeometry& geometry, int scale);

// What a value stands for, in UTF-8: "40 'A' 12/15/2026 10:53:01", the
// comment as the table holds it without its trailing blanks; "7 (no
// character)" for a value the table gives no character (code 0).
std::string ValueDescription(std::int16_t value, unsigned char code,
                             std::string_view comment);

}  // namespace mapper
