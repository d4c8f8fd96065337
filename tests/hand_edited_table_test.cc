// Tables as designers type them: values placed anywhere in their columns.
#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures.h"
#include "tests/program_runner.h"

namespace mapper::testing {
namespace {

class HandEditedTable : public ::testing::Test {
 protected:
  ProgramRun Export() { return RunIn(directory_, MAPEXPORT_PATH, {}); }
  ProgramRun Import() { return RunIn(directory_, MAPIMPORT_PATH, {}); }

  ScratchDirectory directory_;
};

TEST_F(HandEditedTable, ValuesOutOfLineExportAndImportAsMeant) {
  const std::string table =
      TableSection("TERRAIN", HandEntryLine('@', "12    ") +
                                  HandEntryLine('A', " 345  ")) +
      TableSection("OBJECT", HandEntryLine('@', "0     ")) +
      TableSection("VEHICLE",
                   HandEntryLine(' ', "-   1 ") + HandEntryLine('!', "$101  "));
  MissionMap map = {3,
                    2,
                    {12, 345, 12, 12, 12, 345},
                    {0, 0, 0, 0, 0, 0},
                    {-1, 257, -1, -1, -1, -1}};
  directory_.Write("MISS037.DAT", MissionFile(map));
  directory_.Write("TRANSLAT.TBL", table);

  const ProgramRun exported = Export();
  ASSERT_EQ(exported.status, 0) << exported.screen;
  EXPECT_EQ(directory_.Read("37.TER"), AsciiMapFile({"@A@", "@@A"}));
  EXPECT_EQ(directory_.Read("37.OBJ"), AsciiMapFile({"@@@", "@@@"}));
  EXPECT_EQ(directory_.Read("37.VEH"), AsciiMapFile({" ! ", "   "}));
  const std::string rewritten = directory_.Read("TRANSLAT.TBL");
  for (const std::string& entries :
       {EntryLine('@', 12) + EntryLine('A', 345), EntryLine('@', 0),
        EntryLine(' ', -1) + EntryLine('!', 257)}) {
    EXPECT_NE(rewritten.find(entries), std::string::npos)
        << "the rewritten table holds the values right-aligned:\n"
        << entries;
  }

  // The same table again, as typed, and a map that moves the two terrain
  // values about.
  directory_.Write("TRANSLAT.TBL", table);
  directory_.Write("37.TER", AsciiMapFile({"A@@", "@@A"}));
  const ProgramRun imported = Import();
  ASSERT_EQ(imported.status, 0) << imported.screen;
  map.terrain = {345, 12, 12, 12, 12, 345};
  EXPECT_TRUE(directory_.Read("MISS037.DAT") == MissionFile(map));
}

}  // namespace
}  // namespace mapper::testing
