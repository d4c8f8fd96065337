#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/json_block_stream.h"
#include "format/tiled_layer_data.h"

namespace mapper {

// What a JSON object or array is in a Tiled file, as far as any reading
// cares; kOther for everything they leave alone.
enum class TiledFrame : std::uint8_t {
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

struct TiledLevel {
  TiledFrame frame;
  std::string key;       // the member being read, in an object
  std::size_t item = 0;  // the layer's or tileset's index, for the pass
  // The keys a reading takes that the object has given so far, a bit each.
  std::uint32_t keys = 0;
};

// A scalar JSON value, as a Tiled field or property holds it: a number
// that is a whole one within 64 bits is an integer, as Tiled takes 3.2e1
// for 32.
struct JsonScalar {
  enum Kind { kInteger, kNumber, kString, kBool, kOther };
  static JsonScalar Integer(std::int64_t integer) {
    return {kInteger, integer, {}, false};
  }

  Kind kind;
  std::int64_t integer;
  std::string_view text;
  bool boolean;
  double number = 0;  // a kNumber's
};

// A number as a message shows it: 32.5, 1e+30.
std::string NumberText(double number);

// One custom property as it is read: its members come in any order.
struct TiledProperty {
  std::string name;
  std::optional<std::int64_t> integer;
  std::optional<std::string> text;

  // A member of the property's object.
  void Take(const std::string& key, const JsonScalar& value);
};

// One pass over a Tiled file: what it does with the frames the walk finds.
// `open` is every level still open, the innermost last.
class TiledPass {
 public:
  // A frame's object or array has begun: its level is the last of `open`.
  virtual void Started(std::span<TiledLevel> /*open*/) {}
  // The level has ended; `open` holds the levels around it.
  virtual void Ended(const TiledLevel& /*level*/,
                     std::span<const TiledLevel> /*open*/) {}
  virtual void Value(const TiledLevel& level, const JsonScalar& value) = 0;
  // A layer's data, at its key, where it may be a string: where its
  // characters go (nullptr: dropped unread).
  virtual StringCharacters* StringData(std::size_t /*layer*/) {
    return nullptr;
  }
  // The data at that key was no string after all.
  virtual void NoStringData() {}
  // A layer's data as an array, after its '[': where its gids go (nullptr:
  // skipped unread).
  virtual GidReceiver* ArrayData(std::size_t /*layer*/) { return nullptr; }
  // After a layer's data, a string or an array, however it was taken.
  virtual void DataEnded(std::size_t /*layer*/, bool /*string*/) {}

 protected:
  ~TiledPass() = default;
};

// Walks a Tiled file's JSON, a block at a time, and tells the pass the
// frames it finds, their values and the layers' data. Refuses what is not
// JSON, is cut short, nests too deep, or is not an object, and a key that a
// reading takes given twice in one object (Tiled would read the last, the
// passes the first); `place` ("Tiled map NAME") begins each message.
void WalkTiledJson(TiledFrame root, const std::string& place,
                   BlockSource blocks, TiledPass& pass);

// "Tiled map NAME, layer TERRAIN: " style refusals share the place.
[[noreturn]] void RefuseTiled(const std::string& place,
                              const std::string& what);

}  // namespace mapper
