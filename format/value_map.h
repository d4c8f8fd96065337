#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mapper {

// One T for each of the 65536 map values, each value-initialised at first,
// kept in pages of 256 values: only the high bytes of values that were set
// have a page of their own, so that a map is quick to make and to clear,
// and a lookup costs two loads.
template <typename T>
class ValueMap {
 public:
  ValueMap() { Clear(); }
  // A copy would share the pages. A move keeps them where they are; the map
  // moved from is to be cleared before it is used again.
  ValueMap(const ValueMap&) = delete;
  ValueMap& operator=(const ValueMap&) = delete;
  ValueMap(ValueMap&&) = default;
  ValueMap& operator=(ValueMap&&) = default;

  const T& operator[](std::int16_t value) const {
    const auto slot = static_cast<std::uint16_t>(value);
    return (*page_of_high_byte_[slot >> 8])[slot & 0xFF];
  }

  // The value's own T, to be set.
  T& Slot(std::int16_t value) {
    const auto slot = static_cast<std::uint16_t>(value);
    Page*& page = page_of_high_byte_[slot >> 8];
    if (page == &pages_.front()) page = &pages_.emplace_back();
    return (*page)[slot & 0xFF];
  }

  void Clear() {
    pages_.clear();
    // Never more than one page for each high byte and the shared one of
    // the values without a page: the pages never move.
    pages_.reserve(257);
    page_of_high_byte_.fill(&pages_.emplace_back());
  }

 private:
  using Page = std::array<T, 256>;

  std::vector<Page> pages_;  // the first read by every unset high byte
  std::array<Page*, 256> page_of_high_byte_;
};

}  // namespace mapper
