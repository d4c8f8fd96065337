#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/layout.h"
#include "format/segment.h"
#include "format/translation_table.h"

namespace mapper {

// The top four bits of a cell's gid flip or turn its tile (on a hexagonal
// map bits 29 and 30 turn it by 120 and 60 degrees); a turned tile is the
// same tile.
inline constexpr std::uint32_t kTiledFlipBits = 0xF0000000;

// An int property as a hexagon's value: nothing for none, or for one beyond
// 16 bits.
inline std::optional<std::int16_t> HexagonValue(
    const std::optional<std::int64_t>& property) {
  if (!property || *property != static_cast<std::int16_t>(*property)) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(*property);
}

// What a tile of a tileset says of itself in its custom properties.
struct TiledTile {
  std::uint32_t id = 0;  // in its tileset
  // The code page 437 character its `character` property shows; -1 where
  // the property is missing or is not one such character.
  int code = -1;
  std::string glyph;  // `character` as written
  // Its int property `value`, where it has one.
  std::optional<std::int64_t> value;

  // Whether the import takes it by its value: it has a `value` but no
  // `character` (a value-only tile).
  bool ValueOnly() const { return glyph.empty() && value.has_value(); }
};

// What the import takes a tile for: a value-only tile's value, or the
// character whose value the table gives.
struct TakenTile {
  std::int16_t value;
  std::optional<unsigned char> code;  // none for a value-only tile
};
// Nothing where the import takes the tile for neither.
std::optional<TakenTile> TakenByImport(const TiledTile& tile,
                                       const TableValues& table);

struct TiledTileset {
  std::string name;
  std::uint32_t first_gid = 0;
  // Its `tilecount` or, where it gives none, the gids up to the next
  // tileset's first: the room the export leaves it. Which gids are its tiles
  // is not told by it (an image collection's ids are sparse): see TilesetOf.
  std::optional<std::uint32_t> tile_count;
  // The tiles the tileset lists, in ascending id: those with properties.
  std::vector<TiledTile> tiles;
  // Where it came from: the map itself or a tileset file.
  std::string source;

  // The tile of a gid of the tileset (its id gid - first_gid); nullptr for
  // one it does not list.
  const TiledTile* TileOf(std::uint32_t gid) const;
};

// The gids a tileset of a map takes: from `first` up to, not including,
// `end`.
struct TiledGids {
  std::uint32_t first = 0;
  std::uint64_t end = 0;

  bool Hold(std::uint32_t gid) const { return gid >= first && gid < end; }
};

struct TiledLayer {
  std::string name;
  std::string type;  // "tilelayer", "objectgroup", "imagelayer", "group"
  // Its size where it gives one: a tile layer's must be the map's.
  std::optional<double> width;
  std::optional<double> height;
  // Its int custom property `empty`: the value an empty cell stands for.
  std::optional<std::int64_t> empty;
  // For a tile layer: whether its data is base64, and how compressed ("" for
  // not at all, else "zlib" or "gzip": the reader refuses any other).
  bool base64 = false;
  std::string compression;
};

// A Tiled map (JSON) without its cells: what the reader gives first.
struct TiledMap {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::string orientation;  // "hexagonal", ...
  // Its stagger: which lines are shifted by half a hexagon.
  Layout layout = Layout::kOddR;
  // Every layer, groups too, in the file's order, which is bottom to top
  // (a group before the layers in it).
  std::vector<TiledLayer> layers;
  // Where TERRAIN, OBJECT and VEHICLE are in layers.
  PerSegment<std::size_t> segment_layers;
  // In ascending first gid, those of one first gid in the file's order.
  std::vector<TiledTileset> tilesets;

  const TiledLayer& SegmentLayer(SegmentKind kind) const {
    return layers[segment_layers[kind]];
  }
  // The tileset of a gid (flip bits cleared, not 0) as Tiled takes it: the
  // one of the greatest first gid up to the gid, whatever the tilesets
  // list, and of two of that first gid the later; nullptr for a gid below
  // every first gid.
  const TiledTileset* TilesetOf(std::uint32_t gid) const;
  // The gids TilesetOf gives the tileset: up to the next greater first gid,
  // every gid after the last; none for one a later tileset of its first gid
  // hides.
  TiledGids GidsOf(const TiledTileset& tileset) const;
  const TiledTileset* TilesetNamed(std::string_view name) const;
  // The names of the layers that are not the three segments', which the
  // reading leaves alone.
  std::vector<std::string> OtherLayers() const;
};

// Where the reader puts the cells of the three segment layers, in the
// file's order of the layers and, in each, hexagon after hexagon, a block
// at a time: gids with the flip bits cleared, 0 for an empty cell, each
// of a tileset of the map (TilesetOf), which need not list its tile.
class TiledCellSink {
 public:
  virtual void Cells(SegmentKind layer,
                     std::span<const std::uint32_t> gids) = 0;
  // Whether it takes a layer's cells at all: the data of one it does not is
  // skipped unread.
  virtual bool Takes(SegmentKind /*layer*/) const { return true; }

 protected:
  ~TiledCellSink() = default;
};

}  // namespace mapper
