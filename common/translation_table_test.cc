/*
 * Pins down how a table's text is read, from the number in a value field to the class of a line
 * and the columns of an entry. The number cases run as one parameterised test, where nullopt
 * stands for a refused text. The entry tests build their lines column by column, so the blanks in
 * the literals matter.
 */
#include "common/translation_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mapper {
namespace {

struct NumberCase {
  std::string text;
  std::optional<std::int16_t> value;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class ParseTableNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseTableNumberTest, AcceptsSignDecimalAndHexOnly) {
  EXPECT_EQ(ParseTableNumber(GetParam().text), GetParam().value)
      << '"' << GetParam().text << '"';
}

// Numbers beyond 16 bits are expected to wrap, not to be refused: 120000 - 131072 gives -11072,
// and $FFFFFF keeps its low 16 bits, which are -1. The sign stands before the '$', so "-$10" is
// -16 but "$-5" is refused, as are blanks on either side.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTableNumberTest,
    ::testing::Values(
        NumberCase{"0", 0}, NumberCase{"1234", 1234}, NumberCase{"-12", -12},
        NumberCase{"+5", 5}, NumberCase{"$1F", 31}, NumberCase{"$ff", 255},
        NumberCase{"-$10", -16}, NumberCase{"32767", 32767},
        NumberCase{"32768", -32768}, NumberCase{"65535", -1},
        NumberCase{"120000", -11072}, NumberCase{"-32769", 32767},
        NumberCase{"$FFFFFF", -1}, NumberCase{"", std::nullopt},
        NumberCase{"-", std::nullopt}, NumberCase{"$", std::nullopt},
        NumberCase{"+$", std::nullopt}, NumberCase{"12a", std::nullopt},
        NumberCase{"1F", std::nullopt}, NumberCase{" 5", std::nullopt},
        NumberCase{"5 ", std::nullopt}, NumberCase{"--5", std::nullopt},
        NumberCase{"$-5", std::nullopt}));

TEST(ClassifyLine, CommentsSectionsAndEntries) {
  EXPECT_EQ(ClassifyLine(""), LineClass::kComment);
  EXPECT_EQ(ClassifyLine("     "), LineClass::kComment);
  EXPECT_EQ(ClassifyLine("# note"), LineClass::kComment);
  EXPECT_EQ(ClassifyLine("! START OF OBJECT TRANSLATION TABLE"),
            LineClass::kSection);
  EXPECT_EQ(ClassifyLine(" 064     1234 @ "), LineClass::kEntry);
  // Only the first column makes a comment, so a '#' after blanks does not.
  EXPECT_EQ(ClassifyLine("  #"), LineClass::kEntry);
}

TEST(SplitEntryLine, TakesValueCharacterAndCommentColumns) {
  const auto entry = SplitEntryLine(" 064     1234 @ a comment");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->value_text, "  1234");
  EXPECT_EQ(entry->character, '@');
  EXPECT_EQ(entry->comment, "a comment");
}

TEST(SplitEntryLine, CommentIsCutAtFortyAndEmptyOnShortLines) {
  const std::string head = " 065        1 A ";
  // The head is 16 characters long, so the comment starts right after it; cut to 15, the line ends
  // with its character column.
  EXPECT_EQ(SplitEntryLine(head + std::string(50, 'c'))->comment,
            std::string(40, 'c'));
  EXPECT_EQ(SplitEntryLine(head)->comment, "");
  EXPECT_EQ(SplitEntryLine(head.substr(0, 15))->comment, "");
  EXPECT_EQ(SplitEntryLine(head.substr(0, 15))->character, 'A');
}

TEST(SplitEntryLine, ALineWithoutCharacterColumnHasNoEntry) {
  // This line has 14 characters, one fewer than an entry needs to reach its character column.
  EXPECT_FALSE(SplitEntryLine(" 065        1 "));
  EXPECT_FALSE(SplitEntryLine("x"));
}

}  // namespace
}  // namespace mapper
