#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testing/scratch_directory.h"

namespace mapper::testing {

struct ProgramRun {
  std::string screen;  // standard output: the transcript of the screen
  int status;          // 128 + the signal's number when a signal ended it
  std::string errors;  // standard error, where the runner keeps it apart
};

// The screen's rows; a last row without a line end counts.
std::vector<std::string> Rows(const std::string& screen);
std::vector<std::string> FirstRows(const std::string& screen,
                                   std::size_t count);
// The rows that begin with "*** ERROR: ", each with the indented rows that
// go on with it (a message wrapped at words) joined back on.
std::vector<std::string> ErrorRows(const std::string& screen);

// No limit on the size of the files a program writes.
inline constexpr long kNoFileSizeLimit = -1;

// No limit on the address space of a program.
inline constexpr long kNoMemoryLimit = -1;

// Who a program runs as. Root ignores permission bits, so a test of them
// runs the program as the unprivileged user "nobody" when the test runs as
// root; the directory and its files then pass to that user.
enum class RunAs { kTestUser, kUnprivilegedWhenRoot };

// How a program is started and where its standard output goes.
struct RunOptions {
  std::string input = {};  // standard input
  long file_size_limit = kNoFileSizeLimit;
  RunAs run_as = RunAs::kTestUser;
  long memory_limit = kNoMemoryLimit;  // on the address space
  // A command the program runs under, such as strace with its options.
  std::vector<std::string> wrapper = {};
  // Standard output to this file instead of the pipe, such as /dev/full.
  std::string output_file = {};
  // The reader of the pipe quits after this many bytes, as `head -c` does.
  std::size_t read_at_most = SIZE_MAX;
};

// Options that run the program under strace with these options of its.
// The sanitizers' leak check cannot work under a tracer, so it is off there.
RunOptions UnderStrace(const std::vector<std::string>& options);

// The program under test of this name ("mapexport"): built beside the
// tests, or the sanitized build's where the environment names its folder
// (MAPPER_SANITIZED_PROGRAMS), so that one test program tests both.
std::string ProgramPath(const std::string& name);

// Whether the programs under test run under the sanitizers.
bool TestingSanitizedPrograms();

// Whether the programs run are the Windows ones: the environment then names
// their launcher (MAPPER_WINDOWS_LAUNCHER), which starts the Windows program
// of a program's name under Wine in its place.
bool TestingWindowsPrograms();

// Runs a program in the directory, through the Windows programs' launcher
// where there is one, with standard output to a pipe (so the console renders
// plain) unless the options say otherwise. Its standard error passes to the
// test's.
ProgramRun RunIn(const ScratchDirectory& directory, const std::string& program,
                 const std::vector<std::string>& arguments,
                 const RunOptions& options = {});

// The same, with standard error collected.
ProgramRun RunWith(const ScratchDirectory& directory,
                   const std::string& program,
                   const std::vector<std::string>& arguments,
                   const RunOptions& options);

// Runs a command found on the PATH with empty standard input; its standard
// error goes to the test's.
ProgramRun RunCommand(const std::vector<std::string>& command);

// Runs a command found on the PATH in the directory, with empty standard
// input, and keeps its standard error apart. Safe to call from several
// threads at once.
ProgramRun RunCommandIn(const ScratchDirectory& directory,
                        const std::vector<std::string>& command);

}  // namespace mapper::testing
