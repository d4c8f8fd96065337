#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/console.h"

namespace mapper {

// Ends the run once its message is on the screen.
struct RunStopped {
  int status;
};

// A file operation that failed; error_number 0 means the file ended early.
struct FileFailure {
  std::string operation;
  std::string name;
  int error_number;
};

// A stop reported where the run's steps are run: "*** ERROR: " and the
// message on a row of its own.
struct Refusal {
  std::string message;
  int status = 1;
};

// Shows "*** ERROR: " and the message on a row of its own; exit status 1.
[[noreturn]] void StopWithError(Console& console, std::string_view message);

// Runs the program's steps and gives its exit status: 0 when they all ran,
// the stop's status otherwise. A file failure is reported here, with the
// system's error number as the status (1 for a file that ended early), and
// so is running out of memory (status 12). An
// interrupted run ends the process as the interruption would have. When the
// report could not be written to standard output, the program says so on
// standard error, and that error's number is the status of a run that did
// not stop on its own.
int RunProgram(std::string_view program, Console& console,
               const std::function<void()>& steps);

}  // namespace mapper
