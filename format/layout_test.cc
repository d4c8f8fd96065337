/*
 * Tests that the layouts survive conversion to their words and to their column and parity flags
 * and back, and that an unknown word is told apart from one not given.
 */
#include "format/layout.h"

#include <gtest/gtest.h>

#include "base/stop.h"

namespace mapper {
namespace {

TEST(Layouts, AreNamedByTheirWordsAndNothingElse) {
  for (Layout layout :
       {Layout::kOddR, Layout::kEvenR, Layout::kOddQ, Layout::kEvenQ}) {
    // The round trip also proves that no two layouts share a word.
    EXPECT_EQ(LayoutNamed(LayoutName(layout)), layout);
  }
  EXPECT_EQ(LayoutNamed("odd"), std::nullopt);
  EXPECT_EQ(LayoutNamed("ODD-R"), std::nullopt);
  EXPECT_EQ(LayoutNamed(""), std::nullopt);
  EXPECT_EQ(LayoutOf(""), Layout::kOddR);
  EXPECT_EQ(LayoutOf("even-q"), Layout::kEvenQ);
  EXPECT_THROW(LayoutOf("odd"), Refusal);
}
// What a Tiled map's stagger says: its axis and its index.
TEST(Layouts, AreTheirShiftedLinesAndTheirParity) {
  for (Layout layout :
       {Layout::kOddR, Layout::kEvenR, Layout::kOddQ, Layout::kEvenQ}) {
    EXPECT_EQ(LayoutShifting(ShiftsColumns(layout), ShiftsOdd(layout)), layout);
  }
  EXPECT_TRUE(ShiftsColumns(Layout::kEvenQ));
  EXPECT_FALSE(ShiftsColumns(Layout::kOddR));
  EXPECT_TRUE(ShiftsOdd(Layout::kOddQ));
  EXPECT_FALSE(ShiftsOdd(Layout::kEvenR));
}

}  // namespace
}  // namespace mapper
