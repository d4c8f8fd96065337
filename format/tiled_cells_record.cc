/*
 * Turns a layer's cells, added in order in runs of any length, into a short text to compare with
 * an earlier one. Like picks the form of that earlier text, Add updates the running hashes, and
 * Text reads them without changing them.
 */
#include "format/tiled_cells_record.h"

namespace mapper {
namespace {

constexpr std::string_view kFourHashesName = "fnv1a64x4:";
constexpr std::string_view kBytesName = "fnv1a64:";

}  // namespace

CellsRecord CellsRecord::Like(const std::optional<std::string>& record) {
  // The colon tells the forms apart: "fnv1a64x4:" does not start with "fnv1a64:".
  return CellsRecord(record && record->starts_with(kBytesName)
                         ? Form::kBytes
                         : Form::kFourHashes);
}

void CellsRecord::Add(std::span<const std::uint32_t> gids) {
  if (form_ == Form::kBytes) {
    std::uint64_t& hash = hashes_[0];
    for (const std::uint32_t gid : gids) {
      // Lowest byte first on any machine: 65538 goes in as 2, 0, 1, 0.
      for (int shift = 0; shift < 32; shift += 8) {
        hash = Step(hash, (gid >> shift) & 0xFF);
      }
    }
    return;
  }
  // Up to hash 0's turn, then four cells a round, each hash in a register.
  while (!gids.empty() && added_ % 4 != 0) {
    AddToItsHash(gids.front());
    gids = gids.subspan(1);
  }
  auto [a, b, c, d] = hashes_;
  std::size_t k = 0;
  for (; k + 4 <= gids.size(); k += 4) {
    a = Step(a, gids[k]);
    b = Step(b, gids[k + 1]);
    c = Step(c, gids[k + 2]);
    d = Step(d, gids[k + 3]);
  }
  hashes_ = {a, b, c, d};
  // k is a multiple of four, so the cells left start at hash 0.
  added_ += k;
  for (; k < gids.size(); ++k) AddToItsHash(gids[k]);
}

std::string CellsRecord::Text() const {
  std::uint64_t hash = hashes_[0];
  if (form_ == Form::kFourHashes) {
    hash = kBasis;
    for (const std::uint64_t lane : hashes_) hash = Step(hash, lane);
  }
  std::string text(form_ == Form::kBytes ? kBytesName : kFourHashesName);
  for (int shift = 60; shift >= 0; shift -= 4) {
    text += "0123456789abcdef"[(hash >> shift) & 0xF];
  }
  return text;
}

}  // namespace mapper
