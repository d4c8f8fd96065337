/*
 * Passes the program's arguments and a console to the import, and returns what RunProgram gives as
 * the exit status.
 */
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/process.h"
#include "common/stop.h"
#include "importer/import_run.h"

int main(int argc, char** argv) {
  using namespace mapper;
  using namespace mapper::importer;
  PrepareProcess();
  const std::vector<std::string> words = ProgramArguments(argc, argv);
  // The views point into words, which must stay unchanged while the import runs.
  const std::vector<std::string_view> arguments(words.begin(), words.end());
  Console console = Console::ForStandardStreams();
  ImportState state;
  return RunProgram("mapimport", console,
                    [&] { RunImport(console, arguments, state); });
}
