#include "format/value_map.h"

#include <gtest/gtest.h>

#include <utility>

namespace mapper {
namespace {

// Values that share a high byte share a page; the rest read the shared page
// of unset values, which must never take a write.
TEST(ValueMap, KeepsEachValueApartAcrossAndWithinPages) {
  ValueMap<int> map;
  const std::int16_t set[] = {-32768, -1, 0, 1, 255, 256, 32767, 0x1234};
  for (std::int16_t value : set) map.Slot(value) = value + 100000;
  for (std::int16_t value : set) EXPECT_EQ(map[value], value + 100000);
  for (std::int16_t unset : {-32767, -2, 2, 254, 257, 0x1235, 0x7700}) {
    EXPECT_EQ(map[unset], 0) << unset;
  }
}

TEST(ValueMap, ClearedOrMovedHoldsWhatItShould) {
  ValueMap<bool> map;
  map.Slot(500) = true;
  ValueMap<bool> moved = std::move(map);
  EXPECT_TRUE(moved[500]);
  moved.Slot(-500) = true;
  EXPECT_TRUE(moved[-500]);
  moved.Clear();
  EXPECT_FALSE(moved[500]);
  EXPECT_FALSE(moved[-500]);
  moved.Slot(7) = true;
  EXPECT_TRUE(moved[7]);
  EXPECT_FALSE(moved[8]);
}

// Every high byte with a page of its own: the pages must not move while
// they are made.
TEST(ValueMap, TakesAPageForEveryHighByte) {
  ValueMap<unsigned char> map;
  for (int high = 0; high < 256; ++high) {
    map.Slot(static_cast<std::int16_t>(high * 256 - 32768 + high)) =
        static_cast<unsigned char>(high);
  }
  for (int high = 0; high < 256; ++high) {
    const auto value = static_cast<std::int16_t>(high * 256 - 32768 + high);
    EXPECT_EQ(map[value], high);
    EXPECT_EQ(map[static_cast<std::int16_t>(value ^ 1)], 0);
  }
}

}  // namespace
}  // namespace mapper
