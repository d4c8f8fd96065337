#pragma once

#include <functional>
#include <string_view>

#include "screen/console.h"

namespace mapper {

// Runs the program's steps and gives its exit status: 0 when they all ran,
// the stop's status otherwise, and 12 when memory ran out. A stop shows its
// message on one "*** ERROR: " row. An interrupted run ends the process as
// the interruption would have. When the report could not be written to
// standard output, the program says so on standard error, and that error's
// number is the status of a run that did not stop on its own.
int RunProgram(std::string_view program, Console& console,
               const std::function<void()>& steps);

// Where the report could not be written to standard output, says so on
// standard error and gives that error's number for a status of 0; else
// gives the status.
int TellLostReport(std::string_view program, int status);

}  // namespace mapper
