/*
 * Copies the arguments into strings that outlive the views the exporter works on, then runs the
 * export inside RunProgram, whose result becomes the exit status.
 */
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/process.h"
#include "common/stop.h"
#include "exporter/export_run.h"

int main(int argc, char** argv) {
  using namespace mapper;
  using namespace mapper::exporter;
  PrepareProcess();
  const std::vector<std::string> words = ProgramArguments(argc, argv);
  const std::vector<std::string_view> arguments(words.begin(), words.end());
  Console console = Console::ForStandardStreams();
  ExportState state;
  return RunProgram("mapexport", console,
                    [&] { RunExport(console, arguments, state); });
}
