#include "exporter/tiled_export.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <span>

#include "base/stop.h"
#include "drawing/hex_geometry.h"
#include "drawing/value_drawing.h"
#include "exporter/designer_map.h"
#include "exporter/palette.h"
#include "files/file_access.h"
#include "format/codes_by_value.h"
#include "format/tiled_tileset_writer.h"
#include "format/unit_description.h"
#include "format/value_counts.h"

namespace mapper::exporter {
namespace {

// Pixels to a unit of the drawing's hexagon (14 by 16 units): a tile big
// enough to read its character at Tiled's first zoom.
constexpr int kTileScale = 4;
// Hexagons read from the mission at a time.
constexpr std::size_t kPiece = 65536;

// The segment's values a piece at a time.
template <typename Take>
void ForEachPiece(MissionReader& mission, SegmentKind kind, MapSize size,
                  Take take) {
  SegmentCursor cursor = mission.Segment(kind, size);
  std::vector<std::int16_t> values;
  for (std::size_t left = size.Hexagons(); left > 0;) {
    const std::size_t count = std::min(left, kPiece);
    values.resize(count);
    cursor.Next(values);
    take(std::span<const std::int16_t>(values));
    left -= count;
  }
}

// The object value most hexagons hold; none for a map without hexagons.
std::optional<std::int16_t> MostCommonObject(MissionReader& mission,
                                             MapSize size) {
  ValueCounts counts;
  ForEachPiece(mission, SegmentKind::kObject, size,
               [&](std::span<const std::int16_t> values) {
                 for (const std::int16_t value : values) counts.Add(value);
               });
  return counts.MostCommon();
}

// Whether an older export named an image of the map's own so: a segment's
// word and a character's code in three digits, "terrain-065.svg".
bool IsOlderImageName(std::string_view name) {
  for (const SegmentKind kind : kSegmentKinds) {
    const std::string_view word = Traits(kind).word;
    if (name.size() != word.size() + 8 || !name.starts_with(word) ||
        name[word.size()] != '-' || !name.ends_with(".svg")) {
      continue;
    }
    const std::string_view digits = name.substr(word.size() + 1, 3);
    if (!std::ranges::all_of(digits,
                             [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
    const int code =
        (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
    return code >= 1 && code <= 255;
  }
  return false;
}

}  // namespace

TiledExport::TiledExport(const TiledFileNames& names,
                         const PaletteNames& palette,
                         const std::string& mission, const RunLock& lock,
                         const SegmentTables& tables,
                         MissionReader& mission_file, MapSize size,
                         Layout layout, bool discard_painting)
    : names_(names) {
  layout_.kept = KeepDesignerParts(names.map, mission_file, size, tables,
                                   discard_painting, palette.in_map);
  const HexGeometry geometry(layout, size);
  layout_.size = size;
  layout_.layout = layout;
  layout_.tile_width = geometry.HexWidth() * kTileScale;
  layout_.tile_height = geometry.HexHeight() * kTileScale;
  layout_.hex_side = HexGeometry::HexSide() * kTileScale;
  layout_.tilesets = palette.in_map;
  for (const SegmentKind kind : kSegmentKinds) {
    layout_.values[kind] = tables[kind].values;
  }
  layout_.empty[SegmentKind::kObject] = MostCommonObject(mission_file, size);
  layout_.empty[SegmentKind::kVehicle] = kNoUnit;

  if (KindOf(palette.images) == FileKind::kRegular) {
    throw Refusal{palette.images +
                  " is a file, not the folder of the Tiled palette's images; "
                  "nothing is written."};
  }
  const PerSegment<std::vector<TiledTileEntry>> tiles =
      PaletteTiles(tables, palette.images_in_tilesets);
  // A tileset file that holds what the run would write names every tile's
  // value, character and size as they were drawn: of its images only those
  // missing are drawn, the hundreds of others neither drawn nor read.
  std::optional<std::set<std::string>> present;
  std::vector<PaletteFile> images;
  for (const SegmentKind kind : kSegmentKinds) {
    std::string text =
        TiledTilesetText({Traits(kind).keyword, layout_.tile_width,
                          layout_.tile_height, tiles[kind]});
    const bool tileset_unchanged = FileHolds(palette.tilesets[kind], text);
    if (!tileset_unchanged) {
      changed_.push_back({palette.tilesets[kind], std::move(text)});
    } else if (!present) {
      present.emplace();
      if (KindOf(palette.images) == FileKind::kDirectory) {
        for (std::string& name : NamesInFolder(palette.images)) {
          present->insert(std::move(name));
        }
      }
    }
    for (const TiledTileEntry& tile : tiles[kind]) {
      const std::string name =
          PaletteImageName(kind, static_cast<std::uint16_t>(tile.value));
      if (tileset_unchanged && present->contains(name)) continue;
      const std::string image = NameIn(palette.images, name);
      std::string svg =
          ValueTile(kind, tile.value, tile.code, geometry, kTileScale);
      if (!FileHolds(image, svg)) images.push_back({image, std::move(svg)});
    }
  }
  // An image that exists and would change is the mission or another
  // output only under another name, which the lock knows for an output.
  const SystemFile mission_identity(mission, SystemFile::Access::kRead);
  for (const PaletteFile& image : images) {
    if (mission_identity.IsNamedBy(image.name)) {
      throw Refusal{image.name + " would replace the mission file " + mission +
                    " itself; nothing is written."};
    }
    if (lock.Writes(image.name)) {
      throw Refusal{image.name +
                    " is another of the files this run writes, under another "
                    "name, which a run cannot write as both; nothing is "
                    "written."};
    }
  }
  for (const PaletteFile& file : changed_) CheckReplaceable(file.name);
  for (const PaletteFile& image : images) CheckReplaceable(image.name);
  if (!images.empty() && MakeFolder(palette.images)) {
    made_folder_.name = palette.images;
  }
  std::ranges::move(images, std::back_inserter(changed_));
  if (KindOf(names.tiles) == FileKind::kDirectory) {
    for (const std::string& name : NamesInFolder(names.tiles)) {
      const std::string image = NameIn(names.tiles, name);
      if (IsOlderImageName(name) && KindOf(image) == FileKind::kRegular) {
        older_images_.push_back(image);
      }
    }
  }
}

TiledExport::MadeFolder::~MadeFolder() {
  if (!name.empty()) RemoveEmptyFolder(name);
}

void TiledExport::Finish() {
  made_folder_.name.clear();
  for (const std::string& image : older_images_) RemoveFile(image);
  if (!older_images_.empty()) RemoveEmptyFolder(names_.tiles);
}

void TiledExport::Write(MissionReader& mission_file,
                        OutputBatch& outputs) const {
  StagedFile& map = outputs.Create(names_.map);
  TiledMapWriter writer(layout_, map);
  std::string piece;
  for (const SegmentKind kind : kSegmentKinds) {
    const CodesByValue codes(layout_.values[kind]);
    // Each hexagon as its value's first character.
    ForEachPiece(mission_file, kind, layout_.size,
                 [&](std::span<const std::int16_t> values) {
                   piece.resize(values.size());
                   std::transform(
                       values.begin(), values.end(), piece.begin(),
                       [&](std::int16_t value) {
                         return static_cast<char>(codes.First(value));
                       });
                   writer.Cells(piece);
                 });
  }
  writer.Finish();
  map.StartFlush();
  for (const PaletteFile& file : changed_) {
    StagedFile& staged = outputs.Create(file.name);
    staged.Write(file.bytes);
    // Its buffers go back now rather than at the commit: a first export
    // stages hundreds of images.
    staged.StartFlush();
  }
}

}  // namespace mapper::exporter
