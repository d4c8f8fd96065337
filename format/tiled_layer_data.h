#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "format/json_block_stream.h"

namespace mapper {

// Where a tile layer's gids go as they are decoded, a block at a time, as
// the data gives them (flip bits and all).
class GidReceiver {
 public:
  virtual void Gids(std::span<const std::uint32_t> gids) = 0;

 protected:
  ~GidReceiver() = default;
};

// A tile layer's base64 data, taken as its characters come: decoded,
// inflated where compressed (zlib or gzip, which zlib tells apart), and
// given as 32-bit little-endian gids. Nothing is held but a piece of each.
class Base64LayerData final : public StringCharacters {
 public:
  // `place` begins each message: "Tiled map NAME, layer TERRAIN".
  Base64LayerData(std::string place, bool compressed, GidReceiver& gids);
  ~Base64LayerData();

  void Characters(std::string_view piece) override;
  // After the string's last character.
  void Finish();

 private:
  void Bytes(const unsigned char* bytes, std::size_t size);
  void Inflate(const unsigned char* bytes, std::size_t size, bool last);
  void PassOn(const unsigned char* bytes, std::size_t size);
  [[noreturn]] void Refuse(const std::string& what) const;

  std::string place_;
  GidReceiver& gids_;
  std::uint32_t quad_ = 0;  // of base64 characters, 6 bits each
  int quad_size_ = 0;
  int padding_ = 0;
  struct Inflater;
  std::unique_ptr<Inflater> inflater_;  // for compressed data
  bool stream_ended_ = false;
  std::array<unsigned char, 4> partial_;  // a gid split between pieces
  std::size_t partial_size_ = 0;
  std::array<std::uint32_t, 4096> block_;
};

}  // namespace mapper
