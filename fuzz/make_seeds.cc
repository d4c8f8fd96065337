// Writes the seed corpus of the harnesses: small valid files that the
// exporter makes from a few generated missions, one after the other, so that
// the table grows from run to run. Each harness's seeds go to a directory of
// its name. Usage: make_fuzz_seeds DIRECTORY
#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/hex_geometry.h"
#include "exporter/export_run.h"
#include "format/table_loader.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/inputs.h"
#include "run/run_program.h"

namespace mapper::fuzz {
namespace {

// A generated map and the name that its seed files are called by.
struct Mission {
  std::string name;
  MapBlock map;
};

using ValueOf = std::function<std::int16_t(int hexagon)>;

// Calls each function with 0 up to width * height - 1. For a map without hexagons none is called,
// which is why "empty" can pass empty functions.
Mission MakeMission(std::string name, int width, int height,
                    const std::array<ValueOf, 3>& values) {
  Mission mission{std::move(name), {}};
  mission.map.size = {static_cast<std::int16_t>(width),
                      static_cast<std::int16_t>(height)};
  for (std::size_t segment = 0; segment < values.size(); ++segment) {
    for (int i = 0; i < width * height; ++i) {
      mission.map.segments[segment].push_back(values[segment](i));
    }
  }
  return mission;
}

// The nationality fills the high byte and the type the low one: Unit(0x20, 54) is 0x2036. A type
// above 255 would run into the nationality's bits.
std::int16_t Unit(int nationality, int type) {
  return static_cast<std::int16_t>(nationality << 8 | type);
}

std::vector<Mission> Missions() {
  constexpr int kNationalities[] = {0x00, 0x01, 0x02, 0x04,
                                    0x08, 0x10, 0x20, 0x40};
  // No side is longer than the 16 that EncodeMapReaderInput() takes, and no segment has more than
  // the 249 distinct values of round-trip input; the first of "crowded" comes nearest, with 200.
  // New values must also avoid -32768 and -32767. In "column", i * 4097 leaves the 16-bit range at
  // i = 8, where 32776 becomes -32760.
  return {
      MakeMission("empty", 0, 0, {}),
      MakeMission(
          "tiny", 4, 3,
          {[](int i) { return static_cast<std::int16_t>(i % 4); },
           [](int i) { return static_cast<std::int16_t>(i % 3 ? 0 : 40 + i); },
           [](int i) {
             return i % 2 ? std::int16_t{-1} : Unit(1 + i % 2, i);
           }}),
      MakeMission("column", 1, 16,
                  {[](int i) { return static_cast<std::int16_t>(-1000 * i); },
                   [](int i) { return static_cast<std::int16_t>(i * 4097); },
                   [](int i) { return Unit(0x40, i); }}),
      MakeMission("strip", 16, 1,
                  {[](int i) { return static_cast<std::int16_t>(30000 + i); },
                   [](int) { return std::int16_t{12}; },
                   [](int i) { return Unit(0x20, 54 + i); }}),
      MakeMission(
          "crowded", 16, 16,
          {[](int i) { return static_cast<std::int16_t>(i % 200 - 100); },
           [](int i) { return static_cast<std::int16_t>(i % 50 * 3); },
           [&](int i) {
             // The array is captured by reference, which holds because MakeMission() calls the
             // function before Missions() returns. The pairs of i % 8 and i % 54 repeat after 216
             // hexagons, so this segment has 144 units and -1.
             return i % 3 ? Unit(kNationalities[i % 8], i % 54)
                          : std::int16_t{-1};
           }}),
  };
}

// Turns a loaded table into entries, in rising order of code, leaving out codes that stand for no
// value. The comments are copied into strings, so the result can outlive the tables.
StartingTable EntriesOf(const SegmentTables& tables) {
  StartingTable table;
  for (SegmentKind kind : kSegmentKinds) {
    for (std::size_t code = 0; code < 256; ++code) {
      const std::int16_t value = tables[kind].values[code];
      if (!StandsForValue(value)) continue;
      table[kind].push_back({static_cast<unsigned char>(code), value,
                             std::string(tables[kind].comments[code].Text())});
    }
  }
  return table;
}

// Keeps only which codes have a value, not the value itself: in map reader input a defined code
// stands for its own number.
std::bitset<256> DefinedCodes(const TranslationTable& table) {
  std::bitset<256> defined;
  for (std::size_t code = 0; code < 256; ++code) {
    const std::int16_t value = table.values[code];
    defined[code] = StandsForValue(value);
  }
  return defined;
}

class SeedWriter {
 public:
  explicit SeedWriter(std::filesystem::path directory)
      : directory_(std::move(directory)) {}
  // Makes the harness's directory when it is first needed. A seed of the same name is written
  // over.
  void Write(std::string_view harness, const std::string& name,
             std::string_view bytes) const {
    std::filesystem::create_directories(directory_ / harness);
    std::ofstream out(directory_ / harness / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write seed " + name);
  }

 private:
  std::filesystem::path directory_;
};

// Exports the missions in turn and saves each file under the harnesses that read its kind. The
// scratch directory is not cleared in between, so each export starts from the table that the last
// one left; the order of the missions therefore shapes the seeds.
int MakeSeeds(const SeedWriter& seeds) {
  const std::string mission_name = ScratchFile("MISS037.DAT");
  const std::string table_name = ScratchFile("TRANSLAT.TBL");
  const std::string map_base = ScratchFile("37");
  std::optional<StartingTable> previous_table;
  for (const Mission& mission : Missions()) {
    const std::string mission_file = MissionFileBytes(mission.map);
    seeds.Write("mission_reader", mission.name, mission_file);
    seeds.Write("round_trip", mission.name,
                EncodeRoundTripInput({mission.map, std::nullopt}));
    // Holds the table as it was before this mission's export. The first mission has none, so five
    // missions give nine round-trip seeds.
    if (previous_table) {
      seeds.Write("round_trip", mission.name + "-with-table",
                  EncodeRoundTripInput({mission.map, previous_table}));
    }

    WriteScratchFile("MISS037.DAT", mission_file);
    QuietConsole quiet;
    const std::string_view arguments[] = {mission_name, table_name, map_base};
    // Each mission's Tiled map is made anew over the last one's, which may
    // be of another size.
    const bool discard_painting = true;
    // The export's messages go to memory, so they are printed only when it fails. Seeds already
    // written stay.
    if (RunProgram("mapexport", quiet.console, [&] {
          exporter::RunExport(quiet.console, arguments, Layout::kOddR,
                              discard_painting);
        }) != 0) {
      std::cerr << quiet.screen.str();
      return 1;
    }
    // Read back after the export, when the table also has the codes for this mission's values; the
    // map reader seeds below need those.
    const std::string table_file = ReadScratchFile("TRANSLAT.TBL");
    const SegmentTables tables = ReadTable(table_file, "TRANSLAT.TBL");
    seeds.Write("table_loader", mission.name, table_file);
    seeds.Write("section_loader", mission.name, table_file);
    seeds.Write("tiled_map", mission.name, ReadScratchFile("37.tmj"));
    for (SegmentKind kind : kSegmentKinds) {
      const std::string extension(Traits(kind).extension);
      const std::string map_file = ReadScratchFile("37" + extension);
      seeds.Write("map_reader", mission.name + extension,
                  EncodeMapReaderInput({mission.map.size,
                                        DefinedCodes(tables[kind]), map_file}));
    }
    // Set last, so that the next mission is paired with this table and not with its own.
    previous_table = EntriesOf(tables);
  }
  return 0;
}

}  // namespace
}  // namespace mapper::fuzz

// Exits with 2 for wrong usage, 1 when an export fails and 0 when all seeds are written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: " << argv[0] << " DIRECTORY\n";
    return 2;
  }
  return mapper::fuzz::MakeSeeds(mapper::fuzz::SeedWriter(argv[1]));
}
