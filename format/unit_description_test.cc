/*
 * Tests the describing of single values, the list of known units against SplitUnit, and the form
 * of the names. The limits on name and description length are held here, so a new type name that
 * is too long fails in this place.
 */
#include "format/unit_description.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace mapper {
namespace {

struct UnitCase {
  std::int16_t code;
  std::string description;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its code.
void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.code; }

class DescribeUnitTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(DescribeUnitTest, NamesNationalityAndType) {
  EXPECT_EQ(DescribeUnit(GetParam().code), GetParam().description);
}

// The cases sit on the edges of the type range: 53, 309 and 16437 are the last type of their flag,
// and 54, 310 and 16438 one past it. 768 is 0x0300, two flags at once, which matches no
// nationality.
INSTANTIATE_TEST_SUITE_P(
    Codes, DescribeUnitTest,
    ::testing::Values(
        UnitCase{-1, "No unit in this hexagon"},
        UnitCase{0, "Immobile red Rifles"},
        UnitCase{11, "Immobile red Mountaineers"},
        UnitCase{53, "Immobile red Airfields"}, UnitCase{54, "Unknown type"},
        UnitCase{255, "Unknown type"}, UnitCase{256, "Blue Rifles"},
        UnitCase{309, "Blue Airfields"}, UnitCase{310, "Unknown type"},
        UnitCase{512 + 15, "Red Armour"},
        UnitCase{1024 + 1, "Yellow Grenadiers"},
        UnitCase{2048 + 24, "Green Artillery"},
        UnitCase{4096 + 32, "Gray Frigates"},
        UnitCase{8192 + 42, "Brown Fighters"},
        UnitCase{16384, "Neutral Rifles"}, UnitCase{16437, "Neutral Airfields"},
        UnitCase{16438, "Unknown type"}, UnitCase{768, "Unknown type"},
        UnitCase{-2, "Unknown type"}, UnitCase{-32768, "Unknown type"}));

// Each of them once, and each a unit of its nationality and type.
TEST(KnownUnits, AreEveryNationalityWithEveryType) {
  std::set<UnitCode> seen;
  std::size_t k = 0;
  for (const UnitCode unit : KnownUnits()) {
    EXPECT_TRUE(seen.insert(unit).second) << unit;
    const std::optional<UnitParts> parts = SplitUnit(unit);
    ASSERT_TRUE(parts) << unit;
    // KnownUnits goes through all 54 types before the next flag, so k / 54 is the nationality and
    // k % 54 the type.
    EXPECT_EQ(static_cast<std::size_t>(parts->nationality),
              k / kUnitTypeNames.size());
    EXPECT_EQ(parts->type, k % kUnitTypeNames.size());
    ++k;
  }
  EXPECT_EQ(seen.size(), 432u);
  // The last entry, index 431: 0x40 * 256 + 53 = 16437.
  EXPECT_EQ(KnownUnits()[54 * 7 + 53], 16437);
}

TEST(UnitTypeNames, AreDistinctCapitalisedWordsOfThreeToTwelveLetters) {
  std::set<std::string_view> seen;
  for (std::string_view name : kUnitTypeNames) {
    EXPECT_GE(name.size(), 3u) << name;
    EXPECT_LE(name.size(), 12u) << name;
    // The checks above let the test run on after a failure; this one stops it before name[0] is
    // read.
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
    for (char letter : name) {
      EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(letter))) << name;
    }
    EXPECT_TRUE(seen.insert(name).second) << name << " twice";
  }
}

TEST(DescribeUnit, NoDescriptionIsLongerThan25Characters) {
  // Counted in int, since a 16-bit counter could never exceed 32767 to end the loop. The longest
  // text, "Immobile red Mountaineers", has 12 + 1 + 12 = 25 characters.
  for (int code = -32768; code <= 32767; ++code) {
    ASSERT_LE(DescribeUnit(static_cast<std::int16_t>(code)).size(), 25u)
        << code;
  }
}

}  // namespace
}  // namespace mapper
