/*
 * Runs encoded gids through Base64LayerData and compares what reaches the receiver, or the message
 * of the Refusal. Decoded is the common path: it feeds the text in pieces of a chosen size, calls
 * Finish and returns the gids gathered. The piece size matters because the decoder carries
 * unfinished quads and cells from one call to the next.
 */
#include "format/tiled_layer_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/stop.h"
#include "testing/caught.h"
#include "testing/tiled_json.h"

namespace mapper {
namespace {

using testing::Base64;
using testing::Deflated;
using testing::LittleEndian;

class Gathered final : public GidReceiver {
 public:
  // Copies the gids, as the span points into a buffer that the decoder uses again.
  void Gids(std::span<const std::uint32_t> gids) override {
    all.insert(all.end(), gids.begin(), gids.end());
  }
  std::vector<std::uint32_t> all;
};

// The data's characters in pieces of the given size, as the stream passes
// them on; the gids it gives.
std::vector<std::uint32_t> Decoded(const std::string& data, bool compressed,
                                   std::size_t piece) {
  Gathered gathered;
  // Holds a reference to `gathered`, which is therefore declared first and destroyed last.
  Base64LayerData layer("Tiled map M.tmj, layer TERRAIN", compressed, gathered);
  for (std::size_t k = 0; k < data.size(); k += piece) {
    layer.Characters(std::string_view(data).substr(k, piece));
  }
  layer.Finish();
  return gathered.all;
}

// More gids than a block holds, with flip bits, which are passed on.
std::vector<std::uint32_t> ManyGids() {
  std::vector<std::uint32_t> gids(10000);
  for (std::size_t k = 0; k < gids.size(); ++k) {
    // Values up to 299 need a second byte, so a wrong byte order would show.
    gids[k] = static_cast<std::uint32_t>(k % 300);
  }
  // Makes the 7 there 0x80000007, which also puts the top byte to use.
  gids[7] |= 0x80000000;
  return gids;
}

TEST(Base64LayerData, DecodesEveryFormInPiecesOfAnySize) {
  const std::vector<std::uint32_t> gids = ManyGids();
  const std::string bytes = LittleEndian(gids);
  // 15 and 31 are zlib's window bits; the 16 added asks for a gzip wrapper.
  const struct {
    const char* form;
    std::string data;
    bool compressed;
  } kForms[] = {{"plain", Base64(bytes), false},
                {"zlib", Base64(Deflated(bytes, 15)), true},
                {"gzip", Base64(Deflated(bytes, 31)), true}};
  for (const auto& form : kForms) {
    // Pieces of 1 and 3 split quads. One of 4096 characters decodes to 3072 bytes, just filling
    // the decoder's buffer.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3},
                                    std::size_t{4096}, form.data.size()}) {
      SCOPED_TRACE(std::string(form.form) + ", pieces of " +
                   std::to_string(piece));
      EXPECT_EQ(Decoded(form.data, form.compressed, piece), gids);
    }
  }
}

TEST(Base64LayerData, TakesDataWithoutItsPadding) {
  // Two cells: eight bytes, "...==" padded in full.
  const std::string data = Base64(LittleEndian({1, 2}));
  ASSERT_TRUE(data.ends_with("="));
  // Eight bytes leave eleven characters without padding: two quads for six bytes, and three
  // characters that Finish turns into the last two.
  EXPECT_EQ(Decoded(data.substr(0, data.find('=')), false, 5),
            (std::vector<std::uint32_t>{1, 2}));
}

TEST(Base64LayerData, RefusesWhatIsNotALayersData) {
  const std::string one = Base64(LittleEndian({1}));
  // Twelve bytes: sixteen characters and no padding.
  const std::string three = Base64(LittleEndian({1, 2, 3}));
  const std::string zlib = Base64(Deflated(LittleEndian({1, 2}), 15));
  // The cases follow the stages: characters, padding, quads, cells, then compression. The two-byte
  // string gives its length because it holds a zero byte. Cutting eight characters off the zlib
  // data takes at least four bytes, so its closing checksum is never whole.
  const struct {
    const char* why;
    std::string data;
    bool compressed;
    std::string message;
  } kCases[] = {
      {"not base64", "AQ*A", false,
       "the layer data holds \"*\", which is not base64."},
      {"after the padding", "AQ==AQ==", false,
       "the layer data goes on after its padding."},
      {"one character of a quad", three + "A", false,
       "the layer data's base64 is cut short."},
      {"part of a cell", Base64(std::string("\x01\x00", 2)), false,
       "the layer data ends 2 bytes into a cell."},
      {"not compressed", one, true,
       "the layer data is not zlib or gzip data (incorrect header check)."},
      {"compressed cut short", zlib.substr(0, zlib.size() - 8), true,
       "the compressed layer data is cut short."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // Covers the whole decoding, since some refusals come from Characters and others only from
    // Finish.
    const auto refusal =
        testing::Caught<Refusal>([&] { Decoded(c.data, c.compressed, 2); });
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->what(), "Tiled map M.tmj, layer TERRAIN: " + c.message);
  }
}

}  // namespace
}  // namespace mapper
