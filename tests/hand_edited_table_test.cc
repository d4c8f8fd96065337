// Tables as designers type and save them: values placed anywhere in their
// columns, and a byte-order mark that an editor puts first.
#include <gtest/gtest.h>

#include <string>

#include "testing/fixtures.h"
#include "testing/program_runner.h"

namespace mapper::testing {
namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";

class HandEditedTable : public ::testing::Test {
 protected:
  ProgramRun Export() {
    return RunIn(directory_, ProgramPath("mapexport"), {});
  }
  ProgramRun Import() {
    return RunIn(directory_, ProgramPath("mapimport"), {});
  }
  ProgramRun View() { return RunIn(directory_, ProgramPath("mapview"), {}); }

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
  EXPECT_EQ(directory_.Read("MISS037.DAT"), MissionFile(map));
}

TEST_F(HandEditedTable, AByteOrderMarkAtTheStartChangesNothing) {
  const std::string mission =
      MissionFile({4,
                   2,
                   {1, 2, 3, 4, 5, 6, 7, 8},
                   {0, 0, 9, 0, 0, 9, 0, 0},
                   {-1, 257, -1, -1, 514, -1, -1, 257}});
  directory_.Write("MISS037.DAT", mission);
  ASSERT_EQ(Export().status, 0);
  const auto exported = directory_.Snapshot();
  const std::string table = directory_.Read("TRANSLAT.TBL");

  // The exporter reads the marked title line as the title and writes the
  // table back without the mark.
  directory_.Write("TRANSLAT.TBL", kByteOrderMark + table);
  const ProgramRun again = Export();
  EXPECT_EQ(again.status, 0) << again.screen;
  EXPECT_EQ(directory_.Snapshot(), exported);

  // The importer recognises a section line that follows the mark directly.
  directory_.Write("TRANSLAT.TBL",
                   kByteOrderMark + table.substr(table.find("! START OF ")));
  const ProgramRun imported = Import();
  EXPECT_EQ(imported.status, 0) << imported.screen;
  EXPECT_EQ(directory_.Read("MISS037.DAT"), mission);
}

// A line that begins with "!" but starts no section: the exporter reads the
// section word in it, the import skips it. The picture's legend says what
// the import converts.
TEST_F(HandEditedTable, ThePictureReadsTheTableAsTheImportDoes) {
  directory_.Write("MISS037.DAT",
                   MissionFile({2, 1, {12, 12}, {0, 0}, {-1, -1}}));
  directory_.Write("TRANSLAT.TBL",
                   TableSection("TERRAIN", EntryLine('@', 12) +
                                               "! VEHICLE entries below\r\n" +
                                               EntryLine('A', 345, "hill")) +
                       TableSection("OBJECT", EntryLine('@', 0)) +
                       TableSection("VEHICLE", EntryLine(' ', -1)));
  directory_.Write("37.TER", AsciiMapFile({"@A"}));
  directory_.Write("37.OBJ", AsciiMapFile({"@@"}));
  directory_.Write("37.VEH", AsciiMapFile({"  "}));

  const ProgramRun viewed = View();
  ASSERT_EQ(viewed.status, 0) << viewed.screen;
  const std::string picture = directory_.Read("37.svg");
  EXPECT_NE(picture.find(">345 'A' hill</text>"), std::string::npos) << picture;
  EXPECT_EQ(picture.find("(no character)"), std::string::npos) << picture;
  ASSERT_EQ(Import().status, 0);
  EXPECT_EQ(directory_.Read("MISS037.DAT"),
            MissionFile({2, 1, {12, 345}, {0, 0}, {-1, -1}}));
}

}  // namespace
}  // namespace mapper::testing
