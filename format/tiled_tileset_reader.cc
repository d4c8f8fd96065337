/*
 * Fills a TiledTileset from the events of a JSON walk. One property and one tile are gathered at a
 * time: a start event clears the scratch object, values go into it, the end of a property hands
 * its finding to the tile, and the end of a tile appends that tile to the tileset. Once the
 * tileset ends, its tiles are sorted by id. Before the walk an XML source is refused, and after it
 * the map's own first gid and source are put back.
 */
#include "format/tiled_tileset_reader.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

#include "format/cp437.h"

namespace mapper {
namespace {

bool EndsWithTsx(std::string_view source) {
  // Without this the unsigned size() - 4 would wrap round for a short name.
  if (source.size() < 4) return false;
  std::string tail(source.substr(source.size() - 4));
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return tail == ".tsx";
}

// The character a tile's `character` property shows: one glyph of code page
// 437 (0, which shows as a blank too, is never one of a table's).
int GlyphCode(std::string_view glyph) {
  // A linear search, run once for each `character` property; a glyph outside the table gives -1.
  for (int code = 1; code < 256; ++code) {
    const Utf8Glyph& utf8 = kCp437Utf8[static_cast<std::size_t>(code)];
    if (glyph == std::string_view(utf8.bytes, utf8.size)) return code;
  }
  return -1;
}

// The pass over a tileset file: the tileset at its root.
class TilesetFilePass final : public TiledPass {
 public:
  explicit TilesetFilePass(TiledTileset& tileset) : tileset_(tileset) {}

  void Started(std::span<TiledLevel> open) override {
    fields_.Started(open.back().frame);
  }
  void Value(const TiledLevel& level, const JsonScalar& value) override {
    if (level.frame == TiledFrame::kTileset) {
      fields_.TilesetValue(level.key, value, tileset_);
    } else {
      fields_.TileValue(level, value);
    }
  }
  void Ended(const TiledLevel& level,
             std::span<const TiledLevel> open) override {
    switch (level.frame) {
      case TiledFrame::kProperty:
        // A property counts only where the second level from the end of `open` is a tile; what
        // another owner's property left in property_ is dropped when the next one starts.
        if (open[open.size() - 2].frame == TiledFrame::kTile) {
          fields_.TilePropertyEnded();
        }
        break;
      case TiledFrame::kTile:
        fields_.TileEnded(tileset_);
        break;
      case TiledFrame::kTileset:
        fields_.TilesetEnded(tileset_);
        break;
      default:
        break;
    }
  }

 private:
  TiledTileset& tileset_;
  TilesetFields fields_;
};

}  // namespace

void TilesetFields::Started(TiledFrame frame) {
  // Starting afresh keeps a tile without a `character` or `value` from inheriting those of the
  // tile before it.
  if (frame == TiledFrame::kTile) tile_ = TiledTile();
  if (frame == TiledFrame::kProperty) property_ = TiledProperty();
}

// A number that is negative or does not fit 32 bits is passed over and the member keeps its former
// value; 4294967296, for one, would otherwise be cast to 0.
void TilesetFields::TilesetValue(const std::string& key,
                                 const JsonScalar& value,
                                 TiledTileset& tileset) {
  if (value.kind == JsonScalar::kString) {
    if (key == "name") tileset.name = value.text;
    if (key == "source") tileset.source = value.text;
  } else if (value.kind == JsonScalar::kInteger && value.integer >= 0 &&
             value.integer <= std::numeric_limits<std::uint32_t>::max()) {
    if (key == "firstgid") {
      tileset.first_gid = static_cast<std::uint32_t>(value.integer);
    }
    if (key == "tilecount") {
      tileset.tile_count = static_cast<std::uint32_t>(value.integer);
    }
  }
}

void TilesetFields::TileValue(const TiledLevel& level,
                              const JsonScalar& value) {
  if (level.frame == TiledFrame::kTile && level.key == "id" &&
      value.kind == JsonScalar::kInteger) {
    tile_.id = static_cast<std::uint32_t>(value.integer);
  } else if (level.frame == TiledFrame::kProperty) {
    property_.Take(level.key, value);
  }
}

// Judged only at the property's end, since the members of a JSON object may come in any order and
// the value may precede the name.
void TilesetFields::TilePropertyEnded() {
  if (property_.name == "character" && property_.text) {
    tile_.glyph = *property_.text;
    tile_.code = GlyphCode(tile_.glyph);
  }
  if (property_.name == "value" && property_.integer) {
    tile_.value = property_.integer;
  }
}

void TilesetFields::TileEnded(TiledTileset& tileset) {
  // tile_ is left moved from here; Started replaces it before the next tile's values arrive.
  tileset.tiles.push_back(std::move(tile_));
}

void TilesetFields::TilesetEnded(TiledTileset& tileset) {
  std::sort(tileset.tiles.begin(), tileset.tiles.end(),
            [](const TiledTile& a, const TiledTile& b) { return a.id < b.id; });
}

void ReadTilesetFile(const std::string& map_place, BlockSource blocks,
                     TiledTileset& tileset) {
  // A copy, because tileset.source is cleared below and the walk may write to it.
  const std::string source = tileset.source;
  const std::string_view first = blocks();
  if (EndsWithTsx(source) || first.starts_with("<")) {
    RefuseTiled(map_place, ": its tileset file " + source +
                               " is XML; open it in Tiled and save it as a "
                               "JSON tileset (.tsj).");
  }
  // The file may have a `firstgid` or `source` member of its own, which TilesetValue would store,
  // so the map's are saved across the walk.
  const std::uint32_t first_gid = tileset.first_gid;
  tileset.source.clear();
  bool first_given = false;
  TilesetFilePass pass(tileset);
  WalkTiledJson(
      TiledFrame::kTileset, "Tileset file " + source + " of " + map_place,
      [&]() -> std::string_view {
        // The first block was already drawn for the XML check, so it is handed out once before any
        // further one is asked for; no call to blocks() comes between that could disturb its view.
        if (first_given) return blocks();
        first_given = true;
        return first;
      },
      pass);
  tileset.first_gid = first_gid;
  tileset.source = source;
}

}  // namespace mapper
