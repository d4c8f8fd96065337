/*
 * Pins the number format that ReadTableValue accepts, the value each text stores, and the message
 * TableValueOrRefusal throws where there is none. The parameterised cases run the parser alone;
 * the tests after them go through the wrapper, which adds the place and shows the columns.
 */
#include "format/table_value.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "base/stop.h"
#include "format/translation_table.h"

namespace mapper {
namespace {

struct ValueCase {
  std::string columns;  // columns 8 to 13 of an entry line
  std::optional<std::int16_t> value;
};

// The quotes make blanks at either end visible when a case fails.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << '"' << c.columns << '"';
}

class ReadTableValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReadTableValueTest, GivesTheValueOrNothing) {
  EXPECT_EQ(ReadTableValue(GetParam().columns), GetParam().value);
}

constexpr std::nullopt_t kNoValue = std::nullopt;

// The minus is applied after the digits are gathered: " 40000" stores 40000 - 65536 = -25536,
// while "-$8000" is 32768 negated and just fits. A minus may split the digits, so "  12-3" gives
// -123, but a blank may not: reading " 1 2  " stops after the 1 and finds the 2 left over.
INSTANTIATE_TEST_SUITE_P(
    Columns, ReadTableValueTest,
    ::testing::Values(
        // Where the number stands in the columns does not matter.
        ValueCase{"    12", 12}, ValueCase{"12    ", 12},
        ValueCase{"  12  ", 12}, ValueCase{"000012", 12},
        ValueCase{"      ", 0},
        // One minus anywhere makes it negative; a plus only right before it.
        ValueCase{"   -12", -12}, ValueCase{"-   12", -12},
        ValueCase{"    1-", -1}, ValueCase{"12 -  ", -12},
        ValueCase{"  12-3", -123}, ValueCase{"    -0", 0},
        ValueCase{"    +5", 5}, ValueCase{"+5    ", 5},
        // Hexadecimal, either case, with the same minus.
        ValueCase{"$000FF", 255}, ValueCase{"   $1F", 31},
        ValueCase{"  $ffF", 4095}, ValueCase{"  +$10", 16},
        ValueCase{"  -$10", -16}, ValueCase{"  $-10", -16},
        ValueCase{" $FFFF", -1}, ValueCase{"-$8000", kUnassignedCode},
        // The range ends, and the numbers that store less 65536.
        ValueCase{" 32767", 32767}, ValueCase{" 32768", -32768},
        ValueCase{" 40000", 40000 - 65536}, ValueCase{" 65535", -1},
        ValueCase{"-32767", kReservedCode},
        ValueCase{"-32768", kUnassignedCode},
        // Typing slips and numbers out of range.
        ValueCase{"  1O  ", kNoValue}, ValueCase{" 1 2  ", kNoValue},
        ValueCase{"   1x2", kNoValue}, ValueCase{"   1.5", kNoValue},
        ValueCase{"999999", kNoValue}, ValueCase{" 65536", kNoValue},
        ValueCase{"-32769", kNoValue}, ValueCase{"$10000", kNoValue},
        ValueCase{"-$8001", kNoValue}, ValueCase{"-$FFFF", kNoValue},
        ValueCase{"   $1G", kNoValue}, ValueCase{"\t12   ", kNoValue},
        ValueCase{"+  5  ", kNoValue}, ValueCase{"  12+ ", kNoValue},
        ValueCase{"  $$1 ", kNoValue}, ValueCase{"  1$1 ", kNoValue},
        // Two signs.
        ValueCase{"--1   ", kNoValue}, ValueCase{" -  1-", kNoValue},
        ValueCase{"  +-5 ", kNoValue}, ValueCase{"  -+5 ", kNoValue},
        ValueCase{"  ++5 ", kNoValue},
        // A sign or "$" without digits.
        ValueCase{"     -", kNoValue}, ValueCase{"  +   ", kNoValue},
        ValueCase{"     $", kNoValue}, ValueCase{"    +$", kNoValue},
        ValueCase{"  -$  ", kNoValue}));

// Hexadecimal 10 is 16, and the minus before the "$" negates it; the place goes unused because a
// value is found.
TEST(TableValueOrRefusal, GivesAValue) {
  EXPECT_EQ(TableValueOrRefusal("  -$10", {"T.TBL", 3, SegmentKind::kTerrain}),
            -16);
}

// The line number is shown as given: counting from 1 is up to the caller.
TEST(TableValueOrRefusal, NamesTheTableLineAndSectionOfNoValue) {
  EXPECT_THAT(
      [] {
        TableValueOrRefusal("  1O  ",
                            {"TRANSLAT.TBL", 57, SegmentKind::kObject});
      },
      ::testing::ThrowsMessage<Refusal>(
          "TRANSLAT.TBL line 57 (OBJECT section): \"  1O  \" is not a value."));
}

// Byte 0xDB is no digit, which refuses the value. The message turns the columns into UTF-8,
// control byte 0x1B included, but takes the table name over unconverted.
TEST(TableValueOrRefusal, ShowsTheColumnsAsCodePage437Glyphs) {
  EXPECT_THAT(
      [] {
        TableValueOrRefusal("  1\xDB\x1B ",
                            {"Übersetzung.TBL", 1, SegmentKind::kVehicle});
      },
      ::testing::ThrowsMessage<Refusal>(
          "Übersetzung.TBL line 1 (VEHICLE section): \"  1█← \" is not a "
          "value."));
}

}  // namespace
}  // namespace mapper
