#pragma once

#include <span>
#include <string_view>

#include "screen/console.h"

namespace mapper::exporter {

// The exporter's steps, in their fixed order.
void RunExport(Console& console, std::span<const std::string_view> arguments);

}  // namespace mapper::exporter
