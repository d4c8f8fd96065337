#include "format/tiled_map_writer.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "format/cp437.h"

namespace mapper {

class TiledMapWriter::Json {
 public:
  // RapidJSON's output stream on a byte sink, in pieces of 64 KB.
  class SinkStream {
   public:
    using Ch = char;

    explicit SinkStream(ByteSink& out) : out_(out) { buffer_.reserve(kSize); }
    void Put(Ch c) {
      buffer_.push_back(c);
      if (buffer_.size() == kSize) Flush();
    }
    void Write(std::string_view bytes) {
      buffer_ += bytes;
      if (buffer_.size() >= kSize) Flush();
    }
    void Flush() {
      out_.Write(buffer_);
      buffer_.clear();
    }

   private:
    static constexpr std::size_t kSize = 65536;
    ByteSink& out_;
    std::string buffer_;
  };

  explicit Json(ByteSink& out) : stream(out), writer(stream) {
    writer.SetIndent(' ', 1);
  }

  void Key(std::string_view key) {
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
  }
  void String(std::string_view text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
  }
  void Member(std::string_view key, std::string_view text) {
    Key(key);
    String(text);
  }
  void Member(std::string_view key, std::int64_t number) {
    Key(key);
    writer.Int64(number);
  }
  // A custom property as Tiled writes it.
  void Property(std::string_view name, std::string_view type) {
    writer.StartObject();
    Member("name", name);
    Member("type", type);
    Key("value");
  }
  void IntProperty(std::string_view name, std::int64_t value) {
    Property(name, "int");
    writer.Int64(value);
    writer.EndObject();
  }
  void StringProperty(std::string_view name, std::string_view value) {
    Property(name, "string");
    String(value);
    writer.EndObject();
  }

  // A value kept as JSON text, laid out as the rest.
  void Kept(const std::string& json) {
    rapidjson::Reader reader;
    rapidjson::StringStream in(json.c_str());
    reader.Parse<rapidjson::kParseFullPrecisionFlag>(in, writer);
  }
  // Before the member `key` of the export's own: the kept members whose
  // keys come first, in the order Tiled writes keys; whether one was `key`
  // itself, which then stands in place of the export's.
  bool KeptBefore(std::span<const TiledKeptMember>& kept,
                  std::string_view key) {
    while (!kept.empty() && kept.front().key <= key) {
      const bool same = kept.front().key == key;
      Key(kept.front().key);
      Kept(kept.front().json);
      kept = kept.subspan(1);
      if (same) return true;
    }
    return false;
  }
  void KeptRest(std::span<const TiledKeptMember> kept) {
    for (const TiledKeptMember& member : kept) {
      Key(member.key);
      Kept(member.json);
    }
  }

  SinkStream stream;
  rapidjson::PrettyWriter<SinkStream> writer;
};

namespace {

// The first gid of the segments' tilesets: 1, unless a designer's tileset
// begins before they would end; then after the designer's.
std::uint32_t SegmentsFirstGid(const TiledMapLayout& layout) {
  std::uint32_t tiles = 0;
  for (const SegmentKind kind : kSegmentKinds) {
    tiles += static_cast<std::uint32_t>(layout.tiles[kind].size());
  }
  const std::vector<TiledKeptTileset>& kept = layout.kept.tilesets;
  if (kept.empty() || kept.front().first_gid > tiles) return 1;
  std::uint32_t end = 1;
  for (const TiledKeptTileset& tileset : kept) {
    end = std::max(end, tileset.end_gid);
  }
  return end;
}

}  // namespace

TiledMapWriter::TiledMapWriter(const TiledMapLayout& layout, ByteSink& out)
    : layout_(layout), json_(std::make_unique<Json>(out)) {
  // The tilesets' gids follow one another, in segment order.
  first_gid_ = SegmentsFirstGid(layout);
  std::uint32_t gid = first_gid_;
  for (const SegmentKind kind : kSegmentKinds) {
    for (const TiledTileEntry& tile : layout.tiles[kind]) {
      const bool empty = layout.empty[kind] == tile.value;
      CellText& cell = cell_texts_[kind][tile.code];
      cell.bytes[0] = ',';
      const char* end =
          std::to_chars(cell.bytes + 1, cell.bytes + sizeof cell.bytes,
                        empty ? 0 : gid)
              .ptr;
      gids_[kind][tile.code] = empty ? 0 : gid;
      cell.size = static_cast<std::uint8_t>(end - cell.bytes);
      ++gid;
    }
  }
  row_text_.resize(static_cast<std::size_t>(layout.size.width) *
                       sizeof(CellText) +
                   sizeof(CellText));
  // The keys in the order Tiled writes them, so that a map Tiled saves
  // again differs from this one in what the designer changed.
  Json& json = *json_;
  auto& writer = json.writer;
  std::span<const TiledKeptMember> kept = layout.kept.map_members;
  writer.StartObject();
  json.KeptBefore(kept, "compressionlevel");
  json.Member("compressionlevel", -1);
  json.KeptBefore(kept, "height");
  json.Member("height", layout.size.height);
  json.KeptBefore(kept, "hexsidelength");
  json.Member("hexsidelength", layout.hex_side);
  json.KeptBefore(kept, "infinite");
  json.Key("infinite");
  writer.Bool(false);
  json.KeptBefore(kept, "layers");
  json.Key("layers");
  writer.StartArray();
  // The layers come next, the keys after them in Finish.
  KeptLayers(0);
  StartLayer();
  // A map without hexagons has its layers without cells at once.
  while (layout.size.Hexagons() == 0 && layer_ < kSegmentKinds.size()) {
    EndLayer();
  }
}

TiledMapWriter::~TiledMapWriter() = default;

void TiledMapWriter::KeptLayers(std::size_t slot) {
  for (const std::string& layer : layout_.kept.layers[slot]) json_->Kept(layer);
}

void TiledMapWriter::StartLayer() {
  Json& json = *json_;
  json.writer.StartObject();
  json.Key("data");
  json.writer.StartArray();
  column_ = row_ = 0;
}

void TiledMapWriter::Cells(std::string_view codes) {
  const auto width = static_cast<std::size_t>(layout_.size.width);
  while (!codes.empty()) {
    if (layer_ == kSegmentKinds.size()) {
      throw std::invalid_argument("more cells than the map has");
    }
    const auto& texts = cell_texts_[kSegmentKinds[layer_]];
    const std::size_t taken = std::min(codes.size(), width - column_);
    char* out = row_text_.data() + row_size_;
    for (const char code : codes.substr(0, taken)) {
      const CellText& text = texts[static_cast<unsigned char>(code)];
      if (text.size == 0) {
        throw std::invalid_argument("a character without a tile in the layer");
      }
      std::memcpy(out, &text, sizeof text);
      out += text.size;
      record_.Add(
          gids_[kSegmentKinds[layer_]][static_cast<unsigned char>(code)]);
    }
    row_size_ = static_cast<std::size_t>(out - row_text_.data());
    codes.remove_prefix(taken);
    column_ += taken;
    if (column_ == width) WriteRow();
  }
}

// A row of numbers on a line of its own: its first through the JSON
// writer, which places it, the rest straight after it.
void TiledMapWriter::WriteRow() {
  const std::string_view row(row_text_.data(), row_size_);
  const std::size_t first = std::min(row.find(',', 1), row.size());
  json_->writer.RawValue(row.data() + 1, first - 1, rapidjson::kNumberType);
  json_->stream.Write(row.substr(first));
  row_size_ = 0;
  column_ = 0;
  if (++row_ == static_cast<std::size_t>(layout_.size.height)) EndLayer();
}

void TiledMapWriter::EndLayer() {
  Json& json = *json_;
  auto& writer = json.writer;
  const SegmentKind kind = kSegmentKinds[layer_];
  const TiledKeptSegment& kept_layer = layout_.kept.segments[kind];
  std::span<const TiledKeptMember> kept = kept_layer.members;
  writer.EndArray();
  json.KeptBefore(kept, "height");
  json.Member("height", layout_.size.height);
  json.KeptBefore(kept, "id");
  json.Member("id",
              kept_layer.id.value_or(static_cast<std::int64_t>(layer_ + 1)));
  json.KeptBefore(kept, "name");
  json.Member("name", Traits(kind).keyword);
  if (!json.KeptBefore(kept, "opacity")) json.Member("opacity", 1);
  json.KeptBefore(kept, "properties");
  json.Key("properties");
  writer.StartArray();
  if (layout_.empty[kind]) json.IntProperty("empty", *layout_.empty[kind]);
  json.StringProperty(kCellsRecordProperty, record_.Text());
  for (const std::string& property : kept_layer.properties) json.Kept(property);
  writer.EndArray();
  record_ = CellsRecord();
  json.KeptBefore(kept, "type");
  json.Member("type", "tilelayer");
  if (!json.KeptBefore(kept, "visible")) {
    json.Key("visible");
    writer.Bool(true);
  }
  json.KeptBefore(kept, "width");
  json.Member("width", layout_.size.width);
  json.KeptBefore(kept, "x");
  json.Member("x", 0);
  json.KeptBefore(kept, "y");
  json.Member("y", 0);
  json.KeptRest(kept);
  writer.EndObject();
  KeptLayers(++layer_);
  if (layer_ < kSegmentKinds.size()) StartLayer();
}

void TiledMapWriter::Finish() {
  Json& json = *json_;
  auto& writer = json.writer;
  const TiledKeptParts& kept_parts = layout_.kept;
  std::span<const TiledKeptMember> kept = kept_parts.map_members;
  while (!kept.empty() && kept.front().key <= "layers") kept = kept.subspan(1);
  writer.EndArray();
  json.KeptBefore(kept, "nextlayerid");
  json.Member("nextlayerid",
              std::max<std::int64_t>(kept_parts.next_layer_id, 4));
  json.KeptBefore(kept, "nextobjectid");
  json.Member("nextobjectid",
              std::max<std::int64_t>(kept_parts.next_object_id, 1));
  json.KeptBefore(kept, "orientation");
  json.Member("orientation", "hexagonal");
  json.KeptBefore(kept, "renderorder");
  json.Member("renderorder", "right-down");
  json.KeptBefore(kept, "staggeraxis");
  json.Member("staggeraxis", ShiftsColumns(layout_.layout) ? "x" : "y");
  json.KeptBefore(kept, "staggerindex");
  json.Member("staggerindex", ShiftsOdd(layout_.layout) ? "odd" : "even");
  json.KeptBefore(kept, "tileheight");
  json.Member("tileheight", layout_.tile_height);
  json.KeptBefore(kept, "tilesets");
  json.Key("tilesets");
  writer.StartArray();
  const std::vector<TiledKeptTileset>& kept_tilesets = kept_parts.tilesets;
  const auto before =
      std::ranges::find_if(kept_tilesets, [&](const TiledKeptTileset& tileset) {
        return tileset.first_gid > first_gid_;
      });
  for (auto tileset = kept_tilesets.begin(); tileset != before; ++tileset) {
    json.Kept(tileset->json);
  }
  std::int64_t first_gid = first_gid_;
  for (const SegmentKind kind : kSegmentKinds) {
    const auto& tiles = layout_.tiles[kind];
    writer.StartObject();
    json.Member("columns", 0);
    json.Member("firstgid", first_gid);
    json.Key("grid");
    writer.StartObject();
    json.Member("height", 1);
    json.Member("orientation", "orthogonal");
    json.Member("width", 1);
    writer.EndObject();
    json.Member("margin", 0);
    json.Member("name", Traits(kind).keyword);
    json.Member("spacing", 0);
    json.Member("tilecount", static_cast<std::int64_t>(tiles.size()));
    json.Member("tileheight", layout_.tile_height);
    json.Key("tiles");
    writer.StartArray();
    for (std::size_t id = 0; id < tiles.size(); ++id) {
      const TiledTileEntry& tile = tiles[id];
      writer.StartObject();
      json.Member("id", static_cast<std::int64_t>(id));
      json.Member("image", tile.image);
      json.Member("imageheight", layout_.tile_height);
      json.Member("imagewidth", layout_.tile_width);
      json.Key("properties");
      writer.StartArray();
      const Utf8Glyph& glyph = kCp437Utf8[tile.code];
      json.StringProperty("character", {glyph.bytes, glyph.size});
      json.StringProperty("comment", tile.comment);
      json.IntProperty("value", tile.value);
      writer.EndArray();
      writer.EndObject();
    }
    writer.EndArray();
    json.Member("tilewidth", layout_.tile_width);
    writer.EndObject();
    first_gid += static_cast<std::int64_t>(tiles.size());
  }
  for (auto tileset = before; tileset != kept_tilesets.end(); ++tileset) {
    json.Kept(tileset->json);
  }
  writer.EndArray();
  json.KeptBefore(kept, "tilewidth");
  json.Member("tilewidth", layout_.tile_width);
  json.KeptBefore(kept, "type");
  json.Member("type", "map");
  json.KeptBefore(kept, "version");
  json.Member("version", "1.8");
  json.KeptBefore(kept, "width");
  json.Member("width", layout_.size.width);
  json.KeptRest(kept);
  writer.EndObject();
  json.stream.Put('\n');
  json.stream.Flush();
}

}  // namespace mapper
