/*
 * Checks the reading of a translation table at two levels: single value fields as a list of cases,
 * and whole files written into a scratch directory. The file tests mostly go through Load, which
 * starts from an unassigned table, so that a code no entry has set stays recognisable. Console
 * output is caught in a string, which lets the tests check both silence and the error text.
 */
#include "importer/section_loader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/stop.h"
#include "tests/fixtures.h"
#include "tests/program_runner.h"

namespace mapper::importer {
namespace {

using testing::EntryLine;
using testing::ScratchDirectory;
using testing::TableSection;

// One value field and the number it must give.
struct FieldCase {
  std::string field;  // columns 8 to 13 of an entry line
  std::int16_t value;
};

// GoogleTest finds this function by its argument's namespace; the quotes make the blanks of a
// failing field visible.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << '"' << c.field << '"';
}

class ValueOfFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ValueOfFieldTest, ConvertsANumberThatRunsToTheLastColumn) {
  EXPECT_EQ(ValueOfField(GetParam().field), GetParam().value);
}

// Numbers beyond 16 bits wrap: 65535 gives -1, and 999999 less 15 times 65536 gives 16959. A "$"
// starts a hexadecimal number and follows the sign, so "-$10" is -16.
INSTANTIATE_TEST_SUITE_P(
    Fields, ValueOfFieldTest,
    ::testing::Values(
        FieldCase{"  1234", 1234}, FieldCase{"    -7", -7},
        FieldCase{"    +5", 5}, FieldCase{"   $1F", 31},
        FieldCase{"  $ffF", 4095}, FieldCase{"  -$10", -16},
        FieldCase{" 32767", 32767}, FieldCase{" 32768", -32768},
        FieldCase{" 65535", -1}, FieldCase{"999999", 16959},
        FieldCase{"-32767", -32767}, FieldCase{"-32768", kUnassignedCode},
        // Anything that is not a number running to the last column gives 0.
        FieldCase{"1234  ", 0}, FieldCase{"   12x", 0}, FieldCase{"  1 2 ", 0},
        FieldCase{"      ", 0}, FieldCase{"     -", 0}, FieldCase{"     $", 0},
        FieldCase{"   $1G", 0}, FieldCase{"  +-5 ", 0}, FieldCase{"  - 5 ", 0},
        FieldCase{"   1.5", 0}));

TEST(FillTable, SetsEveryCode) {
  TableValues table{};
  // A value other than the fill value, in the upper half of the codes, shows that the fill also
  // replaces what was there.
  table[200] = 7;
  FillTable(table, kUnassignedCode);
  for (std::int16_t value : table) EXPECT_EQ(value, kUnassignedCode);
}

class LoadTableSectionTest : public ::testing::Test {
 protected:
  // The values the tag's section gives, starting from an unassigned table.
  TableValues Load(std::string_view tag, const std::string& contents) {
    // Each call writes the file again under the same name, so one test can load several contents
    // in turn.
    directory_.Write("T.TBL", contents);
    TableValues table;
    // The loader leaves codes without an entry alone, so the table needs a known value first.
    FillTable(table, kUnassignedCode);
    Console console(screen_, -1, Rendering::kPlain);
    LoadTableSection(console, tag, (directory_.path() / "T.TBL").string(),
                     table);
    return table;
  }

  ScratchDirectory directory_;
  std::ostringstream screen_;
};

// 'A' has another value in each section, so a value taken from the wrong section shows at once.
// The entry for 'T' stands before any header and must be passed over.
TEST_F(LoadTableSectionTest, TakesOnlyTheSelectedSection) {
  const std::string contents =
      "# CORVANTHULE 2 (tm) Mapper Version 1.0\r\n" + EntryLine('T', 9) +
      TableSection("TERRAIN", EntryLine('A', 1)) +
      TableSection("OBJECT", EntryLine('A', 2) + EntryLine('B', 3)) +
      TableSection("VEHICLE", EntryLine('A', 4));
  const TableValues terrain = Load("TER", contents);
  EXPECT_EQ(terrain['A'], 1);
  EXPECT_EQ(terrain['B'], kUnassignedCode) << "the section ends at the next";
  EXPECT_EQ(terrain['T'], kUnassignedCode)
      << "lines before the first section are never entries";
  EXPECT_EQ(Load("OBJ", contents)['B'], 3);
  EXPECT_EQ(Load("VEH", contents)['A'], 4) << "the last one ends at the end";
  EXPECT_EQ(screen_.str(), "") << "the loader writes nothing";
}

// The tag is compared as a prefix, so "TERRA INCOGNITA" opens the section for "TER". Case and the
// blank after "!" must match exactly.
TEST_F(LoadTableSectionTest, SelectsEveryLineThatBeginsWithTheHeader) {
  EXPECT_EQ(
      Load("TER", "! START OF TERRA INCOGNITA\r\n" + EntryLine('A', 1))['A'],
      1);
  EXPECT_EQ(Load("TER", "! start of terrain\r\n" + EntryLine('A', 1))['A'],
            kUnassignedCode)
      << "upper and lower case differ";
  EXPECT_EQ(Load("TER", "!START OF TERRAIN\r\n" + EntryLine('A', 1))['A'],
            kUnassignedCode);
}

// The remark and the header without its closing blank are skipped, so 'B' still belongs to the
// section. With the blank the header ends the section even though no tag follows, and 'C' is left
// out.
TEST_F(LoadTableSectionTest, OnlyTheStartOfASectionEndsIt) {
  const TableValues table =
      Load("OBJ", "! START OF OBJECT\r\n" + EntryLine('A', 1) +
                      "! a remark\r\n! START OF\r\n" + EntryLine('B', 2) +
                      "! START OF \r\n" + EntryLine('C', 3));
  EXPECT_EQ(table['A'], 1);
  EXPECT_EQ(table['B'], 2) << "\"! START OF\" lacks its closing blank";
  EXPECT_EQ(table['C'], kUnassignedCode);
}

// The character column decides which code is set: the first entry says 066, the code of 'B', but
// shows 'A', so 'A' gets 12. A carriage return alone ends a line too, which makes the two entries
// for 'E' separate lines.
TEST_F(LoadTableSectionTest, ReadsTheCharacterAndValueColumnsOnly) {
  const TableValues table = Load(
      "TER",
      "! START OF TERRAIN\n"
      " 066       12 A code column that disagrees\n"
      " 067       99 \n"  // no character column: ignored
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
  // The entry's value -32768 is the unassigned marker itself, so the result looks the same as no
  // entry.
  EXPECT_EQ(table['D'], kUnassignedCode);
  EXPECT_EQ(table['E'], 6) << "a later line replaces an earlier one";
  EXPECT_EQ(table[0xDB], 0x7FF);
  EXPECT_EQ(table[0], kUnassignedCode);
}

// Loading returns at the second header, although its tag is the same; its entries are neither
// merged nor preferred.
TEST_F(LoadTableSectionTest, ReadsOnlyTheFirstOfTwoEqualSections) {
  const TableValues table =
      Load("VEH",
           TableSection("VEHICLE", EntryLine('A', 1)) +
               TableSection("VEHICLE", EntryLine('A', 2) + EntryLine('B', 3)));
  EXPECT_EQ(table['A'], 1);
  EXPECT_EQ(table['B'], kUnassignedCode);
}

// Load is not used here, because it starts from unassigned codes; 77 shows that the caller's own
// values survive.
TEST_F(LoadTableSectionTest, KeepsTheValuesItHadWithoutTheSection) {
  directory_.Write("T.TBL", TableSection("TERRAIN", EntryLine('A', 1)));
  TableValues table;
  FillTable(table, 77);
  Console console(screen_, -1, Rendering::kPlain);
  LoadTableSection(console, "VEH", (directory_.path() / "T.TBL").string(),
                   table);
  for (std::int16_t value : table) EXPECT_EQ(value, 77);
}

TEST_F(LoadTableSectionTest, MissingFileStopsTheRun) {
  TableValues table;
  FillTable(table, kUnassignedCode);
  Console console(screen_, -1, Rendering::kPlain);
  const std::string name = (directory_.path() / "NONE.TBL").string();
  try {
    LoadTableSection(console, "TER", name, table);
    // Reached only if nothing was thrown; it makes the test fail instead of passing without a
    // check.
    FAIL() << "the run goes on";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(stop.status, 1);
  }
  EXPECT_EQ(screen_.str(), "*** ERROR: File " + name +
                               " was not found in current directory.\n");
}

}  // namespace
}  // namespace mapper::importer
