#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "format/layout.h"
#include "screen/console.h"

namespace mapper::exporter {

// The exporter's steps, in their fixed order; with a Tiled map's layout, a
// Tiled map in that layout too, over the painting not yet imported in the
// map it replaces where `discard_painting`.
void RunExport(Console& console, std::span<const std::string_view> arguments,
               std::optional<Layout> tiled_layout, bool discard_painting);

}  // namespace mapper::exporter
