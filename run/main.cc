#include <string>
#include <string_view>
#include <vector>

#include "base/process.h"
#include "run/program.h"
#include "run/program_arguments.h"
#include "run/run_program.h"
#include "screen/console.h"

int main(int argc, char** argv) {
  using namespace mapper;
  PrepareProcess();
  const std::vector<std::string> words = ProgramArguments(argc, argv);
  const std::vector<std::string_view> arguments(words.begin(), words.end());
  Console console = Console::ForStandardStreams();
  return RunProgram(kThisProgram.name, console,
                    [&] { kThisProgram.run(console, arguments); });
}
