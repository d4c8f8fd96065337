/*
 * Pins down how lines of a table file are told apart and cut into columns, how the file is split
 * into lines, and what a new table holds. The sample lines are laid out by column, so a blank more
 * or less in them changes what is tested.
 */
#include "format/translation_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace mapper {
namespace {

TEST(ClassifyLine, CommentsSectionsAndEntries) {
  EXPECT_EQ(ClassifyLine(""), LineClass::kComment);
  EXPECT_EQ(ClassifyLine("     "), LineClass::kComment);
  EXPECT_EQ(ClassifyLine("# note"), LineClass::kComment);
  EXPECT_EQ(ClassifyLine("! START OF OBJECT TRANSLATION TABLE"),
            LineClass::kSection);
  EXPECT_EQ(ClassifyLine(" 064     1234 @ "), LineClass::kEntry);
  // Only the very first character decides, so an indented "#" does not make a comment.
  EXPECT_EQ(ClassifyLine("  #"), LineClass::kEntry);
}

TEST(SplitEntryLine, TakesValueCharacterAndCommentColumns) {
  const auto entry = SplitEntryLine(" 064     1234 @ a comment");
  ASSERT_TRUE(entry);
  // The field is six wide, from index 7 to 12, and its leading blanks are kept for whoever parses
  // the number.
  EXPECT_EQ(entry->value_text, "  1234");
  EXPECT_EQ(entry->character, '@');
  EXPECT_EQ(entry->comment, "a comment");
}

TEST(SplitEntryLine, CommentIsCutAtFortyAndEmptyOnShortLines) {
  // Exactly 16 characters: everything up to the comment, and none of it.
  const std::string head = " 065        1 A ";
  EXPECT_EQ(SplitEntryLine(head + std::string(50, 'c'))->comment,
            std::string(40, 'c'));
  EXPECT_EQ(SplitEntryLine(head)->comment, "");
  EXPECT_EQ(SplitEntryLine(head.substr(0, 15))->comment, "");
  EXPECT_EQ(SplitEntryLine(head.substr(0, 15))->character, 'A');
}

TEST(SplitEntryLine, ALineWithoutCharacterColumnHasNoEntry) {
  // 14 characters, one short of the character column at index 14.
  EXPECT_FALSE(SplitEntryLine(" 065        1 "));
  EXPECT_FALSE(SplitEntryLine("x"));
}

TEST(TableFileLines, SkipsAByteOrderMarkAtTheStartOnly) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(TableFileLines("\xEF\xBB\xBF! START OF\r\n\xEF\xBB\xBF#"),
            (Lines{"! START OF", "\xEF\xBB\xBF#"}));
  EXPECT_EQ(TableFileLines("\xEF\xBB\xBF"), Lines{});
  // Two of the mark's three bytes are no mark and stay in the line.
  EXPECT_EQ(TableFileLines("\xEF\xBB!\r\n"), Lines{"\xEF\xBB!"});
  EXPECT_EQ(TableFileLines("a\rb"), (Lines{"a", "b"}));
}

TEST(NewTable, HoldsOnlyTheReservedCodesAndBlankComments) {
  const TranslationTable table;
  for (int code = 0; code < 256; ++code) {
    // The codes are spelt out here instead of taken from kReservedCodes, so that a change to that
    // list fails the test.
    const bool reserved = code == 0 || code == 7 || code == 8 || code == 9 ||
                          code == 10 || code == 13 || code == 25;
    EXPECT_EQ(table.values[code], reserved ? kReservedCode : kUnassignedCode)
        << code;
    EXPECT_EQ(table.comments[code], std::string(40, ' '));
  }
}

}  // namespace
}  // namespace mapper
