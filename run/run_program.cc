#include "run/run_program.h"

#include <algorithm>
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

constexpr std::string_view kErrorLead = "*** ERROR: ";
// Rows no wider than the console's 80 columns less one, so that no
// terminal wraps them again; a row wrapped goes on indented as the
// explanation of a character without a value does.
constexpr std::size_t kRowWidth = 79;
constexpr std::string_view kGoingOn = "    ";

// The message's words on rows that each hold as many as fit; a word wider
// than a row has one of its own.
void WriteWrapped(Console& console, std::string_view message) {
  std::size_t column = kErrorLead.size();
  bool row_empty = true;
  while (!message.empty()) {
    const std::size_t end = std::min(message.find(' '), message.size());
    const std::string_view word = message.substr(0, end);
    message.remove_prefix(std::min(end + 1, message.size()));
    const std::size_t width = NameWidth(word);
    if (!row_empty && column + 1 + width > kRowWidth) {
      console.LineEnd();
      console.WriteName(kGoingOn);
      column = kGoingOn.size();
      row_empty = true;
    }
    if (!row_empty) {
      console.WriteName(" ");
      ++column;
    }
    console.WriteName(word);
    column += width;
    row_empty = false;
  }
}

void ShowError(Console& console, std::string_view message,
               const std::vector<std::string>& further_rows = {},
               bool wrap_at_words = false) {
  console.EndOpenRow();
  console.WriteName(kErrorLead);
  if (wrap_at_words) {
    WriteWrapped(console, message);
  } else {
    console.WriteName(message);
  }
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
    ShowError(console, stop.what(), stop.further_rows(), stop.wrap_at_words());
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
