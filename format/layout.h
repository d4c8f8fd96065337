#pragma once

#include <optional>
#include <string_view>

namespace mapper {

// The four offset layouts of a hexagon map: rows shifted right by half a
// hexagon (pointy tops) or columns shifted down (flat tops), the odd or the
// even ones.
enum class Layout { kOddR, kEvenR, kOddQ, kEvenQ };

// "odd-r", "even-r", "odd-q", "even-q"; nothing for any other word.
std::optional<Layout> LayoutNamed(std::string_view word);
std::string_view LayoutName(Layout layout);
// The layout a --layout word names, odd-r where none was given; any other
// word is refused.
Layout LayoutOf(std::string_view word);

constexpr bool ShiftsColumns(Layout layout) {
  return layout == Layout::kOddQ || layout == Layout::kEvenQ;
}
constexpr bool ShiftsOdd(Layout layout) {
  return layout == Layout::kOddR || layout == Layout::kOddQ;
}
constexpr Layout LayoutShifting(bool columns, bool odd) {
  if (columns) return odd ? Layout::kOddQ : Layout::kEvenQ;
  return odd ? Layout::kOddR : Layout::kEvenR;
}

}  // namespace mapper
