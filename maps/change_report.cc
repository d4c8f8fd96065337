#include "maps/change_report.h"

#include <algorithm>
#include <optional>
#include <span>

namespace mapper {

SegmentChanges::SegmentChanges(MissionReader& mission, SegmentKind kind,
                               MapSize size, const TableValues& table,
                               ChangeListener* listener)
    : table_(table),
      old_values_(mission.Segment(kind, size, mission.HeldValues(kind, size))),
      held_(mission.HeldValues(kind, size)),
      listener_(listener) {}

void SegmentChanges::Write(std::string_view characters) {
  // A piece at a time, the old values decoded together, so that a hexagon
  // that does not change costs a lookup and a comparison.
  constexpr std::size_t kPiece = 4096;
  std::int16_t old[kPiece];
  const char* word = characters.data();
  for (std::size_t left = characters.size() / 2; left > 0;) {
    const std::size_t piece = std::min(left, kPiece);
    const std::size_t held =
        std::min(piece, held_ > compared_ ? held_ - compared_ : 0);
    old_values_.Next(std::span(old, held));
    for (std::size_t k = 0; k < piece; ++k) {
      const auto code = static_cast<unsigned char>(DecodeValue(word + 2 * k));
      const std::int16_t value = table_[code];
      if (k < held && old[k] == value) continue;
      ++count_;
      if (listener_ != nullptr) {
        listener_->Changed(compared_ + k, code,
                           k < held ? std::optional(old[k]) : std::nullopt,
                           value);
      }
    }
    compared_ += piece;
    word += 2 * piece;
    left -= piece;
  }
}

}  // namespace mapper
