#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mapper {

// The string property of a segment layer in which the export records the
// cells it wrote there, so that the next export can tell the designer's
// painting from its own cells. Tiled keeps a custom property as it is.
inline constexpr std::string_view kCellsRecordProperty = "exported";

// A fingerprint of a layer's cells, gid after gid (flip bits cleared, 0 for
// an empty cell): 64-bit FNV-1a, written "fnv1a64:" and 16 hex digits.
class CellsRecord {
 public:
  void Add(std::uint32_t gid) {
    for (int shift = 0; shift < 32; shift += 8) {
      hash_ = (hash_ ^ ((gid >> shift) & 0xFF)) * 0x100000001B3;
    }
  }
  void Add(std::span<const std::uint32_t> gids) {
    for (const std::uint32_t gid : gids) Add(gid);
  }
  std::string Text() const;

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325;
};

}  // namespace mapper
