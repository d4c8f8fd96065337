/*
 * Checks that ReadTiledKeptParts gives the designer's parts of a Tiled map as compact JSON, with
 * the segment layers and their tilesets taken out. Both tests read the text twice: ReadTiledMap
 * makes the map, then a fresh source over the same text goes to ReadTiledKeptParts along with that
 * map. The first compares the whole result for several block sizes, the second just the tilesets,
 * some of which lie in files.
 */
#include "format/tiled_kept_parts.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "format/tiled_map_reader.h"

namespace mapper {
namespace {

// Gives the text as views of up to `size` characters, then empty views once it is used up: a text
// of 10 in blocks of 7 comes as 7, 3 and none. The source refers to the text, which must outlive
// it, and keeps its own position, so a second reading needs a new source.
BlockSource InBlocksOf(const std::string& text, std::size_t size) {
  return [&text, size, at = std::size_t{0}]() mutable -> std::string_view {
    const std::string_view block = std::string_view(text).substr(at, size);
    // Moving on by what was given, not by `size`, keeps `at` within the text, beyond which substr
    // would throw.
    at += block.size();
    return block;
  };
}

// OBJECT in a group beside a layer of the designer's, TERRAIN's data in
// base64, the others' arrays; a tileset of the designer's.
const std::string kMap = R"({
 "backgroundcolor": "#112233", "compressionlevel": -1, "height": 1,
 "hexsidelength": 8, "infinite": false, "nextlayerid": 9, "nextobjectid": 3,
 "orientation": "hexagonal", "renderorder": "right-down",
 "staggeraxis": "y", "staggerindex": "odd", "tileheight": 16,
 "tilewidth": 14, "type": "map", "version": "1.8", "width": 2,
 "properties": [{"name": "author", "type": "string", "value": "ann"}],
 "layers": [
  {"id": 5, "image": "a.png", "name": "below", "opacity": 0.25,
   "type": "imagelayer"},
  {"data": "AQAAAAEAAAA=", "encoding": "base64", "height": 1, "id": 1,
   "name": "TERRAIN", "type": "tilelayer", "visible": false, "width": 2,
   "properties": [
    {"name": "exported", "type": "string", "value": "fnv1a64:0"},
    {"name": "note", "type": "string", "value": "x\"y"}]},
  {"id": 6, "name": "group", "type": "group", "layers": [
   {"data": [2, 2], "height": 1, "id": 2, "name": "OBJECT",
    "type": "tilelayer", "width": 2,
    "properties": [{"name": "empty", "type": "int", "value": 2}]},
   {"id": 7, "name": "inner", "objects": [], "type": "objectgroup"}]},
  {"data": [0, 0], "height": 1, "id": 3, "name": "VEHICLE",
   "type": "tilelayer", "width": 2, "offsetx": 1.5},
  {"data": [4, 0], "height": 1, "id": 8, "name": "top", "type": "tilelayer",
   "width": 2}],
 "tilesets": [
  {"firstgid": 4, "name": "marks", "tilecount": 2},
  {"firstgid": 1, "name": "TERRAIN", "tilecount": 1},
  {"firstgid": 2, "name": "OBJECT", "tilecount": 1},
  {"firstgid": 3, "name": "VEHICLE", "tilecount": 1}]
})";

TEST(TiledKeptPartsTest, KeepsTheDesignersPartsAroundTheSegmentLayers) {
  const TiledMap map = ReadTiledMap("M.tmj", InBlocksOf(kMap, 1 << 20), {});
  TiledKeptParts expected;
  // No segment layer comes before the image layer, so it belongs to place 0.
  expected.layers[0] = {
      R"({"id":5,"image":"a.png","name":"below","opacity":0.25,)"
      R"("type":"imagelayer"})"};
  // Only TERRAIN comes before the group, hence place 1. The group stays though OBJECT is taken out
  // of it.
  expected.layers[1] = {
      R"({"id":6,"name":"group","type":"group","layers":[)"
      R"({"id":7,"name":"inner","objects":[],"type":"objectgroup"}]})"};
  // All three segment layers come before `top`, OBJECT inside its group counted. `inner` follows
  // OBJECT but goes with its group, so place 2 stays empty.
  expected.layers[3] = {
      R"({"data":[4,0],"height":1,"id":8,"name":"top","type":"tilelayer",)"
      R"("width":2})"};
  // The value of `exported` becomes the record, which leaves `note` as the only property; its
  // quote must stay escaped.
  expected.segments[SegmentKind::kTerrain] = {
      1,
      {{"visible", "false"}},
      {R"({"name":"note","type":"string","value":"x\"y"})"},
      "fnv1a64:0"};
  // OBJECT's one property is `empty`, which is not kept, so its list is empty.
  expected.segments[SegmentKind::kObject] = {2, {}, {}, std::nullopt};
  expected.segments[SegmentKind::kVehicle] = {
      3, {{"offsetx", "1.5"}}, {}, std::nullopt};
  expected.map_members = {
      {"backgroundcolor", R"("#112233")"},
      {"properties", R"([{"name":"author","type":"string","value":"ann"}])"}};
  // First gid 4 and two tiles make the end 6. The other three tilesets bear the names of segment
  // layers.
  expected.tilesets = {
      {4, 6, R"({"firstgid":4,"name":"marks","tilecount":2})"}};
  expected.next_layer_id = 9;
  expected.next_object_id = 3;
  // However the text comes in blocks.
  for (const std::size_t block :
       {std::size_t{1}, std::size_t{7}, kMap.size()}) {
    SCOPED_TRACE(block);
    // Blocks of one character split keys, numbers and the escape in `note`, none of which may show
    // in the result. Each round needs a new source, as the last one is used up.
    EXPECT_EQ(ReadTiledKeptParts("M.tmj", map, InBlocksOf(kMap, block), {}),
              expected);
  }
}

// The segments' tilesets are the export's whether it finds them by their
// names or by their files: a palette file whose tileset the designer
// renamed is still the export's, while a tileset of the designer's keeps
// the room its ids take, which may go beyond its count of tiles.
TEST(TiledKeptPartsTest, LeavesOutTheSegmentsTilesetsByNameOrByFile) {
  const std::string map_text = R"({
 "height": 1, "orientation": "hexagonal", "width": 1,
 "layers": [
  {"data": [0], "height": 1, "name": "TERRAIN", "type": "tilelayer",
   "width": 1},
  {"data": [0], "height": 1, "name": "OBJECT", "type": "tilelayer",
   "width": 1},
  {"data": [0], "height": 1, "name": "VEHICLE", "type": "tilelayer",
   "width": 1}],
 "tilesets": [
  {"firstgid": 1, "source": "T.terrain.tsj"},
  {"firstgid": 65537, "source": "../old/T.object.tsj"},
  {"firstgid": 131073, "name": "VEHICLE", "tilecount": 1},
  {"firstgid": 196609, "source": "marks.tsj"}]
})";
  // Each file gives a tilecount of 2, whatever tiles it lists.
  const auto tileset = [](const std::string& name, const std::string& tiles) {
    return R"({"name": ")" + name + R"(", "tilecount": 2, "tiles": )" + tiles +
           "}";
  };
  // `my terrain` can be told as the export's only by its file, the old object file only by the
  // name in it, since its path differs from the one in own_files.
  const std::map<std::string, std::string> files = {
      {"T.terrain.tsj", tileset("my terrain", "[]")},
      {"../old/T.object.tsj", tileset("OBJECT", "[]")},
      {"marks.tsj", tileset("marks", R"([{"id": 0}, {"id": 9}])")}};
  const TilesetFiles tileset_files =
      [&](const std::string& source) -> std::optional<BlockSource> {
    // The source refers to the string in `files`, not to a copy, so `files` must outlive the
    // reading.
    return InBlocksOf(files.at(source), 1 << 20);
  };
  const TiledMap map =
      ReadTiledMap("M.tmj", InBlocksOf(map_text, 1 << 20), tileset_files);
  PerSegment<std::string> own_files;
  own_files[SegmentKind::kTerrain] = "T.terrain.tsj";
  own_files[SegmentKind::kObject] = "T.object.tsj";
  // No tileset of the map has this source: VEHICLE is embedded and is found by its name.
  own_files[SegmentKind::kVehicle] = "T.vehicle.tsj";
  const TiledKeptParts kept = ReadTiledKeptParts(
      "M.tmj", map, InBlocksOf(map_text, 1 << 20), own_files);
  // The greatest id listed is 9, so ten ids are taken: 196609 + 10 = 196619, where the tilecount
  // alone would give 196611.
  const std::vector<TiledKeptTileset> expected = {
      {196609, 196619, R"({"firstgid":196609,"source":"marks.tsj"})"}};
  EXPECT_EQ(kept.tilesets, expected);
}

}  // namespace
}  // namespace mapper
