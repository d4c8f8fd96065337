#include "format/value_counts.h"

#include <gtest/gtest.h>

namespace mapper {
namespace {

TEST(ValueCounts, GiveTheMostCommonValueTheLowestOfEquals) {
  ValueCounts counts;
  EXPECT_EQ(counts.MostCommon(), std::nullopt);
  for (const std::int16_t value : {5, -3, 5, 7, -3, -32768, 32767, 32767}) {
    counts.Add(value);
  }
  EXPECT_EQ(counts[5], 2u);
  EXPECT_EQ(counts[-32768], 1u);
  EXPECT_EQ(counts[0], 0u);
  // -3, 5 and 32767 twice each: the negative one is the lowest.
  EXPECT_EQ(counts.MostCommon(), -3);
  counts.Add(32767);
  EXPECT_EQ(counts.MostCommon(), 32767);
}

}  // namespace
}  // namespace mapper
