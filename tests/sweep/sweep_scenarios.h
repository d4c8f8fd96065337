#pragma once

#include <map>
#include <string>
#include <vector>

#include "testing/scratch_directory.h"

namespace mapper::testing {

// Every file of a directory by name, with its bytes; those in folders
// too ("TRANSLAT.tiles/terrain-00010.svg"), and each folder as "<dir>".
using Files = std::map<std::string, std::string>;

// The files every run may change: the mission, the table and the three maps;
// besides, those its run without a fault makes or changes (the Tiled map,
// the table's palette).
inline const std::vector<std::string> kTargets = {"MISS037.DAT", "TRANSLAT.TBL",
                                                  "37.TER", "37.OBJ", "37.VEH"};
inline const std::string kTable = "TRANSLAT.TBL";
// Where the palette of the table keeps its images.
inline const std::string kPaletteImages = "TRANSLAT.tiles/";

// A run of one program on small files, as a designer would make it.
struct Scenario {
  std::string name;
  std::string program;  // its path
  Files inputs;         // the directory before the run
  // The exporter's maps and table: old together or new together.
  bool replaces_a_set;
  // An input that is another name of the mission file, not a copy of it.
  std::string mission_link = "";
  std::vector<std::string> arguments = {};  // the program's options
};

// A scenario's inputs, written once for its hundreds of runs. Each run's
// directory gets its own copy of every file but the palette's images, which
// are hard links: a run replaces an image and never writes into one, and
// writing hundreds of them for each run would cost the sweep most of its
// time.
class ScenarioInputs {
 public:
  explicit ScenarioInputs(const Scenario& scenario);
  // Puts the inputs into the directory, their folders too.
  void PrepareIn(const ScratchDirectory& directory) const;

 private:
  const Scenario& scenario_;
  ScratchDirectory images_;
};

// Export without a table, export over a hand-edited table and old maps,
// export with the Tiled map over the palette of an earlier export,
// import of unchanged maps, import of edited maps, and of edited maps into a
// mission file with another name, which is written in place.
std::vector<Scenario> SweepScenarios(const std::string& mapexport,
                                     const std::string& mapimport);

}  // namespace mapper::testing
