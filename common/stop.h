#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/console.h"

namespace mapper {

// Why a run ends before its end. RunProgram shows the message on a row of its
// own after "*** ERROR: " and ends the program with the status. An empty
// message is a stop whose explanation the run has shown itself.
class Stop : public std::runtime_error {
 public:
  Stop(const std::string& message, int status)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// A stop of the programs' own: a bad input, a file that is not there.
class Refusal : public Stop {
 public:
  explicit Refusal(const std::string& message) : Stop(message, 1) {}
};

// A file operation that failed, with the system's error number as the
// status; error_number 0 means the file ended early, status 1.
class FileFailure : public Stop {
 public:
  FileFailure(std::string operation, std::string name, int error_number);

  const std::string operation;
  const std::string name;
  const int error_number;
};

// Runs the program's steps and gives its exit status: 0 when they all ran,
// the stop's status otherwise, and 12 when memory ran out. An interrupted
// run ends the process as the interruption would have. When the report
// could not be written to standard output, the program says so on standard
// error, and that error's number is the status of a run that did not stop on
// its own.
int RunProgram(std::string_view program, Console& console,
               const std::function<void()>& steps);

}  // namespace mapper
