#pragma once

#include "drawing/hex_geometry.h"
#include "format/byte_sink.h"
#include "viewer/map_picture.h"

namespace mapper::viewer {

// Maps with more hexagons than this carry no title per hexagon; their
// legend's entries do.
inline constexpr std::size_t kMostHoverHexagons = 256 * 256;

// Writes the picture as SVG: a heading, the map with its rulers, and the
// legend beside it. The shapes are defined once: placed with <use>, each
// with its title, up to kMostHoverHexagons; above, as markers on one path
// per row and value, the outlines too, so that a hexagon costs under 50
// bytes however many an import changes.
void WriteSvgPicture(const MapPicture& picture, Layout layout, ByteSink& sink);

}  // namespace mapper::viewer
