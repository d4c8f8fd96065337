/*
 * Translates between layout words and Layout values through one table, searched by word and
 * indexed by value.
 */
#include "format/layout.h"

#include <array>
#include <string>

#include "base/stop.h"

namespace mapper {
namespace {

// The order must match Layout's enumerators, since an index is cast to a Layout and back.
constexpr std::array<std::string_view, 4> kLayoutNames = {"odd-r", "even-r",
                                                          "odd-q", "even-q"};

}  // namespace

std::optional<Layout> LayoutNamed(std::string_view word) {
  for (std::size_t k = 0; k < kLayoutNames.size(); ++k) {
    if (word == kLayoutNames[k]) return static_cast<Layout>(k);
  }
  return std::nullopt;
}

std::string_view LayoutName(Layout layout) {
  return kLayoutNames[static_cast<std::size_t>(layout)];
}

// An empty word means odd-r; any other word outside the table throws a Refusal.
Layout LayoutOf(std::string_view word) {
  if (word.empty()) return Layout::kOddR;
  const std::optional<Layout> layout = LayoutNamed(word);
  if (!layout) {
    throw Refusal("Unknown layout '" + std::string(word) +
                  "': use odd-r, even-r, odd-q or even-q.");
  }
  return *layout;
}

}  // namespace mapper
