#include "exporter/tiled_export.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "base/stop.h"
#include "drawing/value_drawing.h"
#include "exporter/designer_map.h"
#include "files/file_access.h"
#include "format/codes_by_value.h"
#include "format/cp437.h"
#include "format/unit_description.h"
#include "format/value_counts.h"

namespace mapper::exporter {
namespace {

// Pixels to a unit of the drawing's hexagon (14 by 16 units): a tile big
// enough to read its character at Tiled's first zoom.
constexpr int kTileScale = 4;
// Hexagons read from the mission at a time.
constexpr std::size_t kPiece = 65536;

// "terrain-065.svg": the segment's word and the character's code.
std::string ImageName(SegmentKind kind, unsigned char code) {
  std::string name(Traits(kind).word);
  name += '-';
  name += static_cast<char>('0' + code / 100);
  name += static_cast<char>('0' + code / 10 % 10);
  name += static_cast<char>('0' + code % 10);
  return name + ".svg";
}

// The characters of each section, which discovery gave every value of the
// mission: one tile each.
PerSegment<std::vector<TiledTileEntry>> Tiles(const SegmentTables& tables,
                                              const std::string& folder) {
  PerSegment<std::vector<TiledTileEntry>> tiles;
  for (const SegmentKind kind : kSegmentKinds) {
    const TranslationTable& table = tables[kind];
    for (int code = 1; code <= 255; ++code) {
      if (!StandsForValue(table.values[code])) continue;
      const auto character = static_cast<unsigned char>(code);
      tiles[kind].push_back({character, table.values[code],
                             TrimmedUtf8(table.comments[code].Text()),
                             NameIn(folder, ImageName(kind, character))});
    }
  }
  return tiles;
}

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

// Whether ImageName gives this name to any character.
bool IsImageName(std::string_view name) {
  for (const SegmentKind kind : kSegmentKinds) {
    for (int code = 1; code <= 255; ++code) {
      if (ImageName(kind, static_cast<unsigned char>(code)) == name) {
        return true;
      }
    }
  }
  return false;
}

// The images of the export's own naming in the folder that no tile names
// any more: those of characters the table no longer has. Nothing else in
// the folder is the export's to remove.
std::vector<std::string> LeftoverImages(
    const std::string& folder, const std::vector<std::string>& images) {
  std::vector<std::string> leftovers;
  for (const std::string& name : NamesInFolder(folder)) {
    const std::string image = folder + "/" + name;
    if (IsImageName(name) &&
        std::find(images.begin(), images.end(), image) == images.end() &&
        KindOf(image) == FileKind::kRegular) {
      leftovers.push_back(image);
    }
  }
  return leftovers;
}

}  // namespace

TiledExport::TiledExport(const TiledFileNames& names,
                         const std::string& mission,
                         const SegmentTables& tables,
                         MissionReader& mission_file, MapSize size,
                         Layout layout, bool discard_painting)
    : names_(names), geometry_(layout, size) {
  layout_.kept = KeepDesignerParts(names.map, mission_file, size, tables,
                                   discard_painting);
  layout_.size = size;
  layout_.layout = layout;
  layout_.tile_width = geometry_.HexWidth() * kTileScale;
  layout_.tile_height = geometry_.HexHeight() * kTileScale;
  layout_.hex_side = HexGeometry::HexSide() * kTileScale;
  layout_.tiles = Tiles(tables, names.tiles_in_map);
  layout_.empty[SegmentKind::kObject] = MostCommonObject(mission_file, size);
  layout_.empty[SegmentKind::kVehicle] = kNoUnit;
  for (const SegmentKind kind : kSegmentKinds) {
    for (const TiledTileEntry& tile : layout_.tiles[kind]) {
      images_.push_back(NameIn(names.tiles, ImageName(kind, tile.code)));
    }
  }
  if (KindOf(names.tiles) == FileKind::kRegular) {
    throw Refusal{names.tiles +
                  " is a file, not the folder of the Tiled map's images; "
                  "nothing is written."};
  }
  // Before the images are locked, which the mission, locked for reading,
  // would keep out.
  const SystemFile mission_identity(mission, SystemFile::Access::kRead);
  for (const std::string& image : images_) {
    if (mission_identity.IsNamedBy(image)) {
      throw Refusal{image + " would replace the mission file " + mission +
                    " itself; nothing is written."};
    }
  }
  if (MakeFolder(names.tiles)) {
    made_folder_.name = names.tiles;
  } else {
    leftovers_ = LeftoverImages(names.tiles, images_);
  }
  // The folder exists now, so that a new image's lock file has a place.
  std::vector<std::string> written = images_;
  written.insert(written.end(), leftovers_.begin(), leftovers_.end());
  lock_.emplace(std::vector<std::string>{}, written);
  for (const std::string& image : images_) CheckReplaceable(image);
}

TiledExport::MadeFolder::~MadeFolder() {
  if (!name.empty()) RemoveEmptyFolder(name);
}

void TiledExport::Finish() {
  for (const std::string& leftover : leftovers_) RemoveFile(leftover);
  lock_->Release();
  made_folder_.name.clear();
}

void TiledExport::Write(MissionReader& mission_file,
                        const SegmentTables& tables,
                        OutputBatch& outputs) const {
  StagedFile& map = outputs.Create(names_.map);
  TiledMapWriter writer(layout_, map);
  std::string piece;
  for (const SegmentKind kind : kSegmentKinds) {
    const CodesByValue codes(tables[kind].values);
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
  std::size_t image = 0;
  for (const SegmentKind kind : kSegmentKinds) {
    for (const TiledTileEntry& tile : layout_.tiles[kind]) {
      outputs.Create(images_[image++])
          .Write(ValueTile(kind, tile.value, tile.code, geometry_, kTileScale));
    }
  }
}

}  // namespace mapper::exporter
