#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mapper::exporter {

// The unit types a vehicle value's low byte names.
extern const std::array<std::string_view, 54> kUnitTypeNames;

// The comment of a new vehicle entry: nationality and unit type of a vehicle
// value, "No unit in this hexagon" for -1, "Unknown type" otherwise.
std::string DescribeUnit(std::int16_t code);

}  // namespace mapper::exporter
