#pragma once

#include <array>
#include <cstdint>

#include "format/translation_table.h"
#include "format/value_map.h"

namespace mapper {

// The codes from 1 to 255 that stand for each value, lowest first, so that a
// hexagon costs a lookup rather than a scan of 255 codes.
class CodesByValue {
 public:
  explicit CodesByValue(const TableValues& values) {
    for (int code = 255; code >= 1; --code) {
      unsigned char& first = first_.Slot(values[code]);
      next_[code] = first;
      first = static_cast<unsigned char>(code);
    }
    for (int code = 1; code <= 255; ++code) only_[code] = next_[code] == 0;
  }

  // 0 for a value without a code.
  unsigned char First(std::int16_t value) const { return first_[value]; }
  // 0 after the last.
  unsigned char Next(unsigned char code) const { return next_[code]; }
  // Whether the first code of a value is its only one.
  bool IsOnly(unsigned char first) const { return only_[first]; }

 private:
  ValueMap<unsigned char> first_;
  std::array<unsigned char, 256> next_{};
  std::array<bool, 256> only_{};
};

}  // namespace mapper
