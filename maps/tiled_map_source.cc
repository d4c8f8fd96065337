#include "maps/tiled_map_source.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "base/stop.h"
#include "files/file_access.h"
#include "files/file_blocks.h"
#include "files/map_names.h"
#include "files/tileset_file.h"
#include "format/codes_by_value.h"
#include "format/map_block.h"
#include "format/shown_text.h"
#include "format/tiled_cells_reader.h"
#include "format/tiled_json_walk.h"
#include "format/tiled_map_reader.h"
#include "format/translation_table.h"
#include "format/utf8.h"
#include "maps/newer_form.h"

namespace mapper {
namespace {

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// Whether UTF-8 text is one character, whatever its bytes.
bool OneCharacter(std::string_view text) {
  const auto starts = std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  return starts == 1 && IsUtf8(text);
}

// One segment's cells into the conversion: as characters, and the values of
// value-only tiles straight away.
class SegmentCells {
 public:
  SegmentCells(const std::string& map_name, const TiledMap& map,
               SegmentKind kind, const TableValues& table,
               MapConversion& conversion)
      : map_name_(map_name),
        map_(map),
        kind_(kind),
        layer_(map.SegmentLayer(kind)),
        own_(map.TilesetNamed(layer_.name)),
        table_(table),
        conversion_(conversion) {
    if (own_ != nullptr) {
      own_gids_ = map.GidsOf(*own_);
      listed_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(
          entries_.size(), own_gids_.end - own_gids_.first));
      for (const TiledTile& tile : own_->tiles) {
        if (tile.id >= entries_.size()) break;
        const std::optional<TakenTile> taken = TakenByImport(tile, table);
        if (taken && taken->code) entries_[tile.id] = *taken->code;
      }
    }
    const std::optional<std::int16_t> empty = HexagonValue(layer_.empty);
    if (empty && StandsForValue(*empty)) {
      const unsigned char code = CodesByValue(table).First(*empty);
      if (code != 0) empty_code_ = code;
    }
  }

  // Each run of characters, and of values, goes on whole.
  void Cells(std::span<const std::uint32_t> gids) {
    characters_.resize(gids.size());
    values_.resize(gids.size());
    std::size_t characters = 0;
    std::size_t values = 0;
    // In locals, which the stores below cannot be taken to change.
    const std::uint16_t* const entries = entries_.data();
    const std::uint32_t first = own_gids_.first;
    const std::uint32_t listed = listed_;
    const std::size_t start = index_;
    for (std::size_t k = 0; k < gids.size(); ++k) {
      const std::uint32_t id = gids[k] - first;
      std::int32_t entry = id < listed ? entries[id] : kOther;
      if (entry == kOther) {
        index_ = start + k;  // the place a refusal names
        entry = EntryOfOther(gids[k]);
      }
      if (entry < kValueEntry) {
        if (values > 0) FeedValues(std::exchange(values, 0));
        characters_[characters++] = static_cast<char>(entry);
      } else {
        if (characters > 0) FeedCharacters(std::exchange(characters, 0));
        values_[values++] = static_cast<std::int16_t>(
            static_cast<std::uint16_t>(entry - kValueEntry));
      }
    }
    index_ = start + gids.size();
    if (characters > 0) FeedCharacters(characters);
    if (values > 0) FeedValues(values);
  }

 private:
  // What a cell stands for: a character's code, or kValueEntry plus a
  // value's 16 bits.
  static constexpr std::int32_t kValueEntry = 0x10000;
  static constexpr std::uint16_t kOther = 0xFFFF;

  void FeedCharacters(std::size_t count) {
    conversion_.FeedHexagons(std::string_view(characters_).substr(0, count));
  }
  void FeedValues(std::size_t count) {
    conversion_.FeedValues(std::span(values_).first(count));
  }

  // A cell the table of ids does not give: an empty cell's character, or
  // what Resolve finds.
  std::int32_t EntryOfOther(std::uint32_t gid) const {
    if (gid == 0 && empty_code_) return *empty_code_;
    return Resolve(gid);
  }

  // A cell the table of ids does not give: a tile of a larger id, a
  // value-only tile, or one refused.
  std::int32_t Resolve(std::uint32_t gid) const {
    if (gid == 0) {
      Refuse(layer_.empty
                 ? "the cell is empty, which stands for the value " +
                       std::to_string(*layer_.empty) +
                       " (the layer's `empty`), and no character of the "
                       "table has that value."
                 : "the cell is empty, and the layer has no `empty` "
                   "property to say what that stands for.");
    }
    if (!own_gids_.Hold(gid)) {
      Refuse("a tile of tileset " + Quoted(map_.TilesetOf(gid)->name) +
             " is painted in layer " + Quoted(layer_.name) +
             ", which takes only tileset " + Quoted(layer_.name) + ".");
    }
    const std::uint32_t id = gid - own_gids_.first;
    const TiledTile* tile = own_->TileOf(gid);
    if (tile == nullptr) {
      Refuse("tileset " + Quoted(own_->name) + " has no tile " +
             std::to_string(id) + " (the cell's gid " + std::to_string(gid) +
             ").");
    }
    if (const std::optional<std::int32_t> entry = Taken(*tile)) return *entry;
    RefuseTile(*tile);
  }

  // A tile as the table of ids holds it; nothing where the import does not
  // take it.
  std::optional<std::int32_t> Taken(const TiledTile& tile) const {
    const std::optional<TakenTile> taken = TakenByImport(tile, table_);
    if (!taken) return std::nullopt;
    if (taken->code) return *taken->code;
    return kValueEntry + static_cast<std::uint16_t>(taken->value);
  }

  // Says why the import does not take the tile.
  [[noreturn]] void RefuseTile(const TiledTile& tile) const {
    const std::string what =
        "tile " + std::to_string(tile.id) + " of tileset " + Quoted(own_->name);
    if (tile.ValueOnly()) {
      Refuse(what + " has the `value` " + std::to_string(*tile.value) +
             " and no `character`; a hexagon's value is from -32768 to "
             "32767.");
    }
    if (tile.glyph.empty()) {
      Refuse(what + " has neither a `character` nor an int `value` property.");
    }
    const std::string character =
        " has the `character` \"" + ShownText(tile.glyph) + "\", which ";
    if (tile.code < 0) {
      Refuse(what + character +
             (OneCharacter(tile.glyph) ? "is not in code page 437."
                                       : "is not one character."));
    }
    Refuse(what + character + "has no value in the table's " +
           std::string(Traits(kind_).keyword) + " section.");
  }

  [[noreturn]] void Refuse(const std::string& what) const {
    RefuseTiled("Tiled map " + map_name_,
                ", layer " + layer_.name + ", " +
                    HexagonPlace(index_, static_cast<std::size_t>(map_.width)) +
                    ": " + what);
  }

  const std::string& map_name_;
  const TiledMap& map_;
  SegmentKind kind_;
  const TiledLayer& layer_;
  const TiledTileset* own_;
  TiledGids own_gids_;        // none where the map has no tileset of the layer
  std::uint32_t listed_ = 0;  // the ids of own_ that entries_ holds
  const TableValues& table_;
  MapConversion& conversion_;
  // The character each tile stands for by its id, for every id a palette's
  // tile has, in half the room of an entry, so that more of them stay at
  // hand; kOther for none, one the import does not take and a value-only
  // tile, which are looked up in the tileset, as a tile of a larger id.
  std::vector<std::uint16_t> entries_ =
      std::vector<std::uint16_t>(65536, kOther);
  std::optional<unsigned char> empty_code_;
  std::string characters_;
  std::vector<std::int16_t> values_;
  std::size_t index_ = 0;
};

// The cells of the segments read in one pass, each to its own.
class PassCells final : public TiledCellSink {
 public:
  bool Takes(SegmentKind layer) const override {
    return segments_[layer] != nullptr;
  }
  void Cells(SegmentKind layer, std::span<const std::uint32_t> gids) override {
    segments_[layer]->Cells(gids);
  }

  bool empty() const {
    return std::ranges::all_of(
        segments_, [](const auto& segment) { return segment == nullptr; });
  }
  void Take(SegmentKind kind, std::unique_ptr<SegmentCells> cells) {
    segments_[kind] = std::move(cells);
  }
  void Clear() { segments_ = {}; }

 private:
  PerSegment<std::unique_ptr<SegmentCells>> segments_;
};

}  // namespace

std::unique_ptr<MapSource> TiledMapSource::Of(std::string_view base) {
  return std::make_unique<TiledMapSource>(TiledNames(base).map);
}

bool TiledMapSource::Present() const {
  return KindOf(name_) != FileKind::kAbsent;
}

void TiledMapSource::RefuseNewerForm() const { RefuseNewerXmlForm(name_); }

void TiledMapSource::Opened() {
  const TilesetFiles tileset_files =
      [&](const std::string& source) -> std::optional<BlockSource> {
    const std::optional<std::string> name = TilesetFileName(name_, source);
    if (!name) return std::nullopt;
    // Else the lock below would take this run's own for another's.
    if (run_lock() != nullptr && run_lock()->Writes(*name)) {
      RefuseTiled("Tiled map " + name_, ": its tileset file " + source +
                                            " is a file this run writes.");
    }
    tileset_locks_.push_back(std::make_unique<RunLock>(
        std::vector<std::string>{*name}, std::vector<std::string>{}));
    return FileBlockSource(*name);
  };
  map_ = ReadTiledMap(name_, FileBlockSource(name_), tileset_files);
  if (map_.width != size().width || map_.height != size().height) {
    RefuseTiled("Tiled map " + name_,
                ": the map is " + SizeText(map_.width, map_.height) +
                    " hexagons; the mission's is " + SizeText(size()) + ".");
  }
}

void TiledMapSource::TellLeftAlone(Console& console) const {
  const std::vector<std::string> others = map_.OtherLayers();
  if (others.empty()) return;
  console.Write("Left alone in ");
  console.WriteName(name_);
  console.Write(others.size() == 1 ? ": the layer " : ": the layers ");
  for (std::size_t k = 0; k < others.size(); ++k) {
    if (k > 0) console.Write(", ");
    console.Write("'");
    console.WriteName(others[k]);
    console.Write("'");
  }
  console.Write(".");
  console.LineEnd();
}

void TiledMapSource::Read(const PerSegment<MapConversion*>& conversions) const {
  PassCells pass;
  std::size_t last_layer = 0;
  for (const SegmentKind kind : kSegmentKinds) {
    if (conversions[kind] == nullptr) continue;
    const std::size_t layer = map_.segment_layers[kind];
    // A segment whose layer comes before the last one's in the file waits
    // for the next pass, so that each segment ends before the next begins.
    if (!pass.empty() && layer < last_layer) {
      ReadTiledCells(name_, map_, FileBlockSource(name_), pass);
      pass.Clear();
    }
    pass.Take(kind, std::make_unique<SegmentCells>(
                        name_, map_, kind, table(kind), *conversions[kind]));
    last_layer = layer;
  }
  if (!pass.empty()) ReadTiledCells(name_, map_, FileBlockSource(name_), pass);
}

}  // namespace mapper
