// Writes the bundled sample mission file: a 32 x 24 map with terrain regions,
// a river, a lake, roads, towns and two armies, framed by mission data of the
// project's own invention. The output depends on nothing but the code, so
// the committed sample can be checked against a fresh run byte for byte.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "testing/words.h"

namespace mapper {
namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 24;
constexpr int kHexagons = kWidth * kHeight;
// Everything before the map block is other mission data.
constexpr std::size_t kMapBlockOffset = 614;

// Terrain values.
enum Terrain : std::int16_t {
  kPlains,
  kLightForest,
  kForest,
  kHills,
  kMountains,
  kSwamp,
  kRiver,
  kLake,
  kTerrainTypes
};

// Object values.
enum Object : std::int16_t {
  kNothing = 0,
  kRoad = 12,
  kBridge = 13,
  kVillage = 40,
  kTown = 41,
  kCity = 42
};

// Vehicle values: nationality flag in the high byte, unit type in the low.
constexpr std::int16_t kNoUnit = -1;
constexpr int kImmobileFlag = 0x00;
constexpr int kBlueFlag = 0x01;
constexpr int kRedFlag = 0x02;
constexpr int kNeutralFlag = 0x40;

constexpr std::int16_t UnitCode(int flag, int type) {
  return static_cast<std::int16_t>(flag << 8 | type);
}

// A fixed-seed linear congruential generator: the same map on every machine.
class Prng {
 public:
  explicit Prng(std::uint32_t seed) : state_(seed) {}
  int Below(int bound) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(bound));
  }

 private:
  std::uint32_t state_;
};

struct Hex {
  int row;
  int column;
};

std::size_t Index(Hex hex) {
  return static_cast<std::size_t>(hex.row * kWidth + hex.column);
}

bool OnMap(Hex hex) {
  return hex.row >= 0 && hex.row < kHeight && hex.column >= 0 &&
         hex.column < kWidth;
}

// Steps between two hexagons; odd rows are shifted half a hexagon right.
int Distance(Hex a, Hex b) {
  const int ax = a.column - (a.row - (a.row & 1)) / 2;
  const int bx = b.column - (b.row - (b.row & 1)) / 2;
  const int dx = ax - bx;
  const int dz = a.row - b.row;
  return std::max({std::abs(dx), std::abs(dz), std::abs(dx + dz)});
}

struct Settlement {
  Hex hex;
  std::int16_t object;
  int owner;        // nationality flag of the side that holds it at the start
  int road_column;  // where its road meets the main road
};

constexpr std::array<Settlement, 7> kSettlements = {{
    {{11, 4}, kTown, kBlueFlag, 4},
    {{4, 7}, kVillage, kBlueFlag, 10},
    {{19, 10}, kVillage, kBlueFlag, 7},
    {{3, 13}, kVillage, kNeutralFlag, 11},
    {{12, 24}, kCity, kRedFlag, 24},
    {{5, 27}, kVillage, kRedFlag, 30},
    {{18, 26}, kVillage, kRedFlag, 23},
}};
constexpr int kMainRoadRow = 12;

struct SampleMap {
  std::array<std::int16_t, kHexagons> terrain{};
  std::array<std::int16_t, kHexagons> object{};
  std::array<std::int16_t, kHexagons> vehicle{};
};

void PaintRegions(Prng& prng, SampleMap& map) {
  // One seed per 6 x 6 cell keeps the regions spread over the whole map.
  constexpr std::array<std::int16_t, 12> kRegionTypes = {
      kPlains, kPlains, kPlains, kPlains, kLightForest, kLightForest,
      kForest, kForest, kHills,  kHills,  kMountains,   kSwamp};
  std::vector<std::pair<Hex, std::int16_t>> seeds;
  for (int cell_row = 0; cell_row < kHeight / 6; ++cell_row) {
    for (int cell_column = 0; cell_column < kWidth / 6; ++cell_column) {
      const Hex hex{cell_row * 6 + prng.Below(6),
                    cell_column * 6 + prng.Below(7)};
      seeds.emplace_back(hex, kRegionTypes[static_cast<std::size_t>(prng.Below(
                                  static_cast<int>(kRegionTypes.size())))]);
    }
  }
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      const Hex hex{row, column};
      const auto nearest = std::min_element(
          seeds.begin(), seeds.end(), [&](const auto& a, const auto& b) {
            return Distance(hex, a.first) < Distance(hex, b.first);
          });
      map.terrain[Index(hex)] = nearest->second;
    }
  }
}

void PaintLake(SampleMap& map) {
  const Hex centre{19, 4};
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      if (Distance({row, column}, centre) <= 2) {
        map.terrain[Index({row, column})] = kLake;
      }
    }
  }
}

// North to south through the middle, between the two armies, with marshy
// banks in its lower reach.
void PaintRiver(Prng& prng, SampleMap& map) {
  int course = 16;
  for (int row = 0; row < kHeight; ++row) {
    const int previous = course;
    course = std::clamp(course + prng.Below(3) - 1, 14, 18);
    map.terrain[Index({row, course})] = kRiver;
    if (row > 0) map.terrain[Index({row, previous})] = kRiver;
  }
  for (int row = 14; row < 22; ++row) {
    for (int column = 1; column < kWidth - 1; ++column) {
      const bool bank = map.terrain[Index({row, column})] != kRiver &&
                        (map.terrain[Index({row, column - 1})] == kRiver ||
                         map.terrain[Index({row, column + 1})] == kRiver);
      if (bank && prng.Below(3) == 0) {
        map.terrain[Index({row, column})] = kSwamp;
      }
    }
  }
}

void LayRoadHex(SampleMap& map, Hex hex) {
  std::int16_t& object = map.object[Index(hex)];
  if (object != kNothing) return;
  object = map.terrain[Index(hex)] == kRiver ? kBridge : kRoad;
}

// Diagonally while both row and column differ, then straight on.
void LayRoad(SampleMap& map, Hex from, Hex to) {
  Hex hex = from;
  LayRoadHex(map, hex);
  while (hex.row != to.row || hex.column != to.column) {
    if (hex.row != to.row) hex.row += hex.row < to.row ? 1 : -1;
    if (hex.column != to.column) hex.column += hex.column < to.column ? 1 : -1;
    LayRoadHex(map, hex);
  }
}

void PlaceSettlementsAndRoads(SampleMap& map) {
  for (const Settlement& settlement : kSettlements) {
    map.terrain[Index(settlement.hex)] = kPlains;
    map.object[Index(settlement.hex)] = settlement.object;
  }
  LayRoad(map, {kMainRoadRow, 0}, {kMainRoadRow, kWidth - 1});
  for (const Settlement& settlement : kSettlements) {
    if (settlement.hex.row == kMainRoadRow) continue;
    LayRoad(map, settlement.hex, {kMainRoadRow, settlement.road_column});
  }
}

struct Army {
  int flag;
  int first_column;
  int last_column;
  // Unit types, the more common ones listed more often.
  std::vector<int> types;
  int units;
};

bool CanHoldUnit(const SampleMap& map, Hex hex) {
  const std::int16_t terrain = map.terrain[Index(hex)];
  return terrain != kRiver && terrain != kLake &&
         map.vehicle[Index(hex)] == kNoUnit;
}

void DeployArmy(Prng& prng, SampleMap& map, const Army& army) {
  // Each side garrisons its own settlements first.
  int placed = 0;
  for (const Settlement& settlement : kSettlements) {
    if (settlement.owner != army.flag) continue;
    map.vehicle[Index(settlement.hex)] = UnitCode(army.flag, army.types[0]);
    ++placed;
  }
  while (placed < army.units) {
    const Hex hex{prng.Below(kHeight),
                  army.first_column +
                      prng.Below(army.last_column - army.first_column + 1)};
    if (!CanHoldUnit(map, hex)) continue;
    const int type = army.types[static_cast<std::size_t>(
        prng.Below(static_cast<int>(army.types.size())))];
    map.vehicle[Index(hex)] = UnitCode(army.flag, type);
    ++placed;
  }
}

// Fixed defences on the east bank, covering the bridge of the main road.
void PlaceBunkers(SampleMap& map) {
  int bridge_column = 0;
  for (int column = 0; column < kWidth; ++column) {
    if (map.object[Index({kMainRoadRow, column})] == kBridge) {
      bridge_column = column;
    }
  }
  constexpr std::array<Hex, 4> kOffsets = {{{-2, 2}, {-1, 2}, {1, 2}, {2, 3}}};
  for (std::size_t k = 0; k < kOffsets.size(); ++k) {
    const Hex hex{kMainRoadRow + kOffsets[k].row,
                  bridge_column + kOffsets[k].column};
    if (OnMap(hex) && CanHoldUnit(map, hex)) {
      map.vehicle[Index(hex)] = UnitCode(kImmobileFlag, k % 2 == 0 ? 50 : 52);
    }
  }
}

SampleMap MakeMap() {
  Prng prng(37);
  SampleMap map;
  map.vehicle.fill(kNoUnit);
  PaintRegions(prng, map);
  PaintLake(map);
  PaintRiver(prng, map);
  PlaceSettlementsAndRoads(map);
  // Infantry first and most often, then armour, artillery and support.
  DeployArmy(prng, map,
             {kBlueFlag, 1, 10, {0, 0, 0, 2, 2, 5, 15, 21, 24, 28}, 28});
  DeployArmy(prng, map,
             {kRedFlag, 21, 30, {1, 1, 1, 7, 7, 12, 23, 19, 25, 27}, 28});
  DeployArmy(prng, map, {kNeutralFlag, 12, 13, {6}, 2});
  PlaceBunkers(map);
  return map;
}

class Bytes {
 public:
  void Word(int value) { testing::AppendWord(bytes_, value); }
  void Byte(int value) { bytes_ += static_cast<char>(value & 0xFF); }
  // Text in a zero-padded field of a fixed size.
  void Text(std::string_view text, std::size_t field) {
    std::string padded(text.substr(0, field));
    padded.resize(field, '\0');
    bytes_ += padded;
  }
  // Reserved space up to the given size, patterned so that it is told apart
  // from the map block.
  void ReservedUpTo(std::size_t size) {
    for (int i = 0; bytes_.size() < size; ++i) Byte(i * 29 + 7);
  }
  std::size_t Size() const { return bytes_.size(); }
  const std::string& Data() const { return bytes_; }

 private:
  std::string bytes_;
};

int CountUnits(const SampleMap& map, int flag) {
  return static_cast<int>(std::count_if(
      map.vehicle.begin(), map.vehicle.end(),
      [&](auto value) { return value != kNoUnit && (value >> 8) == flag; }));
}

int VictoryPoints(std::int16_t settlement) {
  if (settlement == kCity) return 50;
  if (settlement == kTown) return 20;
  return 5;
}

void WriteHeader(const SampleMap& map, Bytes& out) {
  out.Text("MISSION", 8);
  out.Word(2);   // format revision
  out.Word(37);  // mission number
  out.Text("The Ford at Kellin Vale", 32);
  out.Text("Blue holds the west bank and must take the city beyond the", 64);
  out.Text("river before the red reserves arrive on turn 12.", 64);
  out.Word(24);  // turns
  out.Word(6);   // starting hour
  out.Word(1);   // weather: overcast
  for (int flag : {kBlueFlag, kRedFlag, kImmobileFlag, kNeutralFlag}) {
    out.Word(CountUnits(map, flag));
  }
  out.Word(static_cast<int>(kSettlements.size()));
  // Objectives: hexagon number (from 1), victory points, first owner.
  for (const Settlement& settlement : kSettlements) {
    out.Word(static_cast<int>(Index(settlement.hex)) + 1);
    out.Word(VictoryPoints(settlement.object));
    out.Word(settlement.owner);
  }
  // Movement cost per terrain type for foot, wheels, tracks and boats.
  constexpr std::array<std::array<int, 4>, kTerrainTypes> kCosts = {{
      {1, 1, 1, 0},
      {2, 3, 2, 0},
      {2, 4, 3, 0},
      {2, 3, 2, 0},
      {4, 0, 0, 0},
      {3, 0, 4, 0},
      {0, 0, 0, 1},
      {0, 0, 0, 1},
  }};
  for (const auto& costs : kCosts) {
    for (int cost : costs) out.Byte(cost);
  }
  // Sides: name, supply, morale, reinforcements per turn.
  for (const auto& [name, supply, morale] :
       {std::tuple{"Blue Coalition", 80, 70},
        std::tuple{"Red League", 60, 85}}) {
    out.Text(name, 16);
    out.Word(supply);
    out.Word(morale);
    for (int turn = 1; turn <= 12; ++turn) out.Word(turn % 4 == 0 ? 2 : 0);
  }
  out.ReservedUpTo(kMapBlockOffset);
}

void WriteMapBlock(const SampleMap& map, Bytes& out) {
  out.Word(kWidth);
  out.Word(kHeight);
  for (const auto* segment : {&map.terrain, &map.object, &map.vehicle}) {
    for (std::int16_t value : *segment) out.Word(value);
  }
}

// The roster: strength and experience of every unit, in hexagon order.
void WriteTrailer(Prng& prng, const SampleMap& map, Bytes& out) {
  const auto units = std::count_if(map.vehicle.begin(), map.vehicle.end(),
                                   [](auto value) { return value != kNoUnit; });
  out.Word(static_cast<int>(units));
  for (std::size_t i = 0; i < map.vehicle.size(); ++i) {
    if (map.vehicle[i] == kNoUnit) continue;
    out.Word(static_cast<int>(i) + 1);
    out.Byte(6 + prng.Below(5));
    out.Byte(1 + prng.Below(4));
  }
  out.Text("END", 4);
}

}  // namespace
}  // namespace mapper

int main(int argc, char** argv) {
  using namespace mapper;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_mission FILE\n");
    return 2;
  }
  const SampleMap map = MakeMap();
  Bytes out;
  WriteHeader(map, out);
  if (out.Size() != kMapBlockOffset) {
    std::fprintf(stderr, "make_sample_mission: header is %zu bytes\n",
                 out.Size());
    return 1;
  }
  WriteMapBlock(map, out);
  Prng roster_prng(614);
  WriteTrailer(roster_prng, map, out);

  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(out.Data().data(), static_cast<std::streamsize>(out.Size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "make_sample_mission: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
