#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/block_source.h"
#include "format/segment.h"
#include "format/tiled_map.h"

namespace mapper {

// A member of a JSON object as kept: its key and its value's JSON text.
struct TiledKeptMember {
  std::string key;
  std::string json;

  bool operator==(const TiledKeptMember&) const = default;
};

// What a segment layer holds besides its cells, its size and its name.
struct TiledKeptSegment {
  std::optional<std::int64_t> id;
  // Its other members (visibility, offsets, ...), by key.
  std::vector<TiledKeptMember> members;
  // Its custom properties as JSON objects, but `empty` and the record.
  std::vector<std::string> properties;
  // Its record of the cells the last export wrote, if any.
  std::optional<std::string> record;

  bool operator==(const TiledKeptSegment&) const = default;
};

struct TiledKeptTileset {
  std::uint32_t first_gid;
  std::uint32_t end_gid;  // past its last tile
  std::string json;

  bool operator==(const TiledKeptTileset&) const = default;
};

// Everything of a Tiled map that is the designer's, not the export's: what
// the next export writes again as it found it, around the segment layers'
// cells and tilesets, which it writes anew from the mission.
struct TiledKeptParts {
  // The designer's layers as JSON objects (groups with what they hold, but
  // a segment layer), in the file's order: below TERRAIN, ..., above
  // VEHICLE, as many segment layers came before each.
  std::array<std::vector<std::string>, 4> layers;
  PerSegment<TiledKeptSegment> segments;
  // The map's members that the export does not write itself
  // (`properties`, ...), by key.
  std::vector<TiledKeptMember> map_members;
  // The tilesets that are not a segment's, in ascending first gid.
  std::vector<TiledKeptTileset> tilesets;
  std::int64_t next_layer_id = 0;
  std::int64_t next_object_id = 0;

  bool operator==(const TiledKeptParts&) const = default;
};

// Reads the designer's parts of a map that ReadTiledMap read, its text
// again, a block at a time; the segment layers' data is skipped unread.
// The tilesets that are the export's own, not kept, are those named after a
// segment layer (a tileset file's by the name in the file), embedded or in
// a file, and those whose source is one of own_files (the palette's tileset
// files as the export names them, whatever their names say now).
TiledKeptParts ReadTiledKeptParts(const std::string& map_name,
                                  const TiledMap& map, BlockSource blocks,
                                  const PerSegment<std::string>& own_files);

}  // namespace mapper
