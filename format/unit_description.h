#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mapper {

// The unit types a vehicle value's low byte names.
extern const std::array<std::string_view, 54> kUnitTypeNames;

// A vehicle value: the nationality's flag in the high byte, the unit type in
// the low one; -1 for an empty hexagon.
using UnitCode = std::int16_t;
inline constexpr UnitCode kNoUnit = -1;

// The nationalities of the flags 0x00, 0x01, 0x02, ... 0x40, in this order.
enum class Nationality {
  kImmobileRed,
  kBlue,
  kRed,
  kYellow,
  kGreen,
  kGray,
  kBrown,
  kNeutral
};
inline constexpr std::size_t kNationalityCount = 8;

// "Immobile red", "Blue", ...
std::string_view NationalityWord(Nationality nationality);

struct UnitParts {
  Nationality nationality;
  std::size_t type;  // into kUnitTypeNames
};

// The nationality and type of a unit; nothing for -1 and for a value that
// names no known type of any nationality.
std::optional<UnitParts> SplitUnit(UnitCode unit);

// Every unit the game describes: each nationality's flag with each unit
// type, nationality by nationality in the order of their flags.
inline constexpr std::size_t kKnownUnitCount =
    kNationalityCount * kUnitTypeNames.size();
std::array<UnitCode, kKnownUnitCount> KnownUnits();

// The comment of a new vehicle entry: nationality and unit type of the unit,
// "No unit in this hexagon" for -1, "Unknown type" otherwise.
std::string DescribeUnit(UnitCode unit);

}  // namespace mapper
