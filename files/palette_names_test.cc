/*
 * Checks the palette names, the image names and the relative paths against literal expected
 * strings. The first and last run over tables of cases, each case a struct handed to one
 * parameterized test, so a new case needs only a new row. No palette file has to exist, since only
 * names are compared; the current folder matters for the relative ones.
 */
#include "files/palette_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace mapper {
namespace {

struct NamesCase {
  std::string table;
  std::string map;
  std::string terrain;  // the others differ in their segment's word only
  std::string vehicle;
  std::string images;
  std::string images_in_tilesets;
  // The one expected name that depends on the map as well as on the table.
  std::string terrain_in_map;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NamesCase; a failed case is then shown by its table and map.
void PrintTo(const NamesCase& c, std::ostream* os) {
  *os << c.table << " for " << c.map;
}

class PaletteNamesCases : public ::testing::TestWithParam<NamesCase> {};

TEST_P(PaletteNamesCases, AreTheTablesWithoutItsExtension) {
  const NamesCase& c = GetParam();
  const PaletteNames names = PaletteNamesOf(c.table, c.map);
  EXPECT_EQ(names.tilesets[SegmentKind::kTerrain], c.terrain);
  EXPECT_EQ(names.tilesets[SegmentKind::kVehicle], c.vehicle);
  EXPECT_EQ(names.images, c.images);
  EXPECT_EQ(names.images_in_tilesets, c.images_in_tilesets);
  EXPECT_EQ(names.in_map[SegmentKind::kTerrain], c.terrain_in_map);
}

// The rows go from a bare name to the edges of the extension rule. In "a.b/TABLE" the only dot is
// the folder's, and in "/t/.TBL" it leads the name, so both keep their whole name before the new
// endings. The last map lies one folder below its table, hence the "../".
INSTANTIATE_TEST_SUITE_P(
    Tables, PaletteNamesCases,
    ::testing::Values(
        NamesCase{"TRANSLAT.TBL", "37.tmj", "TRANSLAT.terrain.tsj",
                  "TRANSLAT.vehicle.tsj", "TRANSLAT.tiles", "TRANSLAT.tiles",
                  "TRANSLAT.terrain.tsj"},
        NamesCase{"campaign/T.TBL", "maps/37.tmj", "campaign/T.terrain.tsj",
                  "campaign/T.vehicle.tsj", "campaign/T.tiles", "T.tiles",
                  "../campaign/T.terrain.tsj"},
        // Only the last extension goes, and only one of the own name.
        NamesCase{"a.b/T.old.TBL", "a.b/37.tmj", "a.b/T.old.terrain.tsj",
                  "a.b/T.old.vehicle.tsj", "a.b/T.old.tiles", "T.old.tiles",
                  "T.old.terrain.tsj"},
        NamesCase{"a.b/TABLE", "37.tmj", "a.b/TABLE.terrain.tsj",
                  "a.b/TABLE.vehicle.tsj", "a.b/TABLE.tiles", "TABLE.tiles",
                  "a.b/TABLE.terrain.tsj"},
        NamesCase{"/t/.TBL", "/t/m/37.tmj", "/t/.TBL.terrain.tsj",
                  "/t/.TBL.vehicle.tsj", "/t/.TBL.tiles", ".TBL.tiles",
                  "../.TBL.terrain.tsj"}));

// Covers both ends of the 16-bit range: 0 still fills five digits and 65535 uses them all.
TEST(PaletteImageNames, GiveTheIdInFiveDigits) {
  EXPECT_EQ(PaletteImageName(SegmentKind::kTerrain, 65), "terrain-00065.svg");
  EXPECT_EQ(PaletteImageName(SegmentKind::kObject, 0), "object-00000.svg");
  EXPECT_EQ(PaletteImageName(SegmentKind::kVehicle, 65535),
            "vehicle-65535.svg");
}

struct RelativeCase {
  // A relative folder or name counts from the current folder.
  std::string folder;
  std::string name;
  std::string expected;
};

class RelativeNames : public ::testing::TestWithParam<RelativeCase> {};

TEST_P(RelativeNames, LeadFromTheFolderToTheFile) {
  const RelativeCase& c = GetParam();
  // Compared as text, so a doubled or closing '/' would fail even where it led to the same file.
  EXPECT_EQ(RelativeName(c.folder, c.name), c.expected);
}

// The current folder's own name, which a path out of a folder above it
// passes through.
const std::string kHere = std::filesystem::current_path().filename().string();

// One "../" is expected for each folder left after the common start: "/a/b/c" and "/x/T" share
// nothing, which gives three, while "/" has no folder to leave. From "../m" to "T" the path climbs
// once to the parent and comes back down through the current folder, whose name varies with where
// the test runs.
INSTANTIATE_TEST_SUITE_P(
    Paths, RelativeNames,
    ::testing::Values(RelativeCase{"/a/b", "/a/b/T", "T"},
                      RelativeCase{"/a/b", "/a/c/T", "../c/T"},
                      RelativeCase{"/a/b/c", "/x/T", "../../../x/T"},
                      RelativeCase{"/", "/x/T", "x/T"},
                      RelativeCase{"/a/./b/../c//", "/a/c/d/T", "d/T"},
                      RelativeCase{"/a", "/../a/T", "T"},
                      RelativeCase{".", "a/T", "a/T"},
                      RelativeCase{"m", "T", "../T"},
                      RelativeCase{"../m", "T", "../" + kHere + "/T"},
                      RelativeCase{"m", "../T", "../../T"},
                      // Within a share, and out of one: no path leads there.
                      RelativeCase{"//s/share/a", "//s/share/b/T", "../b/T"},
                      RelativeCase{"//s/one/a", "//s/two/T", "//s/two/T"},
                      RelativeCase{"/a", "//s/x/T", "//s/x/T"}));

}  // namespace
}  // namespace mapper
