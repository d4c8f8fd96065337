/*
 * Checks the tileset text from two sides: parsed with RapidJSON, member by member against the
 * layout it came from, and read back through ReadTilesetFile. The second way ties writer and
 * reader together, so a change to the property names or to the glyph table's use on one side alone
 * shows up here.
 */
#include "format/tiled_tileset_writer.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <string>

#include "format/tiled_tileset_reader.h"

namespace mapper {
namespace {

// A tile's custom properties, by name, their values as JSON text.
std::map<std::string, std::string> Properties(const rapidjson::Value& tile) {
  // Integers are turned into decimal text so that one map of strings can hold both kinds and be
  // compared in a single step.
  std::map<std::string, std::string> properties;
  for (const auto& property : tile["properties"].GetArray()) {
    const rapidjson::Value& value = property["value"];
    properties[property["name"].GetString()] =
        value.IsInt() ? std::to_string(value.GetInt()) : value.GetString();
  }
  return properties;
}

TEST(TiledTilesetWriterTest, WritesEachTileWithItsValueAsItsId) {
  // The three tiles cover a negative value, a value-only tile with a non-ASCII comment, and an
  // ordinary one.
  const TiledTilesetLayout layout = {
      "VEHICLE",
      56,
      64,
      {{-1, ' ', "No unit", "T.tiles/vehicle-65535.svg"},
       {0x0128, 0, "Blue tank \u2592", "T.tiles/vehicle-00296.svg"},
       {0x0205, 'A', "Red truck", "T.tiles/vehicle-00517.svg"}}};
  const std::string text = TiledTilesetText(layout);
  rapidjson::Document tileset;
  tileset.Parse(text.c_str());
  ASSERT_FALSE(tileset.HasParseError()) << text;
  EXPECT_STREQ(tileset["name"].GetString(), "VEHICLE");
  EXPECT_STREQ(tileset["type"].GetString(), "tileset");
  // An image collection: no columns, a grid of one tile.
  EXPECT_EQ(tileset["columns"].GetInt(), 0);
  EXPECT_EQ(tileset["grid"]["width"].GetInt(), 1);
  EXPECT_EQ(tileset["tilewidth"].GetInt(), 56);
  EXPECT_EQ(tileset["tileheight"].GetInt(), 64);
  // The tiles listed, not the ids' range.
  EXPECT_EQ(tileset["tilecount"].GetInt(), 3);

  const auto& tiles = tileset["tiles"].GetArray();
  ASSERT_EQ(tiles.Size(), 3u);
  // -1 as an unsigned 16-bit number is 65535; 0x0128 is 256 + 40 = 296 and 0x0205 is 512 + 5 =
  // 517. The first stays first, as the writer keeps the layout's order.
  const int ids[] = {65535, 296, 517};
  for (unsigned k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const TiledTileEntry& entry = layout.tiles[k];
    EXPECT_EQ(tiles[k]["id"].GetInt(), ids[k]);
    EXPECT_EQ(tiles[k]["image"].GetString(), entry.image);
    EXPECT_EQ(tiles[k]["imagewidth"].GetInt(), 56);
    std::map<std::string, std::string> expected = {
        {"comment", entry.comment}, {"value", std::to_string(entry.value)}};
    // One byte serves as the expected text only because the codes used here, blank and 'A', are
    // ASCII; a code from 128 up would be written as several bytes of UTF-8.
    if (entry.code != 0) expected["character"] = std::string(1, entry.code);
    EXPECT_EQ(Properties(tiles[k]), expected);
  }
}

// The tileset reader takes what the writer writes: its name, and each
// tile's character, none for a value-only tile.
TEST(TiledTilesetWriterTest, WritesWhatTheReaderReadsBack) {
  const std::string text =
      TiledTilesetText({"TERRAIN",
                        56,
                        64,
                        {{1, 'a', "plain", "T.tiles/terrain-00001.svg"},
                         {3, 0xB0, "marsh", "T.tiles/terrain-00003.svg"},
                         {9, 0, "", "T.tiles/terrain-00009.svg"}}});
  TiledTileset tileset;
  // A name that does not end in .tsx, so that the reader goes on to the JSON walk.
  tileset.source = "T.terrain.tsj";
  ReadTilesetFile(
      "Tiled map M.tmj",
      [&text, given = false]() mutable -> std::string_view {
        if (given) return {};
        given = true;
        return text;
      },
      tileset);
  EXPECT_EQ(tileset.name, "TERRAIN");
  ASSERT_EQ(tileset.tiles.size(), 3u);
  EXPECT_EQ(tileset.tiles[0].id, 1u);
  EXPECT_EQ(tileset.tiles[0].code, 'a');
  EXPECT_EQ(tileset.tiles[1].code, 0xB0);
  // 0xB0 went out as the UTF-8 of U+2591, and the reader's search of the same table led back to
  // 0xB0.
  EXPECT_EQ(tileset.tiles[1].glyph, "\u2591");
  EXPECT_EQ(tileset.tiles[2].id, 9u);
  // With no `character` property the reader never sets the code, so the tile keeps its initial -1,
  // not the writer's 0.
  EXPECT_EQ(tileset.tiles[2].code, -1);
}

}  // namespace
}  // namespace mapper
