// Export, then import unchanged: the mission file must come back byte for
// byte, whatever the map and the starting table.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "exporter/export_run.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/inputs.h"
#include "importer/import_run.h"
#include "run/run_program.h"

// Durability is not what the round trip checks, and five waits for the disk
// per run would slow it several times over.
extern "C" int fsync(int) { return 0; }

namespace {

using namespace mapper;

// Runs a program's steps as its main function does: a stop or a failed file
// operation is explained on the screen and gives false.
template <typename Steps>
bool Completes(std::string_view program, fuzz::QuietConsole& quiet, Steps steps,
               std::span<const std::string_view> arguments) {
  return RunProgram(program, quiet.console,
                    [&] { steps(quiet.console, arguments); }) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  fuzz::ClearScratch();
  const fuzz::RoundTripInput input = fuzz::DecodeRoundTripInput({data, size});
  const std::string mission = fuzz::MissionFileBytes(input.map);
  const std::string mission_name =
      fuzz::WriteScratchFile("MISS037.DAT", mission);
  const std::string table_name = fuzz::ScratchFile("TRANSLAT.TBL");
  if (input.table) {
    fuzz::WriteScratchFile("TRANSLAT.TBL", fuzz::TableFileText(*input.table));
  }
  const std::string map_base = fuzz::ScratchFile("37");

  fuzz::QuietConsole exporting;
  const std::string_view export_arguments[] = {mission_name, table_name,
                                               map_base};
  const auto export_maps = [](Console& console,
                              std::span<const std::string_view> arguments) {
    exporter::RunExport(console, arguments, std::nullopt, false);
  };
  if (!Completes("mapexport", exporting, export_maps, export_arguments)) {
    // Only a starting table can leave too few characters for the map.
    if (input.table && exporting.screen.str().find(
                           "has no free character left") != std::string::npos) {
      return 0;
    }
    fuzz::Fail("the export stopped", exporting);
  }

  fuzz::QuietConsole importing;
  const std::string_view import_arguments[] = {map_base, table_name,
                                               mission_name};
  const auto import = [](Console& console,
                         std::span<const std::string_view> arguments) {
    // No option: the ASCII maps.
    importer::RunImport(console, arguments, importer::ImportMode::kWrite,
                        [](std::string_view) { return false; });
  };
  if (!Completes("mapimport", importing, import, import_arguments)) {
    fuzz::Fail("the import stopped", importing);
  }
  if (fuzz::ReadScratchFile("MISS037.DAT") != mission) {
    fuzz::Fail("the mission file changed", importing);
  }
  return 0;
}
