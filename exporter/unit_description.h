#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mapper::exporter {

// The unit types a vehicle value's low byte names.
extern const std::array<std::string_view, 54> kUnitTypeNames;

// A vehicle value: the nationality's flag in the high byte, the unit type in
// the low one; -1 for an empty hexagon.
using UnitCode = std::int16_t;

// The comment of a new vehicle entry: nationality and unit type of the unit,
// "No unit in this hexagon" for -1, "Unknown type" otherwise.
std::string DescribeUnit(UnitCode unit);

}  // namespace mapper::exporter
