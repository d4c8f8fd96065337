#pragma once

#include <string>
#include <vector>

namespace mapper {

// The command-line arguments after the program's name, in UTF-8 where the
// system hands them over as Unicode text (program_arguments_posix.cc,
// program_arguments_windows.cc).
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace mapper
