/*
 * Puts a unit code into words by subtracting each nationality's flag in turn and taking the first
 * that leaves a valid index into the type names.
 */
#include "exporter/unit_description.h"

namespace mapper::exporter {

// A name's position is its type number, so reordering the list changes what existing codes mean.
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

std::string DescribeUnit(UnitCode unit) {
  // Tested first, since -1 leaves a negative type under every flag and would come out as unknown.
  if (unit == -1) return "No unit in this hexagon";
  struct Nationality {
    int flag;
    std::string_view word;
  };
  constexpr Nationality kNationalities[] = {
      {0x00, "Immobile red "}, {0x01, "Blue "},   {0x02, "Red "},
      {0x04, "Yellow "},       {0x08, "Green "},  {0x10, "Gray "},
      {0x20, "Brown "},        {0x40, "Neutral "}};
  for (const Nationality& nationality : kNationalities) {
    // Flags lie at least 256 apart and types stay below 54, so at most one flag fits: 515 leaves
    // 259 under Blue, then 3 under Red, giving "Red Pioneers".
    const int type = unit - nationality.flag * 256;
    if (type >= 0 && type < static_cast<int>(kUnitTypeNames.size())) {
      return std::string(nationality.word) +
             std::string(kUnitTypeNames[static_cast<std::size_t>(type)]);
    }
  }
  return "Unknown type";
}

}  // namespace mapper::exporter
