/*
 * Gathers the distinct defined values of one map segment, numbers them in ascending order, and
 * looks up their codes and descriptions in the translation table.
 */
#include "viewer/legend.h"

#include "drawing/value_drawing.h"
#include "format/value_counts.h"
#include "viewer/map_picture.h"

namespace mapper::viewer {

SegmentLegend::SegmentLegend(SegmentKind kind,
                             std::span<const std::int16_t> values,
                             std::span<const std::uint8_t> marks,
                             const TranslationTable& table)
    : kind_(kind), table_(table), codes_(table.values) {
  ValueCounts counts;
  const std::uint8_t undefined = UndefinedMark(kind);
  for (std::size_t k = 0; k < values.size(); ++k) {
    // Empty marks mean every value counts; otherwise marks need one entry per value.
    if (!marks.empty() && (marks[k] & undefined) != 0) continue;
    counts.Add(values[k]);
  }
  // The counter is an int because a 16-bit one could never pass 32767 and end the loop.
  for (int number = -32768; number <= 32767; ++number) {
    const auto value = static_cast<std::int16_t>(number);
    if (counts[value] == 0) continue;
    slot_.Slot(value) = static_cast<int>(present_.size());
    present_.push_back(value);
  }
  // With nothing counted, the most common value falls back to 0.
  common_ = counts.MostCommon().value_or(0);
}

unsigned char SegmentLegend::Code(std::int16_t value) const {
  return StandsForValue(value) ? codes_.First(value) : 0;
}

std::string SegmentLegend::Description(std::int16_t value) const {
  const unsigned char code = Code(value);
  return ValueDescription(value, code, table_.comments[code].Text());
}

}  // namespace mapper::viewer
