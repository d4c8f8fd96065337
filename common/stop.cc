/*
 * Turns the way a run ends into a message and an exit status. RunProgram calls RunSteps, which
 * handles stops and lack of memory; an Interrupted goes on to RunProgram, which finishes the
 * console before ending the process. Otherwise the output check comes last and can still change a
 * status of 0.
 */
#include "common/stop.h"

#include <cstdio>
#include <new>

#include "common/file_access.h"
#include "common/process.h"
#include "common/report_output.h"

namespace mapper {
namespace {

constexpr int kOutOfMemory = 12;

std::string Reason(int error_number) {
  return FileErrorMessage(error_number) + " (error " +
         std::to_string(error_number) + ")";
}

void ShowError(Console& console, std::string_view message) {
  console.EndOpenRow();
  console.WriteName("*** ERROR: ");
  console.WriteName(message);
  console.LineEnd();
}

int RunSteps(Console& console, const std::function<void()>& steps) {
  try {
    steps();
    ThrowIfInterrupted();
    return 0;
  } catch (const Stop& stop) {
    if (*stop.what() != '\0') ShowError(console, stop.what());
    return stop.status();
  } catch (const std::bad_alloc&) {
    // What was freed on the way here leaves room for the message.
    ShowError(console, "Not enough memory.");
    return kOutOfMemory;
  }
}

}  // namespace

// On POSIX systems error 2 on opening A.DAT gives "Cannot open A.DAT: No such file or directory
// (error 2)." and status 2. The base class is built before the members, so the moves below do not
// empty the strings its message uses.
FileFailure::FileFailure(std::string operation_, std::string name_,
                         int error_number_)
    : Stop("Cannot " + operation_ + " " + name_ + ": " +
               (error_number_ == 0 ? std::string("the file ends too early")
                                   : Reason(error_number_)) +
               ".",
           error_number_ == 0 ? 1 : error_number_),
      operation(std::move(operation_)),
      name(std::move(name_)),
      error_number(error_number_) {}

int RunProgram(std::string_view program, Console& console,
               const std::function<void()>& steps) {
  // Has no value on the interrupted path, so EndByInterruption must not return.
  int status;
  try {
    status = RunSteps(console, steps);
  } catch (const Interrupted& interruption) {
    console.Finish();
    EndByInterruption(interruption);
  }
  console.Finish();
  if (const int error = ReportOutputError()) {
    // Through C's stream: the programs have no use for the C++ ones, whose
    // start-up would cost every run.
    const std::string line = std::string(program) +
                             ": the report could not be written to standard "
                             "output: " +
                             Reason(error) + ".\n";
    std::fputs(line.c_str(), stderr);
    // A stop's own status wins: after status 1, an output error 28 is still printed, but the exit
    // status stays 1.
    if (status == 0) status = error;
  }
  return status;
}

}  // namespace mapper
