/*
 * Checks how one section is picked out of a table file's lines and its entries stored. Load fills
 * a table with the unassigned code and reads one segment's section into it, so a code that no
 * entry set shows as kUnassignedCode. The test of a missing section calls ReadTableSection
 * directly, since it needs other starting values.
 */
#include "format/section_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base/stop.h"
#include "testing/fixtures.h"

namespace mapper {
namespace {

using testing::EntryLine;
using testing::HandEntryLine;
using testing::TableSection;

constexpr SegmentKind kTerrain = SegmentKind::kTerrain;
constexpr SegmentKind kObject = SegmentKind::kObject;
constexpr SegmentKind kVehicle = SegmentKind::kVehicle;

// The values the segment's section gives, starting from an unassigned
// table.
TableValues Load(SegmentKind segment, const std::string& contents) {
  TableValues table;
  table.fill(kUnassignedCode);
  ReadTableSection(TableFileLines(contents), segment, "T.TBL", table);
  return table;
}

TEST(ReadTableSection, TakesOnlyTheSelectedSection) {
  const std::string contents =
      "# CORVANTHULE 2 (tm) Mapper Version 1.0\r\n" + EntryLine('T', 9) +
      TableSection("TERRAIN", EntryLine('A', 1)) +
      TableSection("OBJECT", EntryLine('A', 2) + EntryLine('B', 3)) +
      TableSection("VEHICLE", EntryLine('A', 4));
  const TableValues terrain = Load(kTerrain, contents);
  EXPECT_EQ(terrain['A'], 1);
  EXPECT_EQ(terrain['B'], kUnassignedCode) << "the section ends at the next";
  EXPECT_EQ(terrain['T'], kUnassignedCode)
      << "lines before the first section are never entries";
  EXPECT_EQ(Load(kObject, contents)['B'], 3);
  EXPECT_EQ(Load(kVehicle, contents)['A'], 4) << "the last one ends at the end";
}

TEST(ReadTableSection, SelectsEveryLineThatBeginsWithTheHeader) {
  // The tag is TER, not the whole word TERRAIN, so this line opens the terrain section too.
  EXPECT_EQ(
      Load(kTerrain, "! START OF TERRA INCOGNITA\r\n" + EntryLine('A', 1))['A'],
      1);
  EXPECT_EQ(Load(kTerrain, "! start of terrain\r\n" + EntryLine('A', 1))['A'],
            kUnassignedCode)
      << "upper and lower case differ";
  EXPECT_EQ(Load(kTerrain, "!START OF TERRAIN\r\n" + EntryLine('A', 1))['A'],
            kUnassignedCode);
}

TEST(ReadTableSection, OnlyTheStartOfASectionEndsIt) {
  // The last "! START OF " names no segment, yet it carries the full prefix and so ends the object
  // section before C.
  const TableValues table =
      Load(kObject, "! START OF OBJECT\r\n" + EntryLine('A', 1) +
                        "! a remark\r\n! START OF\r\n" + EntryLine('B', 2) +
                        "! START OF \r\n" + EntryLine('C', 3));
  EXPECT_EQ(table['A'], 1);
  EXPECT_EQ(table['B'], 2) << "\"! START OF\" lacks its closing blank";
  EXPECT_EQ(table['C'], kUnassignedCode);
}

TEST(ReadTableSection, ReadsTheCharacterAndValueColumnsOnly) {
  // The character column decides where a value goes: the first line is numbered 066, B's code, but
  // stores 12 under A. The lines numbered 067 have no character, so even the letter O in the
  // second is not refused. The CR alone after the first E ends its line, and $7FF is read as
  // hexadecimal.
  const TableValues table = Load(
      kTerrain,
      "! START OF TERRAIN\n"
      " 066       12 A code column that disagrees\n"
      " 067       99 \n"  // no character column: ignored
      " 067     1O  \n"   // and its value is not read
      " 032       -1   the blank\n"
      "                \n"  // blanks only: an empty line, not a blank's entry
      " 068   -32768 D\n"
      " 069        5 E\r"
      " 069        6 E\r\n"
      " 219     $7FF \xDB\n");
  EXPECT_EQ(table['A'], 12);
  EXPECT_EQ(table['B'], kUnassignedCode);
  EXPECT_EQ(table['C'], kUnassignedCode);
  EXPECT_EQ(table[' '], -1);
  // -32768 is kUnassignedCode itself, so D looks as if it had no entry.
  EXPECT_EQ(table['D'], kUnassignedCode);
  EXPECT_EQ(table['E'], 6) << "a later line replaces an earlier one";
  EXPECT_EQ(table[0xDB], 0x7FF);
  // The lines without a character were not stored under code 0 either.
  EXPECT_EQ(table[0], kUnassignedCode);
}

TEST(ReadTableSection, SkipsAByteOrderMarkBeforeTheFirstSectionLine) {
  EXPECT_EQ(Load(kTerrain, "\xEF\xBB\xBF" +
                               TableSection("TERRAIN", EntryLine('A', 1)))['A'],
            1);
}

// Only the entry lines of the section read are checked: a table with a slip
// in another section still gives this one.
TEST(ReadTableSection, RefusesNoValueInTheSectionItReads) {
  // The T line stands before the sections and is not read, though it holds no value either. The
  // line number in the message counts from the start of the file, not of the section.
  const std::string contents =
      HandEntryLine('T', "  1O  ") +
      TableSection("TERRAIN",
                   EntryLine('A', 1) + HandEntryLine('B', "12 3  ")) +
      TableSection("OBJECT", HandEntryLine('A', "12    "));
  EXPECT_EQ(Load(kObject, contents)['A'], 12);
  EXPECT_THAT([&] { Load(kTerrain, contents); },
              ::testing::ThrowsMessage<Refusal>(
                  "T.TBL line 6 (TERRAIN section): \"12 3  \" is not a "
                  "value."));
}

TEST(ReadTableSection, ReadsOnlyTheFirstOfTwoEqualSections) {
  // The second start line ends the reading altogether, so B is never reached.
  const TableValues table =
      Load(kVehicle,
           TableSection("VEHICLE", EntryLine('A', 1)) +
               TableSection("VEHICLE", EntryLine('A', 2) + EntryLine('B', 3)));
  EXPECT_EQ(table['A'], 1);
  EXPECT_EQ(table['B'], kUnassignedCode);
}

TEST(ReadTableSection, KeepsTheValuesItHadWithoutTheSection) {
  TableValues table;
  table.fill(77);
  // With no VEHICLE line the search runs to the end and returns before anything is stored.
  ReadTableSection(TableFileLines(TableSection("TERRAIN", EntryLine('A', 1))),
                   kVehicle, "T.TBL", table);
  for (std::int16_t value : table) EXPECT_EQ(value, 77);
}

}  // namespace
}  // namespace mapper
