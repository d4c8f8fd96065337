/*
 * Turns the characters of a map's hexagons into Tiled's JSON as they arrive, a row buffered at a
 * time. The constructor works out each character's gid and text beforehand and writes the map's
 * head; Cells copies those texts into the row buffer, WriteRow sends out a full row, and a layer's
 * last row ends it and opens the next. Finish writes the keys after the layers, so it must come
 * after every layer has all its cells. The place reached is held between calls, so blocks may
 * break anywhere.
 */
#include "format/tiled_map_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "format/tiled_json_writer.h"

namespace mapper {

class TiledMapWriter::Json : public TiledJsonWriter {
 public:
  using TiledJsonWriter::TiledJsonWriter;

  // Before the member `key` of the export's own: the kept members whose
  // keys come first, in the order Tiled writes keys; whether one was `key`
  // itself, which then stands in place of the export's.
  bool KeptBefore(std::span<const TiledKeptMember>& kept,
                  std::string_view key) {
    // The kept members must be sorted by key, for the loop stops at the first key past `key`. With
    // offsetx and visible kept, asking for opacity writes offsetx and returns false; asking for
    // visible then writes it and returns true.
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
};

namespace {

// Each segment tileset's room for ids: one for every value.
constexpr std::uint32_t kSegmentGids = 65536;

// The first gid of the segments' tilesets: 1, unless a designer's tileset
// begins before they would end; then after the designer's.
std::uint32_t SegmentsFirstGid(const TiledMapLayout& layout) {
  const auto room =
      static_cast<std::uint32_t>(kSegmentGids * kSegmentKinds.size());
  const std::vector<TiledKeptTileset>& kept = layout.kept.tilesets;
  // Kept tilesets and layers are written with their gids unchanged, so it is the segments that
  // give way. From 1 they take gids 1 to 196608, and a kept tileset beginning later leaves them
  // there. Looking at the front alone needs the list in ascending order of first gid.
  if (kept.empty() || kept.front().first_gid > room) return 1;
  std::uint32_t end = 1;
  for (const TiledKeptTileset& tileset : kept) {
    // The end is one past the last gid: two tiles from gid 2 end at 4.
    end = std::max(end, tileset.end_gid);
  }
  return end;
}

// A segment tileset's first gid, the segments' first given.
std::uint32_t FirstGidOf(SegmentKind kind, std::uint32_t segments_first) {
  return segments_first +
         kSegmentGids * static_cast<std::uint32_t>(Index(kind));
}

}  // namespace

// The layout is held by reference and read until Finish, so it must outlive the writer.
TiledMapWriter::TiledMapWriter(const TiledMapLayout& layout, ByteSink& out)
    : layout_(layout), json_(std::make_unique<Json>(out)) {
  first_gid_ = SegmentsFirstGid(layout);
  for (const SegmentKind kind : kSegmentKinds) {
    const std::uint32_t first = FirstGidOf(kind, first_gid_);
    for (int code = 0; code < 256; ++code) {
      const std::int16_t value = layout.values[kind][code];
      // A code skipped here keeps size 0, by which Cells refuses it.
      if (!StandsForValue(value)) continue;
      // Where no empty value is set the comparison is false, so even value 0 gets a tile. A
      // negative value goes by its 16 bits: -300 becomes 65236, which stays within the segment's
      // 65536 gids.
      const std::uint32_t gid = layout.empty[kind] == value
                                    ? 0
                                    : first + static_cast<std::uint16_t>(value);
      CellText& cell = cell_texts_[kind][code];
      cell.bytes[0] = ',';
      const char* end =
          std::to_chars(cell.bytes + 1, cell.bytes + sizeof cell.bytes, gid)
              .ptr;
      gids_[kind][code] = gid;
      // The size counts the comma, so an empty cell's ",0" has size 2 and is not taken for a code
      // without a tile.
      cell.size = static_cast<std::uint8_t>(end - cell.bytes);
    }
  }
  row_text_.resize(static_cast<std::size_t>(layout.size.width) *
                       sizeof(CellText) +
                   sizeof(CellText));
  row_gids_.resize(static_cast<std::size_t>(layout.size.width));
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

// Defined here because destroying the unique_ptr needs Json to be complete.
TiledMapWriter::~TiledMapWriter() = default;

void TiledMapWriter::KeptLayers(std::size_t slot) {
  for (const std::string& layer : layout_.kept.layers[slot]) json_->Kept(layer);
}

void TiledMapWriter::StartLayer() {
  Json& json = *json_;
  json.writer.StartObject();
  // The cells are streamed, so they come first; kept members that sort before this key follow it,
  // in EndLayer.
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
    const auto& gids = gids_[kSegmentKinds[layer_]];
    // A block is cut at the row's end: at width 4 and column 3, five characters give one to this
    // row and four to the next.
    const std::size_t taken = std::min(codes.size(), width - column_);
    char* out = row_text_.data() + row_size_;
    std::uint32_t* gid = row_gids_.data() + column_;
    for (const char code : codes.substr(0, taken)) {
      const CellText& text = texts[static_cast<unsigned char>(code)];
      if (text.size == 0) {
        throw std::invalid_argument("a character without a tile in the layer");
      }
      // All sixteen bytes are copied but out moves by the text's size alone, so the next cell
      // overwrites the surplus, and row_size_ cuts it off after the last.
      std::memcpy(out, &text, sizeof text);
      out += text.size;
      *gid++ = gids[static_cast<unsigned char>(code)];
    }
    record_.Add(std::span(row_gids_).subspan(column_, taken));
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
  // The row's leading comma is skipped: of ",1,1,8,8" the JSON writer gets "1", and ",1,8,8"
  // follows. A row of one cell has no second comma; the minimum then turns npos into the row's
  // size.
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
  // Without kept ids the layers get 1, 2 and 3 from the bottom up.
  json.Member("id",
              kept_layer.id.value_or(static_cast<std::int64_t>(layer_ + 1)));
  json.KeptBefore(kept, "name");
  json.Member("name", Traits(kind).keyword);
  // The designer's opacity, like visible below, replaces the export's own.
  if (!json.KeptBefore(kept, "opacity")) json.Member("opacity", 1);
  json.KeptBefore(kept, "properties");
  json.Key("properties");
  writer.StartArray();
  if (layout_.empty[kind]) json.IntProperty("empty", *layout_.empty[kind]);
  json.StringProperty(kCellsRecordProperty, record_.Text());
  for (const std::string& property : kept_layer.properties) json.Kept(property);
  writer.EndArray();
  // A record covers one layer, so the next begins afresh.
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
  // The constructor wrote slot 0; each layer's end writes the slot just above it, up to slot 3.
  KeptLayers(++layer_);
  if (layer_ < kSegmentKinds.size()) StartLayer();
}

void TiledMapWriter::Finish() {
  Json& json = *json_;
  auto& writer = json.writer;
  const TiledKeptParts& kept_parts = layout_.kept;
  // The constructor went through the members up to layers with a span of its own, so they are
  // skipped here lest they appear twice.
  std::span<const TiledKeptMember> kept = kept_parts.map_members;
  while (!kept.empty() && kept.front().key <= "layers") kept = kept.subspan(1);
  writer.EndArray();
  json.KeptBefore(kept, "nextlayerid");
  // 4 is the first id past the default layer ids.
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
  // Keeps the tilesets in ascending order of first gid: the kept ones follow when the segments
  // begin at 1, and come before when the segments were moved past their ends.
  const auto before =
      std::ranges::find_if(kept_tilesets, [&](const TiledKeptTileset& tileset) {
        return tileset.first_gid > first_gid_;
      });
  for (auto tileset = kept_tilesets.begin(); tileset != before; ++tileset) {
    json.Kept(tileset->json);
  }
  for (const SegmentKind kind : kSegmentKinds) {
    writer.StartObject();
    json.Member("firstgid", std::int64_t{FirstGidOf(kind, first_gid_)});
    json.Member("source", layout_.tilesets[kind]);
    writer.EndObject();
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
  json.End();
}

}  // namespace mapper
