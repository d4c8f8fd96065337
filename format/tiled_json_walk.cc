#include "format/tiled_json_walk.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

#include "base/stop.h"

namespace mapper {
namespace {

// Deeper than any Tiled file, and shallow enough for the reader's recursion.
constexpr std::size_t kMaxDepth = 64;

// The keys any reading takes, in any frame it reads. Another key given twice
// is left alone as the key itself: no reading sees it.
constexpr std::string_view kReadKeys[] = {
    "width",       "height", "orientation", "staggeraxis", "staggerindex",
    "infinite",    "layers", "tilesets",    "name",        "type",
    "compression", "data",   "properties",  "source",      "firstgid",
    "tilecount",   "tiles",  "id",          "value"};

// The frame of an object or array that begins in `outer`.
TiledFrame Inner(const TiledLevel& outer, bool array) {
  const std::string& key = outer.key;
  switch (outer.frame) {
    case TiledFrame::kMap:
      if (array && key == "layers") return TiledFrame::kLayers;
      if (array && key == "tilesets") return TiledFrame::kTilesets;
      return TiledFrame::kOther;
    case TiledFrame::kLayers:
      return array ? TiledFrame::kOther : TiledFrame::kLayer;
    case TiledFrame::kLayer:
      if (array && key == "layers") return TiledFrame::kLayers;
      if (array && key == "properties") return TiledFrame::kProperties;
      return array && key == "data" ? TiledFrame::kData : TiledFrame::kOther;
    case TiledFrame::kProperties:
      return array ? TiledFrame::kOther : TiledFrame::kProperty;
    case TiledFrame::kTilesets:
      return array ? TiledFrame::kOther : TiledFrame::kTileset;
    case TiledFrame::kTileset:
      return array && key == "tiles" ? TiledFrame::kTiles : TiledFrame::kOther;
    case TiledFrame::kTiles:
      return array ? TiledFrame::kOther : TiledFrame::kTile;
    case TiledFrame::kTile:
      return array && key == "properties" ? TiledFrame::kProperties
                                          : TiledFrame::kOther;
    default:
      return TiledFrame::kOther;
  }
}

// The SAX handler of RapidJSON's reader: keeps the levels and hands the
// pass what it reads. The gids of an array of layer data, most of a map's
// numbers, go to their receiver a block at a time.
class Walker : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Walker> {
 public:
  Walker(TiledFrame root, const std::string& place, JsonBlockStream& stream,
         TiledPass& pass)
      : root_(root), place_(place), stream_(stream), pass_(pass) {}

  bool StartObject() { return Start(false); }
  bool StartArray() { return Start(true); }
  bool EndObject(rapidjson::SizeType) { return End(); }
  bool EndArray(rapidjson::SizeType) { return End(); }
  bool Key(const char*, rapidjson::SizeType, bool);

  bool Uint(unsigned value) {
    if (gids_ != nullptr && levels_.back().frame == TiledFrame::kData) {
      block_[size_++] = value;
      // The numbers after it, most of them, are taken without the reader.
      while (true) {
        if (size_ == block_.size()) PassOnGids();
        size_ += stream_.TakeNextGids(std::span(block_).subspan(size_));
        if (size_ < block_.size()) break;
      }
      return true;
    }
    return Value(JsonScalar::Integer(value));
  }
  bool Int(int value) { return Value(JsonScalar::Integer(value)); }
  bool Int64(std::int64_t value) { return Value(JsonScalar::Integer(value)); }
  bool Uint64(std::uint64_t value) {
    if (value > std::numeric_limits<std::int64_t>::max()) return Other();
    return Value(JsonScalar::Integer(static_cast<std::int64_t>(value)));
  }
  bool Double(double value) {
    // 2^63, the first double beyond an int64.
    constexpr double kBeyond = 9223372036854775808.0;
    if (value == std::trunc(value) && value >= -kBeyond && value < kBeyond) {
      return Value(JsonScalar::Integer(static_cast<std::int64_t>(value)));
    }
    return Value({JsonScalar::kNumber, 0, {}, false, value});
  }
  bool Null() { return Other(); }
  bool Bool(bool value) { return Value({JsonScalar::kBool, 0, {}, value}); }
  bool String(const char*, rapidjson::SizeType, bool) {
    if (stream_.cut()) return LongString();
    return Value({JsonScalar::kString, 0, stream_.text(), false});
  }

  [[noreturn]] void RefuseNotAnObject() const {
    RefuseTiled(
        place_,
        " is not a Tiled " +
            std::string(root_ == TiledFrame::kTileset ? "tileset" : "map") +
            ": its JSON is not an object.");
  }

 private:
  // ", line 3, column 12": where the reading is, for a refusal.
  std::string HereInText() const {
    const TextPlace where = stream_.PlaceOf(stream_.Tell());
    return ", line " + std::to_string(where.line) + ", column " +
           std::to_string(where.column);
  }
  bool Start(bool array);
  bool End();
  void RefuseKeyTwice(TiledLevel& level) const;
  bool Value(const JsonScalar& value);
  bool Other() { return Value({JsonScalar::kOther, 0, {}, false}); }
  bool LongString();
  void NoStringData();
  void PassOnGids() {
    gids_->Gids(std::span(block_).first(size_));
    size_ = 0;
  }

  const TiledFrame root_;
  const std::string& place_;
  JsonBlockStream& stream_;
  TiledPass& pass_;
  std::vector<TiledLevel> levels_;
  bool started_ = false;
  bool data_key_ = false;  // a layer's "data" is the next value
  GidReceiver* gids_ = nullptr;
  std::array<std::uint32_t, 4096> block_;
  std::size_t size_ = 0;
};

bool Walker::Start(bool array) {
  if (!started_ && array) RefuseNotAnObject();
  if (levels_.size() == kMaxDepth) {
    RefuseTiled(place_, ": its JSON nests deeper than " +
                            std::to_string(kMaxDepth) + " levels.");
  }
  const TiledFrame frame = !started_         ? root_
                           : levels_.empty() ? TiledFrame::kOther
                                             : Inner(levels_.back(), array);
  started_ = true;
  if (data_key_) NoStringData();
  levels_.push_back({frame, {}});
  pass_.Started(levels_);
  if (frame == TiledFrame::kData) {
    gids_ = pass_.ArrayData(levels_[levels_.size() - 2].item);
    if (gids_ == nullptr) stream_.SkipNumberArray();
  }
  return true;
}

bool Walker::End() {
  const TiledLevel level = std::move(levels_.back());
  levels_.pop_back();
  if (level.frame == TiledFrame::kData) {
    if (gids_ != nullptr) PassOnGids();
    gids_ = nullptr;
    pass_.DataEnded(levels_.back().item, false);
  }
  pass_.Ended(level, levels_);
  return true;
}

bool Walker::Key(const char*, rapidjson::SizeType, bool) {
  TiledLevel& level = levels_.back();
  level.key = stream_.text();
  if (level.frame != TiledFrame::kOther) RefuseKeyTwice(level);
  data_key_ = level.frame == TiledFrame::kLayer && level.key == "data";
  // A string of data goes by the stream, not through text().
  if (data_key_) stream_.DivertNextString(pass_.StringData(level.item));
  return true;
}

void Walker::RefuseKeyTwice(TiledLevel& level) const {
  const auto known =
      std::find(std::begin(kReadKeys), std::end(kReadKeys), level.key);
  if (known == std::end(kReadKeys)) return;
  const std::uint32_t bit = std::uint32_t{1} << (known - std::begin(kReadKeys));
  if ((level.keys & bit) != 0) {
    RefuseTiled(place_, HereInText() + ": the key \"" + level.key +
                            "\" is given a second time in one object, where "
                            "Tiled reads only the last; keep one.");
  }
  level.keys |= bit;
}

// No field a reading takes is that long: one where it reads fields is
// refused, one elsewhere (a custom property's too) is dropped unread.
bool Walker::LongString() {
  const TiledFrame frame =
      levels_.empty() ? TiledFrame::kOther : levels_.back().frame;
  if (frame != TiledFrame::kOther && frame != TiledFrame::kProperty) {
    RefuseTiled(place_, HereInText() + ": the string there is longer than " +
                            std::to_string(JsonBlockStream::kHeldString) +
                            " bytes, the most read of a field.");
  }
  return Other();
}

// The value of a layer's "data" turned out not to be a string.
void Walker::NoStringData() {
  data_key_ = false;
  stream_.CancelDiversion();
  pass_.NoStringData();
}

bool Walker::Value(const JsonScalar& value) {
  if (levels_.empty()) RefuseNotAnObject();
  const TiledLevel& level = levels_.back();
  if (data_key_) {
    data_key_ = false;
    if (value.kind == JsonScalar::kString) {
      pass_.DataEnded(level.item, true);
      return true;
    }
    NoStringData();
  }
  if (level.frame == TiledFrame::kData && gids_ != nullptr) {
    RefuseTiled(place_, HereInText() +
                            ": the layer data holds something other than a "
                            "tile.");
  }
  // Tiled's tile ids are 32 bits; a larger one would be cut to another.
  if (level.frame == TiledFrame::kTile && level.key == "id" &&
      value.kind == JsonScalar::kInteger &&
      (value.integer < 0 ||
       value.integer > std::numeric_limits<std::uint32_t>::max())) {
    RefuseTiled(place_, HereInText() + ": the tile id " +
                            std::to_string(value.integer) +
                            " is out of range.");
  }
  pass_.Value(level, value);
  return true;
}

}  // namespace

void TiledProperty::Take(const std::string& key, const JsonScalar& value) {
  if (key == "name" && value.kind == JsonScalar::kString) {
    name = value.text;
  } else if (key == "value" && value.kind == JsonScalar::kInteger) {
    integer = value.integer;
  } else if (key == "value" && value.kind == JsonScalar::kString) {
    text = std::string(value.text);
  }
}

std::string NumberText(double number) {
  std::array<char, 32> text;
  char* end = std::to_chars(text.data(), text.data() + text.size(), number).ptr;
  return std::string(text.data(), end);
}

void RefuseTiled(const std::string& place, const std::string& what) {
  Refusal refusal(place + what);
  refusal.WrapAtWords();
  throw refusal;
}

void WalkTiledJson(TiledFrame root, const std::string& place,
                   BlockSource blocks, TiledPass& pass) {
  // The text's first bytes, kept to name a byte-order mark.
  std::string head;
  JsonBlockStream stream([&]() {
    const std::string_view block = blocks();
    if (head.size() < 3) head += block.substr(0, 3 - head.size());
    return block;
  });
  Walker walker(root, place, stream, pass);
  rapidjson::Reader reader;
  const rapidjson::ParseResult result =
      reader.Parse<rapidjson::kParseInsituFlag>(stream, walker);
  if (!result) {
    const TextPlace where = stream.PlaceOf(result.Offset());
    const std::string at = " line " + std::to_string(where.line) + ", column " +
                           std::to_string(where.column);
    if (head == "\xEF\xBB\xBF") {
      RefuseTiled(place,
                  " begins with a byte-order mark, which Tiled does not "
                  "read; save it without one.");
    }
    // The reader takes a NUL byte for the text's end.
    if (result.Offset() == stream.Tell() && stream.Peek() == '\0' &&
        !stream.AtEnd()) {
      RefuseTiled(place, " holds a NUL byte at" + at + ", which is not JSON.");
    }
    if (result.Offset() == stream.Tell() && stream.AtEnd()) {
      RefuseTiled(place, " is cut short at" + at + ".");
    }
    RefuseTiled(place, " is not JSON at" + at + ": " +
                           rapidjson::GetParseError_En(result.Code()));
  }
}

}  // namespace mapper
