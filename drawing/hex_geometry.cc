#include "drawing/hex_geometry.h"

#include <string>

#include "base/stop.h"

namespace mapper {
namespace {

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

Layout LayoutOf(std::string_view word) {
  if (word.empty()) return Layout::kOddR;
  const std::optional<Layout> layout = LayoutNamed(word);
  if (!layout) {
    throw Refusal("Unknown layout '" + std::string(word) +
                  "': use odd-r, even-r, odd-q or even-q.");
  }
  return *layout;
}

bool HexGeometry::Pushed(int line) const {
  const bool odd = line % 2 != 0;
  return layout_ == Layout::kOddR || layout_ == Layout::kOddQ ? odd : !odd;
}

Point HexGeometry::Centre(Cell cell) const {
  if (pointy()) {
    return {kAcross / 2 + kAcross * cell.column +
                (Pushed(cell.row) ? kAcross / 2 : 0),
            kHalfHeight + kStep * cell.row};
  }
  return {kHalfHeight + kStep * cell.column,
          kAcross / 2 + kAcross * cell.row +
              (Pushed(cell.column) ? kAcross / 2 : 0)};
}

Point HexGeometry::Centre(std::size_t index) const {
  const auto width = static_cast<std::size_t>(size_.width);
  return Centre(
      Cell{static_cast<int>(index / width), static_cast<int>(index % width)});
}

std::string_view HexGeometry::Outline() const {
  return pointy() ? "M0-8l7 4v8l-7 4-7-4v-8z" : "M-8 0l4-7h8l4 7-4 7h-8z";
}

int HexGeometry::Width() const {
  return pointy() ? kAcross * size_.width + kAcross / 2
                  : kStep * size_.width + kHalfHeight / 2;
}

int HexGeometry::Height() const {
  return pointy() ? kStep * size_.height + kHalfHeight / 2
                  : kAcross * size_.height + kAcross / 2;
}

}  // namespace mapper
