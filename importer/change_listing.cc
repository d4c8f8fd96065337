/*
 * Writes one console row for each change it is told of: the place, the old and new value, then
 * where the new value came from.
 */
#include "importer/change_listing.h"

#include <string>

#include "format/unit_description.h"

namespace mapper::importer {

void ChangeListing::Changed(std::size_t index, const CodedHexagon& hexagon,
                            std::optional<std::int16_t> old) {
  std::string source;
  // A character takes precedence, so a vehicle value shows its unit only where no character came
  // with it.
  if (hexagon.code) {
    source = " '" + std::string(1, static_cast<char>(*hexagon.code)) + "'";
  } else if (kind_ == SegmentKind::kVehicle) {
    source = " (" + DescribeUnit(hexagon.value) + ")";
  }
  console_.Write("  " + HexagonPlace(index, size_.Columns()) + ": " +
                 (old ? std::to_string(*old) : std::string("none")) + " -> " +
                 std::to_string(hexagon.value) + source);
  console_.LineEnd();
}

}  // namespace mapper::importer
