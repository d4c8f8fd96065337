/*
 * Translates between vehicle values and words by way of two tables, one of nationality flags and
 * one of unit types. A value is flag * 256 + type; SplitUnit undoes that sum, KnownUnits runs
 * through all such sums, and DescribeUnit puts the two words together.
 */
#include "format/unit_description.h"

namespace mapper {

// A name's position is its type number, so inserting or moving one renames the units after it. The
// groups begin at 0, 12, 24, 32, 42 and 50.
const std::array<std::string_view, 54> kUnitTypeNames = {
    // Foot soldiers.
    "Rifles", "Grenadiers", "Rangers", "Pioneers", "Mortars", "Scouts",
    "Militia", "Guards", "Marines", "Paratroops", "Sappers", "Mountaineers",
    // Mounted and armoured units.
    "Cavalry", "Lancers", "Dragoons", "Armour", "Tankettes", "Halftracks",
    "Armoredcars", "Assaultguns", "Flametanks", "Recon", "Tankhunters",
    "Heavytanks",
    // Guns.
    "Artillery", "Howitzers", "Rockets", "Flak", "Antitank", "Siegeguns",
    "Batteries", "Railguns",
    // Ships.
    "Frigates", "Destroyers", "Cruisers", "Battleships", "Carriers",
    "Submarines", "Gunboats", "Corvettes", "Transports", "Minelayers",
    // Aircraft.
    "Fighters", "Bombers", "Divebombers", "Seaplanes", "Gliders", "Airships",
    "Gyrocopters", "Balloons",
    // Buildings.
    "Bunkers", "Depots", "Forts", "Airfields"};

namespace {

struct NationalityFlag {
  int flag;
  std::string_view word;
};

// The rows must stay in the order of the Nationality enum: NationalityWord indexes by it, and
// SplitUnit casts a row's index to it.
constexpr std::array<NationalityFlag, kNationalityCount> kNationalities = {{
    {0x00, "Immobile red"},
    {0x01, "Blue"},
    {0x02, "Red"},
    {0x04, "Yellow"},
    {0x08, "Green"},
    {0x10, "Gray"},
    {0x20, "Brown"},
    {0x40, "Neutral"},
}};

}  // namespace

std::string_view NationalityWord(Nationality nationality) {
  return kNationalities[static_cast<std::size_t>(nationality)].word;
}

std::optional<UnitParts> SplitUnit(UnitCode unit) {
  if (unit == kNoUnit) return std::nullopt;
  for (std::size_t k = 0; k < kNationalities.size(); ++k) {
    // Flags lie at least 256 apart and there are only 54 types, so at most one row fits. 309 - 1 *
    // 256 = 53 is Blue Airfields; 310 gives 54, past the last name, and is negative for the later
    // flags.
    const int type = unit - kNationalities[k].flag * 256;
    if (type >= 0 && type < static_cast<int>(kUnitTypeNames.size())) {
      return UnitParts{static_cast<Nationality>(k),
                       static_cast<std::size_t>(type)};
    }
  }
  return std::nullopt;
}

std::array<UnitCode, kKnownUnitCount> KnownUnits() {
  std::array<UnitCode, kKnownUnitCount> units{};
  std::size_t next = 0;
  for (const NationalityFlag& nationality : kNationalities) {
    for (std::size_t type = 0; type < kUnitTypeNames.size(); ++type) {
      units[next++] = static_cast<UnitCode>(nationality.flag * 256 +
                                            static_cast<int>(type));
    }
  }
  return units;
}

std::string DescribeUnit(UnitCode unit) {
  // Tested before the split, since SplitUnit gives nothing for -1 and for unknown values alike.
  if (unit == kNoUnit) return "No unit in this hexagon";
  const std::optional<UnitParts> parts = SplitUnit(unit);
  if (!parts) return "Unknown type";
  return std::string(NationalityWord(parts->nationality)) + " " +
         std::string(kUnitTypeNames[parts->type]);
}

}  // namespace mapper
