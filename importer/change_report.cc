/*
 * Takes the bytes a conversion hands over, reads each pair as a map character, looks up its value
 * and compares that with the mission file's. A running index spans the calls to Write, so the
 * pieces must arrive in segment order from the first hexagon on.
 */
#include "importer/change_report.h"

#include <optional>
#include <string>

namespace mapper::importer {

TableValues CodeTable(const TableValues& table) {
  TableValues codes;
  for (std::size_t code = 0; code < table.size(); ++code) {
    codes[code] = table[code] == kUnassignedCode
                      ? kUnassignedCode
                      : static_cast<std::int16_t>(code);
  }
  return codes;
}

// The table is kept by reference and must outlive this object.
SegmentChanges::SegmentChanges(MissionReader& mission, SegmentKind kind,
                               MapSize size, const TableValues& table,
                               Console* listing)
    : table_(table),
      old_values_(mission.Segment(kind, size, mission.HeldValues(kind, size))),
      held_(mission.HeldValues(kind, size)),
      size_(size),
      listing_(listing) {}

void SegmentChanges::Write(std::string_view words) {
  for (std::size_t at = 0; at + 1 < words.size(); at += 2, ++compared_) {
    const auto code = static_cast<unsigned char>(DecodeValue(&words[at]));
    const std::int16_t value = table_[code];
    // The cursor moves once for each held hexagon, equal or not, which keeps it in step with
    // compared_.
    const std::optional<std::int16_t> old =
        compared_ < held_ ? std::optional(old_values_.Next()) : std::nullopt;
    // An empty optional equals no value, so a hexagon past the end of the file is counted whatever
    // its new value.
    if (old == value) continue;
    ++count_;
    if (listing_ != nullptr) List(compared_, code, old, value);
  }
}

void SegmentChanges::List(std::size_t index, unsigned char code,
                          std::optional<std::int16_t> old, std::int16_t value) {
  // The number counts from 1, row and column from 0: index 208 at width 32 is hexagon 209, row 6,
  // column 16.
  const auto width = static_cast<std::size_t>(size_.width);
  listing_->Write("  hexagon " + std::to_string(index + 1) + " (row " +
                  std::to_string(index / width) + ", column " +
                  std::to_string(index % width) +
                  "): " + (old ? std::to_string(*old) : std::string("none")) +
                  " -> " + std::to_string(value) + " '" +
                  std::string(1, static_cast<char>(code)) + "'");
  listing_->LineEnd();
}

}  // namespace mapper::importer
