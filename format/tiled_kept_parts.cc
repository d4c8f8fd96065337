/*
 * Collects from a map's text what the export does not write itself: members, layers, custom
 * properties and tilesets, each as JSON text. ReadTiledKeptParts runs RapidJSON's reader, whose
 * events reach Keeper. Begin places each value by the level around it and starts a copy, goes on
 * with one or skips; the event is passed to writer_ while Forwarding holds; End and Ended find
 * where the copied value stops, and Close files it in parts_. One copy is open at a time, so its
 * target, key and buffer are single fields that Open resets.
 */
#include "format/tiled_kept_parts.h"

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "format/json_block_stream.h"
#include "format/tiled_cells_record.h"
#include "format/tiled_json_walk.h"

namespace mapper {
namespace {

// The map's members that the export writes itself.
const std::set<std::string, std::less<>> kMapMembersWritten = {
    "compressionlevel",
    "height",
    "hexsidelength",
    "infinite",
    "nextlayerid",
    "nextobjectid",
    "orientation",
    "renderorder",
    "staggeraxis",
    "staggerindex",
    "tileheight",
    "tilewidth",
    "type",
    "version",
    "width"};
// A segment layer's members that the export writes itself.
const std::set<std::string, std::less<>> kLayerMembersWritten = {
    "chunks", "compression", "data", "encoding", "height", "id", "name",
    "startx", "starty",      "type", "width",    "x",      "y"};

enum class Frame : std::uint8_t {
  kMap,
  kLayers,
  kLayer,
  kSegmentLayer,
  kProperties,  // a segment layer's
  kTilesets,
  kOther,
};

struct Level {
  Frame frame;
  std::string key;
};

// Where a captured value goes.
enum class Target : std::uint8_t {
  kMapMember,
  kLayer,
  kSegmentMember,
  kSegmentProperty,
  kTileset,
};

// The SAX handler: copies the designer's values as JSON text, one value at
// a time, and passes over the rest.
class Keeper : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Keeper> {
 public:
  Keeper(const TiledMap& map, JsonBlockStream& stream,
         const PerSegment<std::string>& own_files)
      : map_(map), stream_(stream) {
    // These tilesets are left out of the kept ones: those named as a segment layer is, and those
    // whose source is among own_files. They are remembered by first gid, since an entry for an
    // external tileset gives no name in the map's text.
    for (const TiledTileset& tileset : map.tilesets) {
      const bool named = std::ranges::any_of(kSegmentKinds, [&](auto kind) {
        return tileset.name == map.SegmentLayer(kind).name;
      });
      const bool own_file =
          !tileset.source.empty() &&
          std::ranges::find(own_files, tileset.source) != own_files.end();
      if (named || own_file) segment_tilesets_.push_back(tileset.first_gid);
    }
  }

  bool StartObject() {
    if (Begin(Value::kObject)) writer_.StartObject();
    return true;
  }
  bool StartArray() {
    if (Begin(Value::kArray)) writer_.StartArray();
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    // Asked before End, which pops the level and may close the copy: the brace that ends a skipped
    // layer must not be written, the one that ends the copied value must.
    if (Forwarding()) writer_.EndObject();
    return End();
  }
  bool EndArray(rapidjson::SizeType) {
    if (Forwarding()) writer_.EndArray();
    return End();
  }
  bool Key(const char*, rapidjson::SizeType, bool) {
    Level& level = levels_.back();
    level.key = stream_.text();
    if (Forwarding()) {
      writer_.Key(level.key.data(),
                  static_cast<rapidjson::SizeType>(level.key.size()), true);
    }
    if (level.frame == Frame::kSegmentLayer && level.key == "data") {
      stream_.DivertNextString(nullptr);
    }
    return true;
  }
  bool String(const char*, rapidjson::SizeType, bool) {
    const bool forwarded = Begin(Value::kString);
    const std::string_view text = stream_.text();
    Member(text);
    if (forwarded) {
      writer_.String(text.data(), static_cast<rapidjson::SizeType>(text.size()),
                     true);
    }
    return Ended();
  }
  bool Null() {
    return Scalar([&] { writer_.Null(); });
  }
  bool Bool(bool value) {
    return Scalar([&] { writer_.Bool(value); });
  }
  bool Int(int value) {
    return Integer(value, [&] { writer_.Int(value); });
  }
  bool Uint(unsigned value) {
    return Integer(value, [&] { writer_.Uint(value); });
  }
  bool Int64(std::int64_t value) {
    return Integer(value, [&] { writer_.Int64(value); });
  }
  bool Uint64(std::uint64_t value) {
    return Scalar([&] { writer_.Uint64(value); });
  }
  bool Double(double value) {
    return Scalar([&] { writer_.Double(value); });
  }

  TiledKeptParts Parts() &&;

 private:
  enum class Value : std::uint8_t { kObject, kArray, kString, kOther };

  bool Forwarding() const { return capturing_ && skip_depth_ == 0; }
  template <typename Write>
  bool Scalar(Write write) {
    if (Begin(Value::kOther)) write();
    return Ended();
  }
  template <typename Write>
  bool Integer(std::int64_t value, Write write) {
    const bool forwarded = Begin(Value::kOther);
    Member(value);
    if (forwarded) write();
    return Ended();
  }

  bool Begin(Value value);
  void Member(std::string_view text);
  void Member(std::int64_t integer);
  bool Ended();
  bool End();
  Frame Inner(const Level& outer, bool array) const;
  bool IsSegmentLayer(std::size_t layer);
  std::optional<Target> TargetOf(const Level& outer, Frame frame) const;
  void Open(Target target, const std::string& key);
  void Close();

  const TiledMap& map_;
  JsonBlockStream& stream_;
  std::vector<std::uint32_t> segment_tilesets_;  // their first gids
  TiledKeptParts parts_;
  std::vector<Level> levels_;
  std::size_t layers_seen_ = 0;
  std::size_t segments_seen_ = 0;
  SegmentKind segment_ = SegmentKind::kTerrain;
  std::size_t skip_depth_ = 0;  // the level skipped, if any

  // The value being copied, and what its direct members say.
  bool capturing_ = false;
  std::size_t capture_depth_ = 0;  // its level; 0 for a scalar
  Target target_ = Target::kLayer;
  std::string key_;
  std::size_t slot_ = 0;
  std::string name_;
  std::string value_;
  std::int64_t first_gid_ = 0;
  rapidjson::StringBuffer buffer_;
  rapidjson::Writer<rapidjson::StringBuffer> writer_{buffer_};
};

// Places a value that starts among the levels, and tells whether to write it to the copy. A
// container gets a level on every path, even when skipped, since End pops one for each.
bool Keeper::Begin(Value value) {
  const bool container = value == Value::kObject || value == Value::kArray;
  if (levels_.empty()) {
    levels_.push_back({Frame::kMap, {}});
    return false;
  }
  const Level& outer = levels_.back();
  // A segment layer's data, which is the mission's to give, read no further.
  if (outer.frame == Frame::kSegmentLayer && outer.key == "data") {
    // This comes before the skip test, as a segment layer in a group is itself the skipped level.
    // A diversion left standing would take the next string elsewhere.
    if (value != Value::kString) stream_.CancelDiversion();
    if (value == Value::kArray) stream_.SkipNumberArray();
  }
  if (skip_depth_ != 0) {
    if (container) levels_.push_back({Frame::kOther, {}});
    return false;
  }
  const Frame frame =
      container ? Inner(outer, value == Value::kArray) : Frame::kOther;
  // Layers are numbered as they begin, a group before the layers in it, and the numbers must agree
  // with map_.segment_layers: a group that is layer 0 and holds two layers makes these 1 and 2.
  if (frame == Frame::kLayer && IsSegmentLayer(layers_seen_++)) {
    ++segments_seen_;
    levels_.push_back({Frame::kSegmentLayer, {}});
    // Inside a group being copied, nothing of this layer is written. It is an array element, with
    // no key already sent, so the copy stays valid JSON.
    if (capturing_) skip_depth_ = levels_.size();
    return false;
  }
  bool opened = false;
  if (!capturing_) {
    if (const std::optional<Target> target = TargetOf(outer, frame)) {
      Open(*target, outer.key);
      opened = true;
    } else if (frame == Frame::kOther) {
      if (container) {
        levels_.push_back({Frame::kOther, {}});
        // Set after the push, so that the level itself is the skipped one: pushed as level 3, it
        // is cleared when End leaves 2.
        skip_depth_ = levels_.size();
      }
      return false;
    }
  }
  if (container) {
    levels_.push_back({frame, {}});
    // For a scalar the depth stays 0 and Ended closes the copy at once; a container's copy is
    // closed by End when its level goes.
    if (opened) capture_depth_ = levels_.size();
  }
  return capturing_;
}

// What the reading wants of a scalar: a segment layer's id, the map's next
// ids, and the name, value or first gid of an object being copied.
void Keeper::Member(std::string_view text) {
  // Direct members only: in a property whose value is an object, a "name" inside that object must
  // not pass for the property's own.
  if (capturing_ && skip_depth_ == 0 && capture_depth_ == levels_.size()) {
    const std::string& key = levels_.back().key;
    if (key == "name") name_ = text;
    if (key == "value") value_ = text;
  }
}

void Keeper::Member(std::int64_t integer) {
  if (levels_.empty()) return;
  const Level& level = levels_.back();
  // A segment layer in a group is skipped but for its id.
  if (level.frame == Frame::kSegmentLayer && level.key == "id") {
    parts_.segments[segment_].id = integer;
  }
  if (skip_depth_ != 0) return;
  if (level.frame == Frame::kMap && level.key == "nextlayerid") {
    parts_.next_layer_id = integer;
  } else if (level.frame == Frame::kMap && level.key == "nextobjectid") {
    parts_.next_object_id = integer;
  } else if (capturing_ && capture_depth_ == levels_.size() &&
             level.key == "firstgid") {
    first_gid_ = integer;
  }
}

bool Keeper::Ended() {
  if (capturing_ && capture_depth_ == 0) Close();
  return true;
}

bool Keeper::End() {
  levels_.pop_back();
  // The end of a segment layer in a group lifts the skip but not the copy, whose level is further
  // out, so the group's next layers are written again.
  if (skip_depth_ > levels_.size()) skip_depth_ = 0;
  if (capturing_ && capture_depth_ > levels_.size()) Close();
  return true;
}

Frame Keeper::Inner(const Level& outer, bool array) const {
  const bool layer =
      outer.frame == Frame::kLayer || outer.frame == Frame::kSegmentLayer;
  // The "layers" of a copied group counts too, so that the layers in it are numbered and a segment
  // layer there is found.
  if (array && (outer.frame == Frame::kMap || layer) && outer.key == "layers") {
    return Frame::kLayers;
  }
  if (!array && outer.frame == Frame::kLayers) return Frame::kLayer;
  if (array && outer.frame == Frame::kMap && outer.key == "tilesets") {
    return Frame::kTilesets;
  }
  if (array && outer.frame == Frame::kSegmentLayer &&
      outer.key == "properties") {
    return Frame::kProperties;
  }
  return Frame::kOther;
}

bool Keeper::IsSegmentLayer(std::size_t layer) {
  for (const SegmentKind kind : kSegmentKinds) {
    if (map_.segment_layers[kind] == layer) {
      segment_ = kind;
      return true;
    }
  }
  return false;
}

// Names what is to be copied whole, if anything. Without a target, Begin goes into a container of
// a known frame and skips any other value; so the map's own properties are copied as one member, a
// segment layer's one by one.
std::optional<Target> Keeper::TargetOf(const Level& outer, Frame frame) const {
  switch (outer.frame) {
    case Frame::kMap:
      if (frame == Frame::kLayers || frame == Frame::kTilesets ||
          kMapMembersWritten.contains(outer.key)) {
        return std::nullopt;
      }
      return Target::kMapMember;
    case Frame::kLayers:
      return Target::kLayer;
    case Frame::kSegmentLayer:
      if (frame == Frame::kProperties ||
          kLayerMembersWritten.contains(outer.key)) {
        return std::nullopt;
      }
      return Target::kSegmentMember;
    case Frame::kProperties:
      return Target::kSegmentProperty;
    case Frame::kTilesets:
      return Target::kTileset;
    default:
      return std::nullopt;
  }
}

void Keeper::Open(Target target, const std::string& key) {
  capturing_ = true;
  capture_depth_ = 0;
  target_ = target;
  key_ = key;
  // Taken as the copy opens, so a layer is filed by the segment layers begun before it: of A, a
  // segment layer and B, A gets slot 0 and B slot 1. A group keeps its slot although segment
  // layers inside it raise the count.
  slot_ = segments_seen_;
  name_.clear();
  value_.clear();
  first_gid_ = 0;
  buffer_.Clear();
  // RapidJSON's writer takes one root value, so it must be reset for the next copy.
  writer_.Reset(buffer_);
}

void Keeper::Close() {
  capturing_ = false;
  std::string json(buffer_.GetString(), buffer_.GetSize());
  TiledKeptSegment& segment = parts_.segments[segment_];
  switch (target_) {
    case Target::kMapMember:
      parts_.map_members.push_back({key_, std::move(json)});
      break;
    case Target::kLayer:
      parts_.layers[slot_].push_back(std::move(json));
      break;
    case Target::kSegmentMember:
      segment.members.push_back({key_, std::move(json)});
      break;
    case Target::kSegmentProperty:
      if (name_ == kCellsRecordProperty) {
        segment.record = value_;
      } else if (name_ != "empty") {
        segment.properties.push_back(std::move(json));
      }
      break;
    case Target::kTileset: {
      const auto first = static_cast<std::uint32_t>(first_gid_);
      if (std::ranges::find(segment_tilesets_, first) !=
          segment_tilesets_.end()) {
        break;
      }
      const TiledTileset* tileset = map_.TilesetOf(first);
      // A collection's ids may go beyond its count of tiles.
      std::uint32_t end = first + 1;
      if (tileset != nullptr) {
        end = std::max(end, first + tileset->tile_count.value_or(0));
        if (!tileset->tiles.empty()) {
          end = std::max(end, first + tileset->tiles.back().id + 1);
        }
      }
      parts_.tilesets.push_back({first, end, std::move(json)});
      break;
    }
  }
}

TiledKeptParts Keeper::Parts() && {
  const auto by_key = [](const TiledKeptMember& a, const TiledKeptMember& b) {
    return a.key < b.key;
  };
  // Members end up by key and tilesets by first gid, whatever their order in the file; layers and
  // a segment layer's properties keep the file's order.
  std::ranges::sort(parts_.map_members, by_key);
  for (const SegmentKind kind : kSegmentKinds) {
    std::ranges::sort(parts_.segments[kind].members, by_key);
  }
  std::ranges::sort(parts_.tilesets, {}, &TiledKeptTileset::first_gid);
  return std::move(parts_);
}

}  // namespace

// The map must come from the same text, since layers are found by their index and tilesets by
// their first gid. Parts moves the collected parts out, so the keeper is spent after it.
TiledKeptParts ReadTiledKeptParts(const std::string& map_name,
                                  const TiledMap& map, BlockSource blocks,
                                  const PerSegment<std::string>& own_files) {
  JsonBlockStream stream(std::move(blocks));
  Keeper keeper(map, stream, own_files);
  // Full precision keeps a copied double from changing between reading and writing.
  rapidjson::Reader reader;
  // The map was read once already: what is no JSON was refused then.
  if (!reader.Parse<rapidjson::kParseInsituFlag |
                    rapidjson::kParseFullPrecisionFlag>(stream, keeper)) {
    RefuseTiled("Tiled map " + map_name, " changed while it was read.");
  }
  return std::move(keeper).Parts();
}

}  // namespace mapper
