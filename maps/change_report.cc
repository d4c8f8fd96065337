/*
 * Compares the hexagons of an import with the values the mission file holds, and counts the
 * differences. Input may arrive in several writes: the cursor over the old values and the running
 * index move on together, so each write carries on where the last one ended.
 */
#include "maps/change_report.h"

#include <algorithm>
#include <optional>
#include <span>

namespace mapper {

SegmentChanges::SegmentChanges(MissionReader& mission, SegmentKind kind,
                               MapSize size, ChangeListener* listener)
    : old_values_(mission.Segment(kind, size, mission.HeldValues(kind, size))),
      held_(mission.HeldValues(kind, size)),
      listener_(listener) {}

void SegmentChanges::Write(std::string_view hexagons) {
  // A piece at a time, the old values decoded together, so that a hexagon
  // that does not change costs a comparison.
  constexpr std::size_t kPiece = 4096;
  std::int16_t old[kPiece];
  const char* hexagon = hexagons.data();
  // Counts whole hexagons, so a write must not end in the middle of one.
  for (std::size_t left = hexagons.size() / kCodedHexagonBytes; left > 0;) {
    const std::size_t piece = std::min(left, kPiece);
    // With 5000 values held, the first piece compares 4096 and the second 904. The test before the
    // subtraction keeps the unsigned difference from wrapping once the held values are used up.
    const std::size_t held =
        std::min(piece, held_ > compared_ ? held_ - compared_ : 0);
    old_values_.Next(std::span(old, held));
    for (std::size_t k = 0; k < piece; ++k) {
      const char* const bytes = hexagon + kCodedHexagonBytes * k;
      // A hexagon past the held values always counts as changed.
      if (k < held && old[k] == DecodeValue(bytes)) continue;
      ++count_;
      if (listener_ != nullptr) {
        listener_->Changed(compared_ + k, DecodeCodedHexagon(bytes),
                           k < held ? std::optional(old[k]) : std::nullopt);
      }
    }
    compared_ += piece;
    hexagon += kCodedHexagonBytes * piece;
    left -= piece;
  }
}

}  // namespace mapper
