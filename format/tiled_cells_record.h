#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mapper {

// The string property of a segment layer in which the export records the
// cells it wrote there, so that the next export can tell the designer's
// painting from its own cells. Tiled keeps a custom property as it is.
inline constexpr std::string_view kCellsRecordProperty = "exported";

// A fingerprint of a layer's cells, gid after gid (flip bits cleared, 0 for
// an empty cell). The export writes "fnv1a64x4:" and 16 hex digits: four
// 64-bit FNV-1a hashes, cell k into hash k mod 4 a whole gid at a time, then
// the four hashes into one the same way. Four chains, one multiplication a
// cell, keep it from costing more than writing the cell; any one cell
// changed changes it. Maps of earlier exports hold "fnv1a64:", FNV-1a over
// each gid's four bytes, which the next export still reads.
class CellsRecord {
 public:
  enum class Form { kFourHashes, kBytes };

  explicit CellsRecord(Form form = Form::kFourHashes) : form_(form) {}
  // A record made as the given one was, to compare with it.
  static CellsRecord Like(const std::optional<std::string>& record);

  void Add(std::span<const std::uint32_t> gids);
  std::string Text() const;

 private:
  static constexpr std::uint64_t kBasis = 0xCBF29CE484222325;
  static constexpr std::uint64_t kPrime = 0x100000001B3;

  static std::uint64_t Step(std::uint64_t hash, std::uint64_t word) {
    return (hash ^ word) * kPrime;
  }
  void AddToItsHash(std::uint32_t gid) {
    std::uint64_t& hash = hashes_[added_++ % 4];
    hash = Step(hash, gid);
  }

  Form form_;
  std::array<std::uint64_t, 4> hashes_{kBasis, kBasis, kBasis, kBasis};
  std::size_t added_ = 0;
};

}  // namespace mapper
