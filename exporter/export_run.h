#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "drawing/hex_geometry.h"
#include "screen/console.h"

namespace mapper::exporter {

// The exporter's steps, in their fixed order; with a layout, a Tiled map in
// that layout too.
void RunExport(Console& console, std::span<const std::string_view> arguments,
               std::optional<Layout> tiled);

}  // namespace mapper::exporter
