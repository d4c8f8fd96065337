#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace mapper {

// How many hexagons hold each map value.
class ValueCounts {
 public:
  void Add(std::int16_t value) { ++counts_[Slot(value)]; }
  std::uint64_t operator[](std::int16_t value) const {
    return counts_[Slot(value)];
  }
  // The value most hexagons hold, the lowest of equals; none where none was
  // counted.
  std::optional<std::int16_t> MostCommon() const {
    std::optional<std::int16_t> most;
    std::uint64_t most_count = 0;
    for (int number = -32768; number <= 32767; ++number) {
      const auto value = static_cast<std::int16_t>(number);
      if ((*this)[value] > most_count) {
        most = value;
        most_count = (*this)[value];
      }
    }
    return most;
  }

 private:
  static std::uint16_t Slot(std::int16_t value) {
    return static_cast<std::uint16_t>(value);
  }

  // Counted straight in one entry a value: every hexagon adds to a count.
  std::vector<std::uint64_t> counts_ = std::vector<std::uint64_t>(65536);
};

}  // namespace mapper
