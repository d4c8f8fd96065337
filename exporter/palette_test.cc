/*
 * Builds palette tiles from one small table and checks their order, characters, comments and image
 * names. The table has the cases that matter: a value with two characters, entries out of id
 * order, a negative value, and vehicle values both inside and outside the units the game
 * describes.
 */
#include "exporter/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "format/table_loader.h"
#include "testing/fixtures.h"

namespace mapper::exporter {
namespace {

using testing::EntryLine;
using testing::TableSection;

constexpr std::int16_t kBlueTransports = 0x0100 + 40;

// Value 2 has two characters; a vehicle value the game knows, one it does
// not and no unit.
SegmentTables Tables() {
  return ReadTable(
      TableSection("TERRAIN", EntryLine('b', 2, "wood") +
                                  EntryLine('c', 2, "wood too") +
                                  EntryLine('a', 1, "plain") +
                                  EntryLine(0xB0, 3, "marsh \xB1")) +
          TableSection("OBJECT", EntryLine('.', 7, "nothing")) +
          TableSection("VEHICLE", EntryLine('-', -1, "no unit") +
                                      EntryLine('T', kBlueTransports, "ours") +
                                      EntryLine('U', 0x0300, "odd")),
      "T.TBL");
}

// Gives null for a value without a tile, so tests assert on the pointer before using it. It points
// into the vector passed in, which must outlive it.
const TiledTileEntry* TileOf(const std::vector<TiledTileEntry>& tiles,
                             std::int16_t value) {
  const auto tile = std::ranges::find(tiles, value, &TiledTileEntry::value);
  return tile == tiles.end() ? nullptr : &*tile;
}

TEST(PaletteTiles, AreTheTablesValuesWithTheirLowestCharacters) {
  const PerSegment<std::vector<TiledTileEntry>> tiles =
      PaletteTiles(Tables(), "T.tiles");
  const std::vector<TiledTileEntry>& terrain = tiles[SegmentKind::kTerrain];
  // Four entries give three tiles, since b and c share value 2; the tile keeps b and its comment,
  // the lower code. Value 1 comes first although it is listed third.
  ASSERT_EQ(terrain.size(), 3u);
  EXPECT_EQ(terrain[0].value, 1);
  EXPECT_EQ(terrain[0].image, "T.tiles/terrain-00001.svg");
  EXPECT_EQ(terrain[1].code, 'b');
  EXPECT_EQ(terrain[1].comment, "wood");
  EXPECT_EQ(terrain[2].code, 0xB0);
  // The table's text is in code page 437, where byte B1 is the medium shade character; the tile
  // holds it as UTF-8.
  EXPECT_EQ(terrain[2].comment, "marsh \u2592");
  ASSERT_EQ(tiles[SegmentKind::kObject].size(), 1u);
  EXPECT_EQ(tiles[SegmentKind::kObject][0].image, "T.tiles/object-00007.svg");
}

// Every unit the game describes has a tile, value-only where the table
// gives it no character; the table's own come in ascending id, no unit's
// last.
TEST(PaletteTiles, HoldEveryUnitBesides) {
  const std::vector<TiledTileEntry> vehicles =
      PaletteTiles(Tables(), "T.tiles")[SegmentKind::kVehicle];
  // The 432 known units include the table's T entry, which adds no second tile. The two extra
  // tiles are 0x0300 and -1, which only the table holds.
  EXPECT_EQ(vehicles.size(), 432u + 2u);
  // Compared as unsigned ids: as signed values, the -1 at the end would break the order.
  EXPECT_TRUE(std::ranges::is_sorted(vehicles, {}, [](const auto& tile) {
    return static_cast<std::uint16_t>(tile.value);
  }));
  const TiledTileEntry* grenadiers = TileOf(vehicles, 0x0101);
  ASSERT_NE(grenadiers, nullptr);
  EXPECT_EQ(grenadiers->code, 0);
  EXPECT_EQ(grenadiers->comment, "Blue Grenadiers");
  const TiledTileEntry* ours = TileOf(vehicles, kBlueTransports);
  ASSERT_NE(ours, nullptr);
  EXPECT_EQ(ours->code, 'T');
  EXPECT_EQ(ours->comment, "ours");
  ASSERT_NE(TileOf(vehicles, 0x0300), nullptr);
  EXPECT_EQ(vehicles.back().value, -1);
  EXPECT_EQ(vehicles.back().code, '-');
  EXPECT_EQ(vehicles.back().image, "T.tiles/vehicle-65535.svg");
}

}  // namespace
}  // namespace mapper::exporter
