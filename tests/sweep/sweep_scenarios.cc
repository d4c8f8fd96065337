#include "tests/sweep/sweep_scenarios.h"

#include <filesystem>
#include <stdexcept>

#include "testing/fixtures.h"
#include "testing/program_runner.h"

namespace mapper::testing {
namespace {

// A 4 x 3 mission with a few values per layer; the table below lacks terrain
// 12 and vehicle 258, so an export adds an entry with a date stamp and one
// with a unit description.
MissionMap SweepMap() {
  MissionMap map{4, 3, {}, {}, {}};
  map.terrain = {10, 10, 11, 10, 11, 10, 10, 12, 10, 10, 11, 10};
  map.object = {0, 0, 500, 0, 0, 0, 0, 0, 500, 0, 0, 0};
  map.vehicle = {-1, 257, -1, -1, -1, -1, -1, -1, -1, -1, 258, -1};
  return map;
}

// A table as a designer edits it: characters and comments of their own;
// complete, or without the hills, or without the hills and the scout.
std::string EditedTable(bool hills, bool scout) {
  const std::string terrain =
      EntryLine('.', 10, "plain") + EntryLine('F', 11, "forest, edited") +
      (hills ? EntryLine('M', 12, "hills") : "") + EntryLine('W', 99, "water");
  const std::string object =
      EntryLine(' ', 0) + EntryLine('T', 500, "town of 1944");
  const std::string vehicle = EntryLine(' ', -1) +
                              EntryLine('1', 257, "my own tank") +
                              (scout ? EntryLine('2', 258, "scout") : "");
  return TableSection("TERRAIN", terrain) + TableSection("OBJECT", object) +
         TableSection("VEHICLE", vehicle);
}

// The maps of the mission above in that table.
Files MapsOfTheMission() {
  return {{"37.TER", AsciiMapFile({"..F.", "F..M", "..F."})},
          {"37.OBJ", AsciiMapFile({"  T ", "    ", "T   "})},
          {"37.VEH", AsciiMapFile({" 1  ", "    ", "  2 "})}};
}

Files With(Files files, const Files& more) {
  files.insert(more.begin(), more.end());
  return files;
}

// The table's palette as an export wrote it before the table's hills were
// added by hand: the run writes the terrain's tileset and image anew and
// leaves the rest, the hundreds of unit images unread under their
// unchanged tileset.
Files EarlierPalette(const std::string& mapexport, const Files& mission) {
  const ScratchDirectory directory;
  for (const auto& [name, bytes] : mission) directory.Write(name, bytes);
  directory.Write(kTable, EditedTable(false, true));
  const ProgramRun run = RunIn(directory, mapexport, {"--tiled"});
  if (run.status != 0) {
    throw std::runtime_error(
        "the export of the earlier palette ended with "
        "status " +
        std::to_string(run.status) + ":\n" + run.screen);
  }
  Files palette;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(directory.path())) {
    const std::string name =
        entry.path().lexically_relative(directory.path()).generic_string();
    if (name.ends_with(".tsj") || name.starts_with(kPaletteImages)) {
      palette[name] = directory.Read(name);
    } else if (name + "/" == kPaletteImages) {
      palette[name] = "<dir>";
    }
  }
  return palette;
}

}  // namespace

ScenarioInputs::ScenarioInputs(const Scenario& scenario) : scenario_(scenario) {
  for (const auto& [name, bytes] : scenario.inputs) {
    if (name.starts_with(kPaletteImages) && bytes != "<dir>") {
      std::filesystem::create_directories(
          (images_.path() / name).parent_path());
      images_.Write(name, bytes);
    }
  }
}

void ScenarioInputs::PrepareIn(const ScratchDirectory& directory) const {
  for (const auto& [name, bytes] : scenario_.inputs) {
    if (bytes == "<dir>") {
      std::filesystem::create_directories(directory.path() / name);
    } else if (name != scenario_.mission_link) {
      std::filesystem::create_directories(
          (directory.path() / name).parent_path());
      if (name.starts_with(kPaletteImages)) {
        std::filesystem::create_hard_link(images_.path() / name,
                                          directory.path() / name);
      } else {
        directory.Write(name, bytes);
      }
    }
  }
  if (!scenario_.mission_link.empty()) {
    std::filesystem::create_hard_link(
        directory.path() / "MISS037.DAT",
        directory.path() / scenario_.mission_link);
  }
}

std::vector<Scenario> SweepScenarios(const std::string& mapexport,
                                     const std::string& mapimport) {
  const Files mission = {{"MISS037.DAT", MissionFile(SweepMap())}};
  const Files old_maps = {{"37.TER", AsciiMapFile({"WWWW", "W..W", "WWWW"})},
                          {"37.OBJ", AsciiMapFile({"TTTT", "", "T"})},
                          {"37.VEH", AsciiMapFile({"1111", "    ", "1111"})}};
  const Files edited_maps = {
      {"37.TER", AsciiMapFile({"WWF.", "F..M", "MMF."})},
      {"37.OBJ", AsciiMapFile({"T T ", "    ", "T  T"})},
      {"37.VEH", AsciiMapFile({"11  ", "    ", "  2 "})}};
  const Files complete_table = {{kTable, EditedTable(true, true)}};
  return {
      {"export-without-table", mapexport, mission, true},
      {"export-over-edited-table", mapexport,
       With(With(mission, {{kTable, EditedTable(false, false)}}), old_maps),
       true},
      {"export-tiled",
       mapexport,
       With(With(With(mission, {{kTable, EditedTable(true, true)}}), old_maps),
            EarlierPalette(mapexport, mission)),
       true,
       "",
       {"--tiled"}},
      {"import-unchanged-maps", mapimport,
       With(With(mission, complete_table), MapsOfTheMission()), false},
      {"import-edited-maps", mapimport,
       With(With(mission, complete_table), edited_maps), false},
      {"import-into-a-linked-mission", mapimport,
       With(With(With(mission, {{"SAVED.DAT", mission.at("MISS037.DAT")}}),
                 complete_table),
            edited_maps),
       false, "SAVED.DAT"},
  };
}

}  // namespace mapper::testing
