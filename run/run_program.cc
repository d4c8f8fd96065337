#include "run/run_program.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/process.h"
#include "base/stop.h"
#include "base/system_error.h"
#include "screen/report_output.h"

namespace mapper {
namespace {

constexpr int kOutOfMemory = 12;

void ShowError(Console& console, std::string_view message,
               const std::vector<std::string>& further_rows = {}) {
  console.EndOpenRow();
  console.WriteName("*** ERROR: ");
  console.WriteName(message);
  console.LineEnd();
  for (const std::string& row : further_rows) {
    console.WriteName(row);
    console.LineEnd();
  }
}

int RunSteps(Console& console, const std::function<void()>& steps) {
  try {
    steps();
    ThrowIfInterrupted();
    return 0;
  } catch (const ExplainedStop& stop) {
    return stop.status();
  } catch (const Stop& stop) {
    ShowError(console, stop.what(), stop.further_rows());
    return stop.status();
  } catch (const std::bad_alloc&) {
    // What was freed on the way here leaves room for the message.
    ShowError(console, "Not enough memory.");
    return kOutOfMemory;
  }
}

}  // namespace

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
  return TellLostReport(program, status);
}

int TellLostReport(std::string_view program, int status) {
  if (const int error = ReportOutputError()) {
    // Through C's stream: the programs have no use for the C++ ones, whose
    // start-up would cost every run.
    const std::string line = std::string(program) +
                             ": the report could not be written to standard "
                             "output: " +
                             ErrorReason(error) + ".\n";
    std::fputs(line.c_str(), stderr);
    if (status == 0) status = error;
  }
  return status;
}

}  // namespace mapper
