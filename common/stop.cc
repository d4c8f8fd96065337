#include "common/stop.h"

#include <iostream>
#include <new>

#include "common/file_access.h"
#include "common/process.h"
#include "common/report_output.h"

namespace mapper {
namespace {

constexpr int kOutOfMemory = 12;

void ShowError(Console& console, std::string_view message) {
  console.EndOpenRow();
  console.WriteName("*** ERROR: ");
  console.WriteName(message);
  console.LineEnd();
}

std::string Reason(int error_number) {
  return FileErrorMessage(error_number) + " (error " +
         std::to_string(error_number) + ")";
}

int RunSteps(Console& console, const std::function<void()>& steps) {
  try {
    steps();
    ThrowIfInterrupted();
    return 0;
  } catch (const RunStopped& stop) {
    return stop.status;
  } catch (const Refusal& refusal) {
    ShowError(console, refusal.message);
    return refusal.status;
  } catch (const FileFailure& failure) {
    const std::string reason = failure.error_number == 0
                                   ? std::string("the file ends too early")
                                   : Reason(failure.error_number);
    ShowError(console, "Cannot " + failure.operation + " " + failure.name +
                           ": " + reason + ".");
    return failure.error_number == 0 ? 1 : failure.error_number;
  } catch (const std::bad_alloc&) {
    // What was freed on the way here leaves room for the message.
    ShowError(console, "Not enough memory.");
    return kOutOfMemory;
  }
}

}  // namespace

void StopWithError(Console& console, std::string_view message) {
  ShowError(console, message);
  throw RunStopped{1};
}

int RunProgram(std::string_view program, Console& console,
               const std::function<void()>& steps) {
  int status;
  try {
    status = RunSteps(console, steps);
  } catch (const Interrupted& interruption) {
    console.Finish();
    EndByInterruption(interruption);
  }
  console.Finish();
  if (const int error = ReportOutputError()) {
    std::cerr << program << ": the report could not be written to standard "
              << "output: " << Reason(error) << "." << std::endl;
    if (status == 0) status = error;
  }
  return status;
}

}  // namespace mapper
