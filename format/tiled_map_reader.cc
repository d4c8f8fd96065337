#include "format/tiled_map_reader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "base/stop.h"
#include "format/cp437.h"
#include "format/map_block.h"
#include "format/tiled_layer_data.h"

namespace mapper {
namespace {

// Deeper than any Tiled file, and shallow enough for the reader's recursion.
constexpr std::size_t kMaxDepth = 64;

// What a JSON object or array is in a Tiled file, as far as the reading
// cares; kOther for everything it leaves alone.
enum class Frame : std::uint8_t {
  kMap,
  kLayers,
  kLayer,
  kProperties,
  kProperty,
  kData,
  kTilesets,
  kTileset,
  kTiles,
  kTile,
  kOther,
};

struct Level {
  Frame frame;
  std::string key;       // the member being read, in an object
  std::size_t item = 0;  // the layer's or tileset's index
};

// A scalar JSON value, as a Tiled field or property holds it.
struct Scalar {
  enum Kind { kInteger, kString, kBool, kOther };
  static Scalar Integer(std::int64_t integer) {
    return {kInteger, integer, {}, false};
  }

  Kind kind;
  std::int64_t integer;
  std::string_view text;
  bool boolean;
};

// One custom property as it is read: its members come in any order.
struct Property {
  std::string name;
  std::optional<std::int64_t> integer;
  std::optional<std::string> text;
};

enum class Pass { kMap, kCells, kTilesetFile };

std::string SegmentName(SegmentKind kind) {
  return std::string(Traits(kind).keyword);
}

bool EndsWithTsx(std::string_view source) {
  if (source.size() < 4) return false;
  std::string tail(source.substr(source.size() - 4));
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return tail == ".tsx";
}

// The character a tile's `character` property shows: one glyph of code page
// 437 (0, which shows as a blank too, is never one of a table's).
int GlyphCode(std::string_view glyph) {
  for (int code = 1; code < 256; ++code) {
    const Utf8Glyph& utf8 = kCp437Utf8[static_cast<std::size_t>(code)];
    if (glyph == std::string_view(utf8.bytes, utf8.size)) return code;
  }
  return -1;
}

class CellCollector;

// The SAX handler of RapidJSON's reader for the three passes over Tiled's
// files: the map, the map again for its cells, a tileset file.
class TiledHandler
    : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TiledHandler> {
 public:
  // The first pass fills `out`, the map itself; the second reads the map.
  TiledHandler(Pass pass, std::string place, JsonBlockStream& stream,
               const TiledMap& map, TiledMap* out)
      : pass_(pass),
        place_(std::move(place)),
        stream_(stream),
        map_(map),
        out_(out) {}

  void set_tileset_files(const TilesetFiles* files) { tileset_files_ = files; }
  void set_cells(TiledCellSink* cells) { cells_ = cells; }
  // The tileset a tileset file fills.
  void set_tileset(TiledTileset* tileset) { tileset_file_ = tileset; }

  bool StartObject() { return Start(false); }
  bool StartArray() { return Start(true); }
  bool EndObject(rapidjson::SizeType) { return End(); }
  bool EndArray(rapidjson::SizeType) { return End(); }
  bool Key(const char*, rapidjson::SizeType, bool);

  bool Uint(unsigned value);
  bool Int(int value) { return Value(Scalar::Integer(value)); }
  bool Int64(std::int64_t value) { return Value(Scalar::Integer(value)); }
  bool Uint64(std::uint64_t value) {
    if (value > std::numeric_limits<std::int64_t>::max()) return Other();
    return Value(Scalar::Integer(static_cast<std::int64_t>(value)));
  }
  bool Double(double) { return Other(); }
  bool Null() { return Other(); }
  bool Bool(bool value) { return Value({Scalar::kBool, 0, {}, value}); }
  bool String(const char*, rapidjson::SizeType, bool) {
    return Value({Scalar::kString, 0, stream_.text(), false});
  }

  [[noreturn]] void Refuse(const std::string& what) const {
    throw Refusal(place_ + what);
  }
  [[noreturn]] void RefuseNotAnObject() const;
  // ", line 3, column 12": where the reading is, for a refusal.
  std::string HereInText() const {
    const TextPlace where = stream_.PlaceOf(stream_.Tell());
    return ", line " + std::to_string(where.line) + ", column " +
           std::to_string(where.column);
  }
  const std::string& place() const { return place_; }
  bool cells_read(SegmentKind kind) const { return cells_read_[kind]; }
  bool empty_not_int(std::size_t layer) const {
    return std::find(empty_not_int_.begin(), empty_not_int_.end(), layer) !=
           empty_not_int_.end();
  }

 private:
  bool Start(bool array);
  bool End();
  bool Value(const Scalar& value);
  bool Other() { return Value({Scalar::kOther, 0, {}, false}); }
  Frame Inner(bool array) const;
  void MapValue(const std::string& key, const Scalar& value);
  void LayerValue(TiledLayer& layer, const std::string& key,
                  const Scalar& value);
  void TilesetValue(TiledTileset& tileset, const std::string& key,
                    const Scalar& value);
  void PropertyEnd();
  void TilesetEnd(TiledTileset& tileset);
  void LayerDataStart(std::size_t layer, bool array);
  void NoDataString();
  void FinishCells();
  TiledTileset& CurrentTileset(const Level& level) {
    return pass_ == Pass::kTilesetFile ? *tileset_file_
                                       : out_->tilesets[level.item];
  }

  const Pass pass_;
  const std::string place_;
  JsonBlockStream& stream_;
  const TiledMap& map_;
  TiledMap* const out_;
  const TilesetFiles* tileset_files_ = nullptr;
  TiledTileset* tileset_file_ = nullptr;
  TiledCellSink* cells_ = nullptr;
  std::vector<Level> levels_;
  bool started_ = false;
  bool data_key_ = false;  // a layer's "data" is the next value
  Property property_;
  TiledTile tile_;
  std::size_t layers_seen_ = 0;
  // For the second pass: the layer whose cells are being read.
  std::unique_ptr<CellCollector> collector_;
  std::unique_ptr<Base64LayerData> base64_;
  PerSegment<bool> cells_read_;
  std::vector<std::size_t> empty_not_int_;  // layers
};

// Takes one segment layer's gids as its data gives them: clears the flip
// bits, checks each against the tilesets and the count against the map,
// and passes them on a block at a time.
class CellCollector final : public GidReceiver {
 public:
  CellCollector(const TiledHandler& handler, const TiledMap& map,
                SegmentKind kind, TiledCellSink& cells)
      : handler_(handler),
        map_(map),
        kind_(kind),
        cells_(cells),
        needed_(static_cast<std::size_t>(map.width * map.height)) {}

  void Gid(std::uint32_t gid) {
    block_[size_++] = gid;
    if (size_ == block_.size()) PassOn();
  }
  void Gids(std::span<const std::uint32_t> gids) override {
    for (const std::uint32_t gid : gids) Gid(gid);
  }
  SegmentKind kind() const { return kind_; }
  void Finish() {
    PassOn();
    if (given_ != needed_) WrongCount(given_);
  }

 private:
  void PassOn() {
    for (std::size_t k = 0; k < size_; ++k) {
      std::uint32_t& gid = block_[k];
      gid &= ~kTiledFlipBits;
      if (gid != 0 && !last_->Holds(gid)) Resolve(gid, given_ + k);
    }
    if (given_ + size_ > needed_) WrongCount(given_ + size_);
    cells_.Cells(kind_, std::span(block_).first(size_));
    given_ += size_;
    size_ = 0;
  }
  void Resolve(std::uint32_t gid, std::size_t index) {
    const TiledTileset* tileset = map_.TilesetOf(gid);
    if (tileset == nullptr) {
      handler_.Refuse(
          ", layer " + SegmentName(kind_) + ", " +
          HexagonPlace(index, static_cast<std::size_t>(map_.width)) +
          ": tile " + std::to_string(gid) + " is in no tileset of the map.");
    }
    last_ = tileset;
  }
  [[noreturn]] void WrongCount(std::size_t given) const {
    handler_.Refuse(", layer " + SegmentName(kind_) + ": it has " +
                    (given > needed_ ? "more than " + std::to_string(needed_)
                                     : std::to_string(given)) +
                    " cells; the map has " + std::to_string(map_.width) +
                    " x " + std::to_string(map_.height) + ".");
  }

  const TiledHandler& handler_;
  const TiledMap& map_;
  const SegmentKind kind_;
  TiledCellSink& cells_;
  const std::size_t needed_;
  // The tileset of the last cell looked up; none holds gid 0.
  const TiledTileset* last_ = &kNoTileset;
  std::array<std::uint32_t, 4096> block_;
  std::size_t size_ = 0;
  std::size_t given_ = 0;

  static const TiledTileset kNoTileset;
};

const TiledTileset CellCollector::kNoTileset = [] {
  TiledTileset none;
  none.tile_count = 0;
  return none;
}();

Frame TiledHandler::Inner(bool array) const {
  if (levels_.empty()) {
    if (array) return Frame::kOther;
    return pass_ == Pass::kTilesetFile ? Frame::kTileset : Frame::kMap;
  }
  const Level& outer = levels_.back();
  const std::string& key = outer.key;
  switch (outer.frame) {
    case Frame::kMap:
      if (array && key == "layers") return Frame::kLayers;
      if (array && key == "tilesets" && pass_ == Pass::kMap) {
        return Frame::kTilesets;
      }
      return Frame::kOther;
    case Frame::kLayers:
      return array ? Frame::kOther : Frame::kLayer;
    case Frame::kLayer:
      if (array && key == "layers") return Frame::kLayers;
      if (array && key == "properties" && pass_ == Pass::kMap) {
        return Frame::kProperties;
      }
      return array && key == "data" ? Frame::kData : Frame::kOther;
    case Frame::kProperties:
      return array ? Frame::kOther : Frame::kProperty;
    case Frame::kTilesets:
      return array ? Frame::kOther : Frame::kTileset;
    case Frame::kTileset:
      return array && key == "tiles" ? Frame::kTiles : Frame::kOther;
    case Frame::kTiles:
      return array ? Frame::kOther : Frame::kTile;
    case Frame::kTile:
      return array && key == "properties" ? Frame::kProperties : Frame::kOther;
    default:
      return Frame::kOther;
  }
}

void TiledHandler::RefuseNotAnObject() const {
  Refuse(" is not a Tiled " +
         std::string(pass_ == Pass::kTilesetFile ? "tileset" : "map") +
         ": its JSON is not an object.");
}

bool TiledHandler::Start(bool array) {
  if (!started_ && array) RefuseNotAnObject();
  started_ = true;
  if (levels_.size() == kMaxDepth) {
    Refuse(": its JSON nests deeper than " + std::to_string(kMaxDepth) +
           " levels.");
  }
  const Frame frame = Inner(array);
  if (data_key_) NoDataString();
  Level level{frame, {}};
  if (frame == Frame::kLayer) {
    level.item = layers_seen_++;
    if (pass_ == Pass::kMap) out_->layers.emplace_back();
  } else if (frame == Frame::kTileset && pass_ == Pass::kMap) {
    level.item = out_->tilesets.size();
    out_->tilesets.emplace_back();
  } else if (frame == Frame::kTile) {
    tile_ = TiledTile();
  } else if (frame == Frame::kProperty) {
    property_ = Property();
  }
  levels_.push_back(std::move(level));
  if (frame == Frame::kData) {
    LayerDataStart(levels_[levels_.size() - 2].item, true);
  }
  return true;
}

bool TiledHandler::End() {
  const Level level = std::move(levels_.back());
  levels_.pop_back();
  switch (level.frame) {
    case Frame::kData:
      if (collector_) FinishCells();
      break;
    case Frame::kProperty:
      PropertyEnd();
      break;
    case Frame::kTile: {
      TiledTileset& tileset = CurrentTileset(levels_[levels_.size() - 2]);
      tileset.tiles.push_back(std::move(tile_));
      break;
    }
    case Frame::kTileset:
      TilesetEnd(CurrentTileset(level));
      break;
    default:
      break;
  }
  return true;
}

bool TiledHandler::Key(const char*, rapidjson::SizeType, bool) {
  Level& level = levels_.back();
  level.key = stream_.text();
  data_key_ = level.frame == Frame::kLayer && level.key == "data";
  // A string of data goes by the stream, not through text().
  if (data_key_) LayerDataStart(level.item, false);
  return true;
}

bool TiledHandler::Uint(unsigned value) {
  // The cells of a layer whose data is an array: most of a map's numbers.
  if (collector_ && levels_.back().frame == Frame::kData) {
    collector_->Gid(value);
    return true;
  }
  return Value(Scalar::Integer(value));
}

void TiledHandler::FinishCells() {
  collector_->Finish();
  cells_read_[collector_->kind()] = true;
  collector_.reset();
}

// The value of a layer's "data" turned out not to be a string.
void TiledHandler::NoDataString() {
  data_key_ = false;
  stream_.CancelDiversion();
  base64_.reset();
  collector_.reset();
}

// A layer's data starts: a JSON array (after its '[') or, at its key, maybe
// a base64 string. Only the second pass reads it, and only a segment
// layer's that the sink takes; else an array is skipped and a string
// dropped.
void TiledHandler::LayerDataStart(std::size_t layer, bool array) {
  std::optional<SegmentKind> kind;
  if (pass_ == Pass::kCells && layer < map_.layers.size() &&
      map_.layers[layer].base64 != array) {
    for (const SegmentKind segment : kSegmentKinds) {
      if (map_.segment_layers[segment] == layer && cells_->Takes(segment)) {
        kind = segment;
      }
    }
  }
  if (!kind) {
    if (array) {
      stream_.SkipNumberArray();
    } else {
      stream_.DivertNextString(nullptr);
    }
    return;
  }
  collector_ = std::make_unique<CellCollector>(*this, map_, *kind, *cells_);
  if (array) return;
  const TiledLayer& tiled = map_.layers[layer];
  base64_ = std::make_unique<Base64LayerData>(
      place_ + ", layer " + SegmentName(*kind), !tiled.compression.empty(),
      *collector_);
  stream_.DivertNextString(base64_.get());
}

bool TiledHandler::Value(const Scalar& value) {
  if (levels_.empty()) RefuseNotAnObject();
  Level& level = levels_.back();
  if (data_key_) {
    data_key_ = false;
    if (value.kind == Scalar::kString) {
      if (base64_) {
        base64_->Finish();
        base64_.reset();
        FinishCells();
      } else if (pass_ == Pass::kMap) {
        out_->layers[level.item].base64 = true;
      }
      return true;
    }
    NoDataString();
  }
  switch (level.frame) {
    case Frame::kMap:
      MapValue(level.key, value);
      break;
    case Frame::kLayer:
      if (pass_ == Pass::kMap) {
        LayerValue(out_->layers[level.item], level.key, value);
      }
      break;
    case Frame::kTileset:
      TilesetValue(CurrentTileset(level), level.key, value);
      break;
    case Frame::kTile:
      if (level.key == "id" && value.kind == Scalar::kInteger) {
        if (value.integer < 0 ||
            value.integer > std::numeric_limits<std::uint32_t>::max()) {
          Refuse(HereInText() + ": the tile id " +
                 std::to_string(value.integer) + " is out of range.");
        }
        tile_.id = static_cast<std::uint32_t>(value.integer);
      }
      break;
    case Frame::kProperty:
      if (level.key == "name" && value.kind == Scalar::kString) {
        property_.name = value.text;
      } else if (level.key == "value" && value.kind == Scalar::kInteger) {
        property_.integer = value.integer;
      } else if (level.key == "value" && value.kind == Scalar::kString) {
        property_.text = std::string(value.text);
      }
      break;
    case Frame::kData:
      if (collector_) {
        Refuse(HereInText() +
               ": the layer data holds something other than a tile.");
      }
      break;
    default:
      break;
  }
  return true;
}

void TiledHandler::MapValue(const std::string& key, const Scalar& value) {
  if (pass_ != Pass::kMap) return;
  if (value.kind == Scalar::kInteger) {
    if (key == "width") out_->width = value.integer;
    if (key == "height") out_->height = value.integer;
  } else if (value.kind == Scalar::kString) {
    if (key == "orientation") out_->orientation = value.text;
    if (key == "staggeraxis") out_->stagger_axis = value.text;
    if (key == "staggerindex") out_->stagger_index = value.text;
  } else if (key == "infinite" && value.kind == Scalar::kBool &&
             value.boolean) {
    Refuse(
        " is an infinite map; make it a map of fixed size (Map "
        "Properties, Infinite) and save it again.");
  }
}

void TiledHandler::LayerValue(TiledLayer& layer, const std::string& key,
                              const Scalar& value) {
  if (value.kind != Scalar::kString) return;
  if (key == "name") layer.name = value.text;
  if (key == "type") layer.type = value.text;
  if (key == "compression") layer.compression = value.text;
}

void TiledHandler::TilesetValue(TiledTileset& tileset, const std::string& key,
                                const Scalar& value) {
  if (value.kind == Scalar::kString) {
    if (key == "name") tileset.name = value.text;
    if (key == "source") tileset.source = value.text;
  } else if (value.kind == Scalar::kInteger && value.integer >= 0 &&
             value.integer <= std::numeric_limits<std::uint32_t>::max()) {
    if (key == "firstgid") {
      tileset.first_gid = static_cast<std::uint32_t>(value.integer);
    }
    if (key == "tilecount") {
      tileset.tile_count = static_cast<std::uint32_t>(value.integer);
    }
  }
}

void TiledHandler::PropertyEnd() {
  const Level& owner = levels_[levels_.size() - 2];
  if (owner.frame == Frame::kLayer) {
    if (property_.name != "empty") return;
    // Refused once the layer turns out to be a segment's.
    if (!property_.integer) empty_not_int_.push_back(owner.item);
    out_->layers[owner.item].empty = property_.integer;
  } else if (owner.frame == Frame::kTile) {
    if (property_.name == "value") tile_.value = property_.integer;
    if (property_.name == "character" && property_.text) {
      tile_.glyph = *property_.text;
      tile_.code = GlyphCode(tile_.glyph);
    }
    if (property_.name == "comment" && property_.text) {
      tile_.comment = *property_.text;
    }
  }
}

// Reads a whole JSON file with the handler; refuses what is not JSON.
void ParseJson(TiledHandler& handler, JsonBlockStream& stream) {
  rapidjson::Reader reader;
  const rapidjson::ParseResult result =
      reader.Parse<rapidjson::kParseInsituFlag>(stream, handler);
  if (!result) {
    const TextPlace where = stream.PlaceOf(result.Offset());
    const std::string at = " line " + std::to_string(where.line) + ", column " +
                           std::to_string(where.column);
    if (result.Offset() == stream.Tell() && stream.AtEnd()) {
      handler.Refuse(" is cut short at" + at + ".");
    }
    handler.Refuse(" is not JSON at" + at + ": " +
                   rapidjson::GetParseError_En(result.Code()));
  }
}

void TiledHandler::TilesetEnd(TiledTileset& tileset) {
  std::sort(tileset.tiles.begin(), tileset.tiles.end(),
            [](const TiledTile& a, const TiledTile& b) { return a.id < b.id; });
  if (pass_ != Pass::kMap || tileset.source.empty()) return;
  const std::string source = tileset.source;
  const std::optional<std::string> bytes =
      *tileset_files_ ? (*tileset_files_)(source) : std::nullopt;
  if (!bytes) {
    Refuse(": its tileset file " + source + " is missing.");
  }
  if (EndsWithTsx(source) || bytes->starts_with("<")) {
    Refuse(": its tileset file " + source +
           " is XML; open it in Tiled and save it as a JSON tileset "
           "(.tsj).");
  }
  bool given = false;
  JsonBlockStream stream([&]() -> std::string_view {
    if (given) return {};
    given = true;
    return *bytes;
  });
  const TiledMap none;
  TiledHandler file(Pass::kTilesetFile,
                    "Tileset file " + source + " of " + place_, stream, none,
                    nullptr);
  const std::uint32_t first_gid = tileset.first_gid;
  tileset.source.clear();
  file.set_tileset(&tileset);
  ParseJson(file, stream);
  tileset.first_gid = first_gid;
  tileset.source = source;
}

}  // namespace

TiledMap ReadTiledMap(const std::string& map_name, BlockSource blocks,
                      const TilesetFiles& tileset_files) {
  TiledMap map;
  JsonBlockStream stream(std::move(blocks));
  TiledHandler handler(Pass::kMap, "Tiled map " + map_name, stream, map, &map);
  handler.set_tileset_files(&tileset_files);
  ParseJson(handler, stream);
  std::sort(map.tilesets.begin(), map.tilesets.end(),
            [](const TiledTileset& a, const TiledTileset& b) {
              return a.first_gid < b.first_gid;
            });
  for (std::size_t k = 0; k < map.tilesets.size(); ++k) {
    TiledTileset& tileset = map.tilesets[k];
    if (!tileset.tile_count && k + 1 < map.tilesets.size()) {
      tileset.tile_count = map.tilesets[k + 1].first_gid - tileset.first_gid;
    }
    if (tileset.first_gid == 0) {
      handler.Refuse(": tileset " + tileset.name + " has no firstgid.");
    }
    for (std::size_t j = 0; j < k; ++j) {
      if (map.tilesets[j].name == tileset.name) {
        handler.Refuse(": two tilesets are named " + tileset.name + ".");
      }
    }
  }
  // Far beyond any mission, and a count of cells that cannot overflow.
  constexpr std::int64_t kMaxSide = std::int64_t{1} << 24;
  if (map.width <= 0 || map.height <= 0 || map.width > kMaxSide ||
      map.height > kMaxSide) {
    handler.Refuse(": its width and height are not those of a map (" +
                   std::to_string(map.width) + " x " +
                   std::to_string(map.height) + ").");
  }
  for (const SegmentKind kind : kSegmentKinds) {
    const std::string name = SegmentName(kind);
    std::optional<std::size_t> found;
    for (std::size_t k = 0; k < map.layers.size(); ++k) {
      if (map.layers[k].name != name) continue;
      if (found) handler.Refuse(": two layers are named " + name + ".");
      found = k;
    }
    if (!found) handler.Refuse(" has no layer " + name + ".");
    const TiledLayer& layer = map.layers[*found];
    if (layer.type != "tilelayer") {
      handler.Refuse(", layer " + name + ": it is not a tile layer.");
    }
    if (!layer.compression.empty() && layer.compression != "zlib" &&
        layer.compression != "gzip") {
      handler.Refuse(", layer " + name + ": its data is compressed with " +
                     layer.compression +
                     ", which is not read; choose zlib, gzip or no "
                     "compression for the layer format in Map Properties.");
    }
    if (handler.empty_not_int(*found)) {
      handler.Refuse(", layer " + name +
                     ": its property \"empty\" is not an int.");
    }
    map.segment_layers[kind] = *found;
  }
  return map;
}

void ReadTiledCells(const std::string& map_name, const TiledMap& map,
                    BlockSource blocks, TiledCellSink& cells) {
  JsonBlockStream stream(std::move(blocks));
  TiledHandler handler(Pass::kCells, "Tiled map " + map_name, stream, map,
                       nullptr);
  handler.set_cells(&cells);
  ParseJson(handler, stream);
  for (const SegmentKind kind : kSegmentKinds) {
    if (cells.Takes(kind) && !handler.cells_read(kind)) {
      handler.Refuse(", layer " + SegmentName(kind) + ": it has no data.");
    }
  }
}

}  // namespace mapper
