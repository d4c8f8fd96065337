/*
 * Prepares the process, then hands the arguments to the program linked in as kThisProgram and
 * returns its exit status.
 */
#include <string>
#include <string_view>
#include <vector>

#include "base/process.h"
#include "run/program.h"
#include "run/program_arguments.h"

int main(int argc, char** argv) {
  using namespace mapper;
  PrepareProcess();
  // Owns the characters that the views below point to, so it must live until the run ends.
  const std::vector<std::string> words = ProgramArguments(argc, argv);
  return RunCommandLine(
      kThisProgram, std::vector<std::string_view>(words.begin(), words.end()));
}
