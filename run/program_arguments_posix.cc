/*
 * Copies the arguments after the program's name into strings, byte for byte, with no conversion.
 */
#include "run/program_arguments.h"

namespace mapper {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // Needs argc to be at least 1; at exactly 1 the range is empty.
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace mapper
