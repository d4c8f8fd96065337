#pragma once

#include <string>
#include <vector>

#include "tests/scratch_directory.h"

namespace mapper::testing {

struct ProgramRun {
  std::string screen;  // standard output: the transcript of the screen
  int status;
};

inline const std::string kBanner =
    "                 Corvanthule 2 Map translation program V 1.00"
    "                  ";

// The screen's rows; a last row without a line end counts.
std::vector<std::string> Rows(const std::string& screen);
std::vector<std::string> FirstRows(const std::string& screen,
                                   std::size_t count);

// No limit on the size of the files a program writes.
inline constexpr long kNoFileSizeLimit = -1;

// Runs a program in the directory with standard output to a pipe (so the
// console renders plain), the given bytes as standard input and, if given, a
// limit on the size of each file it writes.
ProgramRun RunIn(const ScratchDirectory& directory, const std::string& program,
                 const std::vector<std::string>& arguments,
                 const std::string& input = "",
                 long file_size_limit = kNoFileSizeLimit);

}  // namespace mapper::testing
