/*
 * Runs DiscoverNewTypes over small missions written to a scratch file and checks the codes it
 * hands out, the comments and the exact screen text. A test prepares tables_, calls Discover, or
 * Refusal where a stop is expected, and then looks at tables_ and screen_. The expected screen
 * texts show rows as they end up, so text that was written over does not appear in them.
 * VehicleOverflow starts from a full vehicle table to reach the replacement path.
 */
#include "exporter/discovery.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "base/stop.h"
#include "files/mission_file.h"
#include "format/table_loader.h"
#include "testing/fixtures.h"
#include "testing/scratch_directory.h"

namespace mapper::exporter {
namespace {

using testing::MissionMap;

// Each vector needs width times height values, since discovery reads one per hexagon from every
// segment.
MissionMap Map(std::int16_t width, std::int16_t height,
               std::vector<std::int16_t> terrain,
               std::vector<std::int16_t> object,
               std::vector<std::int16_t> vehicle) {
  return MissionMap{width, height, std::move(terrain), std::move(object),
                    std::move(vehicle)};
}

// A map whose segments each hold the given values, one per hexagon.
MissionMap LineOfValues(const std::vector<std::int16_t>& terrain,
                        const std::vector<std::int16_t>& object,
                        const std::vector<std::int16_t>& vehicle) {
  // The width comes from the terrain alone, so the other two vectors must have the same length.
  return Map(static_cast<std::int16_t>(terrain.size()), 1, terrain, object,
             vehicle);
}

// Distinct consecutive values, each of which needs its own code. A fresh table has room for 249 of
// them: 256 codes less the seven reserved ones 0, 7 to 10, 13 and 25.
std::vector<std::int16_t> Counting(int count, int first = 1000) {
  std::vector<std::int16_t> values;
  for (int i = 0; i < count; ++i) {
    values.push_back(static_cast<std::int16_t>(first + i));
  }
  return values;
}

// The codes, lowest first per range, that new values get in turn.
std::vector<int> Codes(std::initializer_list<std::pair<int, int>> ranges) {
  // Ranges are joined in the order given, both ends included: {64, 255} and {1, 6} give 64 to 255,
  // then 1 to 6, as a scan that wraps around does.
  std::vector<int> codes;
  for (auto [first, last] : ranges) {
    for (int code = first; code <= last; ++code) codes.push_back(code);
  }
  return codes;
}

class Discovery : public ::testing::Test {
 protected:
  void SetUp() override { tables_ = SegmentTables(); }

  // Discovery reads the segments from the mission file.
  void Discover(const MissionMap& map) {
    directory_.Write("M.DAT", testing::MissionFile(map));
    MissionReader mission((directory_.path() / "M.DAT").string(),
                          MissionReader::Access::kRead);
    Console console(screen_, -1, Rendering::kPlain);
    // A fixed stamp in place of the clock lets tests compare the comments of new entries.
    DiscoverNewTypes(console, mission, MapSize{map.width, map.height}, tables_,
                     [] { return "stamp"; });
  }

  // Runs discovery that must be refused; gives the refusal's message.
  std::string Refusal(const MissionMap& map) {
    // Inside the fixture the plain name Refusal means this method, so the exception has to be
    // caught as mapper::Refusal.
    try {
      Discover(map);
    } catch (const mapper::Refusal& refusal) {
      return refusal.what();
    }
    // Records the failure without leaving the method; the empty text then fails the caller's
    // comparison too.
    ADD_FAILURE() << "discovery goes on";
    return "";
  }

  testing::ScratchDirectory directory_;
  SegmentTables tables_;
  std::ostringstream screen_;
};

TEST_F(Discovery, GivesFirstValuesAtAndBlankWithTheirComments) {
  // Object 0 and vehicle -1 are ordinary values here, not marks for a free code, so each is given
  // one.
  Discover(Map(1, 1, {5}, {0}, {-1}));
  EXPECT_EQ(tables_[SegmentKind::kTerrain].values['@'], 5);
  EXPECT_EQ(tables_[SegmentKind::kTerrain].comments['@'], "stamp");
  EXPECT_EQ(tables_[SegmentKind::kObject].values['@'], 0);
  EXPECT_EQ(tables_[SegmentKind::kObject].comments['@'], "stamp");
  EXPECT_EQ(tables_[SegmentKind::kVehicle].values[' '], -1);
  EXPECT_EQ(tables_[SegmentKind::kVehicle].comments[' '],
            "No unit in this hexagon");
}

TEST_F(Discovery, HandsOutTerrainCodesFromAtAroundSkippingReservedOnes) {
  // Exactly as many values as there are free codes. The other segments repeat one value, so only
  // the terrain table fills up.
  const auto values = Counting(249);
  Discover(LineOfValues(values, std::vector<std::int16_t>(249, 0),
                        std::vector<std::int16_t>(249, -1)));
  // Value 1000 goes to code 64 and 1191 to 255; the scan then wraps to 0, which is reserved, and
  // 1192 goes to code 1.
  const std::vector<int> order =
      Codes({{64, 255}, {1, 6}, {11, 12}, {14, 24}, {26, 63}});
  // Stops the test here on a mismatch, since the loop indexes both vectors by the same k.
  ASSERT_EQ(order.size(), values.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    EXPECT_EQ(tables_[SegmentKind::kTerrain].values[order[k]], values[k])
        << "code " << order[k];
  }
}

TEST_F(Discovery, HandsOutVehicleCodesFromTheBlankAround) {
  const auto values = Counting(249, 3000);  // two nationality flags at once
  Discover(LineOfValues(std::vector<std::int16_t>(249, 0),
                        std::vector<std::int16_t>(249, 0), values));
  // Starting at the blank, 224 values fit up to code 255, so 3224 is the first to wrap around, to
  // code 1.
  const std::vector<int> order =
      Codes({{32, 255}, {1, 6}, {11, 12}, {14, 24}, {26, 31}});
  ASSERT_EQ(order.size(), values.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    EXPECT_EQ(tables_[SegmentKind::kVehicle].values[order[k]], values[k])
        << "code " << order[k];
    EXPECT_EQ(tables_[SegmentKind::kVehicle].comments[order[k]],
              "Unknown type");
  }
}

TEST_F(Discovery, AddsARepeatedValueOnceAndEachSegmentItsOwn) {
  // Terrain and object both hold 7, yet each table gets its own entry for it. The count line tells
  // new entries, not hexagons: 1, 2 and 1.
  Discover(LineOfValues({7, 7, 7}, {7, 7, 8}, {-1, -1, -1}));
  EXPECT_EQ(tables_[SegmentKind::kTerrain].values['@'], 7);
  EXPECT_EQ(tables_[SegmentKind::kTerrain].values['A'], kUnassignedCode);
  EXPECT_EQ(tables_[SegmentKind::kObject].values['@'], 7);
  EXPECT_EQ(tables_[SegmentKind::kObject].values['A'], 8);
  EXPECT_EQ(screen_.str(),
            "Adding entries to your table: 1 terrain, 2 object and 1 vehicle "
            "type(s).");
}

TEST_F(Discovery, FillsTheFirstFreeCodeAndKnowsLoadedValues) {
  tables_[SegmentKind::kTerrain].values['@'] = 1;
  tables_[SegmentKind::kTerrain].values['B'] = 2;
  tables_[SegmentKind::kTerrain].values[9] =
      3;  // a reserved code the table file gave a value
  // Value 3 counts as held through code 9, so only 4 is new and fills the gap at 'A'. Were 3 not
  // recognized, it would take 'A' and push 4 on to 'C', past the loaded 'B'.
  Discover(LineOfValues({1, 2, 3, 4}, {0, 0, 0, 0}, {-1, -1, -1, -1}));
  EXPECT_EQ(tables_[SegmentKind::kTerrain].values['A'], 4);
  EXPECT_EQ(tables_[SegmentKind::kTerrain].values['C'], kUnassignedCode);
}

TEST_F(Discovery, ShowsADotEvery256HexagonsWhenNothingIsNew) {
  tables_[SegmentKind::kTerrain].values['@'] = 1;
  tables_[SegmentKind::kObject].values['@'] = 1;
  tables_[SegmentKind::kVehicle].values[' '] = 1;
  // 4096 hexagons at 256 to a dot give 16 dots.
  Discover(Map(64, 64, std::vector<std::int16_t>(4096, 1),
               std::vector<std::int16_t>(4096, 1),
               std::vector<std::int16_t>(4096, 1)));
  EXPECT_EQ(screen_.str(),
            "Looking for new types................ (none found)");
}

TEST_F(Discovery, EmptyMapFindsNothing) {
  // A width of zero leaves no hexagons whatever the height, so no run is read and no dot is
  // written.
  Discover(Map(0, 7, {}, {}, {}));
  EXPECT_EQ(screen_.str(), "Looking for new types (none found)");
}

TEST_F(Discovery, CountLineFromTheFirstNewValueOnReplacesTheDots) {
  tables_[SegmentKind::kTerrain].values['@'] = 1;
  tables_[SegmentKind::kObject].values['@'] = 1;
  tables_[SegmentKind::kVehicle].values[' '] = 1;
  // The runs cover hexagons 1 to 256, 257 to 512 and 513 to 600. The first gets a dot; the second
  // holds the first new value, so from there on the count line takes the row and hexagon 512 gets
  // no dot.
  std::vector<std::int16_t> terrain(600, 1);
  terrain[299] = 2;  // hexagon 300
  terrain[599] = 3;
  Discover(Map(600, 1, terrain, std::vector<std::int16_t>(600, 1),
               std::vector<std::int16_t>(600, 1)));
  EXPECT_EQ(screen_.str(),
            "Adding entries to your table: 2 terrain, 0 object and 0 vehicle "
            "type(s).");
}

TEST_F(Discovery, FullTerrainTableStops) {
  // One value more than the table takes. All 250 hexagons fall into a single run, so the stop
  // comes before that run's count line is due, and it is the handler for the stop that writes it.
  const auto values = Counting(250);
  EXPECT_EQ(Refusal(LineOfValues(values, std::vector<std::int16_t>(250, 0),
                                 std::vector<std::int16_t>(250, -1))),
            "The terrain translation table has no free character left for "
            "the new value 1249 of hexagon 250.");
  EXPECT_EQ(screen_.str(),
            "Adding entries to your table: 249 terrain, 1 object and 1 "
            "vehicle type(s).")
      << "the counts so far come before the stop";
}

TEST_F(Discovery, RefusesTheValuesThatMarkUnassignedAndReservedCodes) {
  for (const std::int16_t special : {kUnassignedCode, kReservedCode}) {
    // The first round leaves entries in the tables and text on the screen, which would spoil the
    // second.
    tables_ = SegmentTables();
    screen_.str("");
    EXPECT_EQ(Refusal(LineOfValues({1, 2}, {1, special}, {1, 1})),
              "The object value " + std::to_string(special) +
                  " of hexagon 2 cannot be given a character in a "
                  "translation table.");
    // Terrain value 2 has its code by the time the object value is refused, but the count line
    // takes over the counts only after a hexagon is done, so it still says 1 terrain.
    EXPECT_EQ(screen_.str(),
              "Adding entries to your table: 1 terrain, 1 object and 1 "
              "vehicle type(s).")
        << "counted as of the last whole hexagon";
  }
}

// A vehicle table full of entries, only the first of which the map uses.
class VehicleOverflow : public Discovery {
 protected:
  // Fills all 249 free codes with 2000 to 2248 from the blank on: 2000 at ' ', 2001 at '!' and
  // 2002 at '"'. Code 9 holds 2001 a second time, so no new vehicle value fits without a
  // replacement.
  void SetUp() override {
    Discovery::SetUp();
    const auto loaded = Counting(249, 2000);
    const std::vector<int> order =
        Codes({{32, 255}, {1, 6}, {11, 12}, {14, 24}, {26, 31}});
    for (std::size_t k = 0; k < order.size(); ++k) {
      tables_[SegmentKind::kVehicle].values[order[k]] = loaded[k];
      tables_[SegmentKind::kVehicle].comments[order[k]] =
          "loaded " + std::to_string(k);
    }
    tables_[SegmentKind::kVehicle].values[9] =
        2001;  // a reserved code the file gave a value
  }
};

TEST_F(VehicleOverflow, KeepsUsedEntriesAndReservedCodesThenAddsTheValue) {
  // Value 5 finds the table full. The replacement keeps 2000 and both entries for 2001 at their
  // old codes, which leaves '"' as the first free one.
  Discover(LineOfValues({1, 1, 1}, {1, 1, 1}, {2000, 2001, 5}));
  EXPECT_EQ(tables_[SegmentKind::kVehicle].values[' '], 2000);
  EXPECT_EQ(tables_[SegmentKind::kVehicle].comments[' '], "loaded 0");
  EXPECT_EQ(tables_[SegmentKind::kVehicle].values[9], 2001);
  EXPECT_EQ(tables_[SegmentKind::kVehicle].values['!'], 2001);
  EXPECT_EQ(tables_[SegmentKind::kVehicle].values['"'], 5)
      << "first free code from the blank";
  EXPECT_EQ(tables_[SegmentKind::kVehicle].comments['"'],
            "Immobile red Scouts");
  EXPECT_EQ(tables_[SegmentKind::kVehicle].values['#'], kUnassignedCode)
      << "unused entry dropped";
  // Code 9 is missing from this list because its loaded value is in use and was kept.
  for (unsigned char code : {0, 7, 8, 10, 13, 25}) {
    EXPECT_EQ(tables_[SegmentKind::kVehicle].values[code], kReservedCode)
        << int{code};
  }
  // The count line of 72 characters is already on the row when the first line of the note, 70
  // long, is written over it, so its last two, ")." , stay. After the note the count line is
  // written whole on a new row.
  EXPECT_EQ(screen_.str(),
            "Note:  Not enough room for new vehicle + nationality information. "
            "This).\n"
            "       is most likely due to new nationalities found in "
            "MISSxxx.DAT.\n"
            "       Press any key to overwrite Your old vehicle translation "
            "table and\n"
            "       then continue. Sorry.\n"
            "Adding entries to your table: 1 terrain, 1 object and 1 vehicle "
            "type(s).")
      << "the note overwrites the count line without clearing its tail";
}

TEST_F(VehicleOverflow, KeepsEntriesThatHexagonsAfterTheNewValueUse) {
  // The table is replaced at hexagon 1, before 2002 has been reached. Its entry survives because
  // the replacement reads the whole vehicle segment first, while the unused 2000 gives up the
  // blank to 5.
  Discover(LineOfValues({1, 1}, {1, 1}, {5, 2002}));
  EXPECT_EQ(tables_[SegmentKind::kVehicle].values['"'], 2002);
  EXPECT_EQ(tables_[SegmentKind::kVehicle].values[' '], 5);
}

TEST_F(VehicleOverflow, MoreThan249VehicleValuesStop) {
  // None of the loaded values is used, so the first hexagon empties the table and 249 values fit.
  // The 250th causes a second replacement, which frees nothing as every entry is now in use, and
  // discovery stops.
  const auto values = Counting(250);
  EXPECT_EQ(Refusal(LineOfValues(std::vector<std::int16_t>(250, 0),
                                 std::vector<std::int16_t>(250, 0), values)),
            "The vehicle translation table has no free character left for the "
            "new value 1249 of hexagon 250.");
}

}  // namespace
}  // namespace mapper::exporter
